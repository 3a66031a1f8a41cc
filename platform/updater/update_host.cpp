#include <updater/update_host.h>

#include <updater/install_marker.h>
#include <updater/installer.h>
#include <updater/release_statement.h>

#include <log/log_text.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace norvik::updater {

namespace {
UpdateHost *g_current = nullptr;

// The journal's paths and the install's errors carry text from "hashes.json".
QString logged(const QString &text)
{
    return norvik::log::outsideText(text, 1000);
}

// The new program must not inherit this one's connections: the display server would
// keep the old window, the servers the old sockets.
void closeOnStart()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    const int own = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != own)
            ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    ::closedir(dir);
}
} // namespace

UpdateHost::UpdateHost(BuildVersion version, QString programPath)
    : m_version(std::move(version)), m_programPath(std::move(programPath)),
      m_folder(QFileInfo(m_programPath).absolutePath())
{
    endEventLoop = [] {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            window->hide();
        QCoreApplication::quit();
    };
    g_current = this;
    qCInfo(lcUpdater).noquote() << "version" << m_version.text << QStringLiteral("(%1)").arg(m_version.number) << "in"
                                << m_folder.root();
    if (const InstallKind kind = readInstallKind(m_folder); kind != InstallKind::SelfUpdate)
        qCInfo(lcUpdater).noquote() << "no updates here:" << whyNotSelfUpdating(kind, m_folder);
    if (builtInUpdateKey().isEmpty())
        qCWarning(lcUpdater)
            << "this build has no update key: releases are not signature-checked, updates are trusted on the "
               "update server's word";
    else
        qCInfo(lcUpdater) << "releases must be signed with the update key built into this build";
}

UpdateHost::~UpdateHost()
{
    if (g_current == this)
        g_current = nullptr;
}

UpdateHost *UpdateHost::current()
{
    return g_current;
}

CheckContext UpdateHost::checkContext()
{
    if (!g_current)
        return CheckContext{std::nullopt, AppFolder(), builtInUpdateKey()};
    return CheckContext{g_current->m_version.number, g_current->m_folder, builtInUpdateKey()};
}

QString UpdateHost::ownProgramPath(const char *argv0)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!self.isEmpty() && QFileInfo(self).isFile())
        return self;
    return QFileInfo(QFile::decodeName(argv0)).absoluteFilePath();
}

bool UpdateHost::recoverInterruptedInstall()
{
    Installer installer(m_folder);
    switch (installer.resume()) {
    case Installer::Outcome::NothingToDo: return false;
    case Installer::Outcome::Installed: qCInfo(lcUpdater) << "finished an install that was interrupted"; return true;
    case Installer::Outcome::RolledBack:
        qCWarning(lcUpdater).noquote() << "undid an install that was interrupted:" << logged(installer.lastError());
        return true;
    case Installer::Outcome::Failed:
        qCWarning(lcUpdater).noquote() << "an interrupted install could be neither finished nor undone:"
                                       << logged(installer.lastError()) << "- its backup is kept in"
                                       << m_folder.backupFolder() << "and no new install starts until it is resolved";
        return false;
    case Installer::Outcome::Busy:
        qCInfo(lcUpdater).noquote() << "an interrupted install is left to the running copy that holds the update lock:"
                                    << installer.lastError();
        return false;
    }
    return false;
}

void UpdateHost::requestRestart()
{
    m_restartRequested = true;
    if (endEventLoop)
        endEventLoop();
}

int UpdateHost::finish(int status)
{
    if (!m_restartRequested)
        return status;
    Installer installer(m_folder);
    switch (installer.resume()) {
    case Installer::Outcome::Installed: qCInfo(lcUpdater) << "installed the downloaded release; starting again"; break;
    case Installer::Outcome::NothingToDo: qCWarning(lcUpdater) << "restart without an install to carry out"; break;
    case Installer::Outcome::RolledBack:
    case Installer::Outcome::Failed:
    case Installer::Outcome::Busy:
        qCWarning(lcUpdater).noquote() << "the install did not go through:" << logged(installer.lastError());
        break;
    }
    startAgain();
    return status;
}

void UpdateHost::startAgain()
{
    std::fflush(nullptr);
    closeOnStart();
    const QByteArray program = QFile::encodeName(m_programPath);
    char *const argv[] = {const_cast<char *>(program.constData()), nullptr};
    ::execv(program.constData(), argv);
    qCCritical(lcUpdater).noquote() << "cannot start" << m_programPath << "again:" << std::strerror(errno);
}

} // namespace norvik::updater
