/*
 * Thin wrappers over POSIX and Qt file calls that report failure by their return value alone.
 * writeAtomically() combines them in a fixed order: data to the disk, rename, then the folder's
 * entry to the disk.
 */
#include <updater/file_ops.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvik::updater::files {

namespace {

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    // A sync interrupted by a signal is tried again; any other error is a failure.
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
}

} // namespace

bool present(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool renameReplacing(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncFile(const QString &path)
{
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString &path)
{
    return syncPath(path, O_RDONLY | O_DIRECTORY);
}

bool makeParentFolders(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).path());
}

bool writeAtomically(const QString &path, const QByteArray &data)
{
    // Beside `path`, so the rename stays within one file system. A leftover from an interrupted
    // run is truncated.
    const QString temporary = path + QStringLiteral(".tmp");
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        if (file.write(data) != data.size()) {
            file.close();
            QFile::remove(temporary);
            return false;
        }
        // flush() passes Qt's buffer to the system; without it fsync() could miss data.
        if (!file.flush() || ::fsync(file.handle()) != 0) {
            file.close();
            QFile::remove(temporary);
            return false;
        }
    }
    if (!renameReplacing(temporary, path)) {
        QFile::remove(temporary);
        return false;
    }
    // False here means the new content is in place but its entry may not survive a power cut.
    return syncFolder(QFileInfo(path).path());
}

bool removeFile(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    // Links come first: exists() follows them, and a link to a folder must go without the folder's
    // contents.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return removeFile(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

bool folderWritable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

int permissions(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Drops the file type: 0100755 becomes 0755.
    return int(st.st_mode & 07777);
}

bool setPermissions(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

} // namespace norvik::updater::files
