#pragma once
// Release folders for the updater's tests: files of known content written below a
// folder, the install marker that makes a folder one the updater may update, and a
// folder read back as path -> digest.

#include <updater/blake2b.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

namespace release_fixture {

using Files = QMap<QString, QByteArray>; // relative path ("/") -> content

inline QByteArray bytes(quint32 seed, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(out.data()), size / 4);
    for (qsizetype i = size / 4 * 4; i < size; ++i)
        out[i] = char(random.generate());
    return out;
}

inline bool write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

inline bool writeAll(const QString &root, const Files &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!write(root + QLatin1Char('/') + it.key(), it.value()))
            return false;
    }
    return true;
}

// Marks `root` as installed by our install (`cmake --install` writes the same file), or
// with another word.
inline bool mark(const QString &root, const QByteArray &word = "self-update")
{
    return write(root + QStringLiteral("/norvik-keral.install"), word + '\n');
}

inline QByteArray digest(const QByteArray &content)
{
    norvik::updater::Blake2b hash;
    hash.add(content);
    return hash.result().toBase64();
}

// Every file below `root` (links not followed) as relative path -> Base64 digest,
// leaving out the files and folders named in `skip` at the top (by default the update
// folder and the install marker, which belong to no release).
inline QMap<QString, QByteArray>
state(const QString &root, const QStringList &skip = {QStringLiteral("update"), QStringLiteral("norvik-keral.install")})
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (skip.contains(relative.section(QLatin1Char('/'), 0, 0)))
            continue;
        const auto d = norvik::updater::hashFile(path);
        out.insert(relative, d ? d->base64() : QByteArray("<unreadable>"));
    }
    return out;
}

inline QMap<QString, QByteArray> digests(const Files &files)
{
    QMap<QString, QByteArray> out;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        out.insert(it.key(), digest(it.value()));
    return out;
}

} // namespace release_fixture
