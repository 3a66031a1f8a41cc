/*
 * Builds the updater's paths from one root and checks that a path still ends inside it once links
 * are followed. The constructor stores the root both as given and with its links resolved, and
 * empties it when it cannot be resolved. The path builders don't test for that, so isValid() must
 * hold before their results are used.
 */
#include <updater/app_folder.h>

#include <updater/release_path.h>

#include <QDir>
#include <QFileInfo>

namespace norvik::updater {

AppFolder::AppFolder(const QString &root)
    : m_root(QDir::cleanPath(QDir(root).absolutePath())), m_realRoot(QFileInfo(m_root).canonicalFilePath())
{
    if (m_realRoot.isEmpty())
        m_root.clear(); // a folder that does not exist holds no application
}

QString AppFolder::updateFolder() const
{
    return m_root + QLatin1Char('/') + QLatin1String(kUpdateFolderName.data(), qsizetype(kUpdateFolderName.size()));
}

QString AppFolder::stateFolder() const
{
    return updateFolder() + QLatin1Char('/')
           + QLatin1String(kStateFolderName.data(), qsizetype(kStateFolderName.size()));
}

QString AppFolder::partialFolder() const
{
    return stateFolder() + QStringLiteral("/partial");
}

QString AppFolder::backupFolder() const
{
    return stateFolder() + QStringLiteral("/backup");
}

QString AppFolder::journalPath() const
{
    return stateFolder() + QStringLiteral("/journal.json");
}

QString AppFolder::installedPath(const QString &relative) const
{
    return m_root + QLatin1Char('/') + relative;
}

QString AppFolder::stagedPath(const QString &relative) const
{
    return updateFolder() + QLatin1Char('/') + relative;
}

QString AppFolder::backupPath(const QString &relative) const
{
    return backupFolder() + QLatin1Char('/') + relative;
}

bool AppFolder::staysInside(const QString &path) const
{
    if (!isValid())
        return false;
    const QString clean = QDir::cleanPath(path);
    // The added slash keeps siblings out: with root /opt/app, /opt/app2/x is refused.
    if (clean != m_root && !clean.startsWith(m_root + QLatin1Char('/')))
        return false;
    QString part = clean;
    for (;;) {
        const QFileInfo info(part);
        // exists() follows links and is false for a broken one; without isSymLink() the walk would
        // skip it and judge its parent instead.
        if (info.exists() || info.isSymLink()) {
            const QString real = info.canonicalFilePath(); // empty for a broken link
            return !real.isEmpty() && (real == m_realRoot || real.startsWith(m_realRoot + QLatin1Char('/')));
        }
        if (part == m_root)
            return false; // the root itself is gone
        // A file not yet created is judged by its nearest existing ancestor: /opt/app/a/b moves up
        // to /opt/app/a.
        part = QFileInfo(part).path();
    }
}

} // namespace norvik::updater
