/*
 * Takes and shares the lock of an application folder. take first reads the install marker, then
 * looks in the process-wide g_held for a live lock of the same folder, and only if there is none
 * opens the marker and locks it. Every refusal returns early with m_held empty.
 */
#include <updater/update_lock.h>

#include <updater/install_marker.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace norvik::updater {

struct UpdateLock::Held
{
    int fd = -1;
    ~Held() { ::close(fd); } // drops the flock with the descriptor
};

namespace {
// The locks this process holds, by folder: a second taker in the process shares the
// first one's (a second flock on a new descriptor would refuse its own process).
std::mutex g_mutex;
// Held is private to UpdateLock, so the map stores it as void and take casts it back; the weak
// pointers let a lock end with its last holder.
std::map<QString, std::weak_ptr<void>> g_held;
} // namespace

UpdateLock UpdateLock::take(const AppFolder &folder)
{
    UpdateLock lock;
    const InstallKind kind = readInstallKind(folder);
    if (kind != InstallKind::SelfUpdate) {
        lock.m_refusal = Refusal::NotSelfUpdating;
        lock.m_error = whyNotSelfUpdating(kind, folder);
        return lock;
    }
    // Kept until the return, so two threads cannot both find no lock and both open the marker.
    const std::lock_guard guard(g_mutex);
    if (auto shared = std::static_pointer_cast<Held>(g_held[folder.root()].lock())) {
        lock.m_held = std::move(shared);
        return lock;
    }
    const QString marker = installMarkerPath(folder);
    const int fd = ::open(QFile::encodeName(marker).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        lock.m_refusal = Refusal::Unavailable;
        lock.m_error = marker + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.m_refusal = Refusal::Busy;
            lock.m_error = QStringLiteral("an update is in progress in another running copy of the program in %1")
                               .arg(folder.root());
        } else {
            lock.m_refusal = Refusal::Unavailable;
            lock.m_error =
                marker + QStringLiteral(": cannot be locked: ") + QString::fromLocal8Bit(std::strerror(error));
        }
        return lock;
    }
    auto held = std::make_shared<Held>();
    held->fd = fd;
    g_held[folder.root()] = held;
    lock.m_held = std::move(held);
    return lock;
}

} // namespace norvik::updater
