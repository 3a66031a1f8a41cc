/*
 * Finds out who updates the copy in a folder from one word in its marker file. Every doubt ends in
 * Foreign: an invalid folder, no plain file, a failed open or an unknown word.
 * whyNotSelfUpdating() then turns the kind into a sentence.
 */
#include <updater/install_marker.h>

#include <QFile>
#include <QFileInfo>

namespace norvik::updater {

namespace {
// The marker holds one short word; anything longer is not a marker of ours.
constexpr qint64 kMarkerLimit = 64;
} // namespace

QString installMarkerPath(const AppFolder &folder)
{
    if (!folder.isValid())
        return {};
    return folder.installedPath(QLatin1String(kInstallMarkerName.data(), qsizetype(kInstallMarkerName.size())));
}

InstallKind readInstallKind(const AppFolder &folder)
{
    const QString path = installMarkerPath(folder);
    const QFileInfo info(path);
    // isFile() follows links, so a marker that is a link to a plain file would pass without the
    // separate link test.
    if (path.isEmpty() || info.isSymLink() || !info.isFile())
        return InstallKind::Foreign;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return InstallKind::Foreign;
    // At most 65 bytes are read, whatever the file's size. Trimming lets "self-update" followed by
    // a line break match.
    const QByteArray word = file.read(kMarkerLimit + 1).trimmed();
    if (word == "self-update")
        return InstallKind::SelfUpdate;
    if (word == "package")
        return InstallKind::Package;
    return InstallKind::Foreign;
}

QString whyNotSelfUpdating(InstallKind kind, const AppFolder &folder)
{
    switch (kind) {
    case InstallKind::SelfUpdate: return {};
    case InstallKind::Package:
        return QStringLiteral("this copy in %1 is updated by the system's package manager").arg(folder.root());
    case InstallKind::Foreign: break;
    }
    // readInstallKind() gives Foreign for an invalid folder too, so the two causes are told apart
    // here.
    if (!folder.isValid())
        return QStringLiteral("the application's folder is unknown: this copy cannot update itself");
    return QStringLiteral("%1 holds no \"%2\" saying \"self-update\": this copy was not installed to update itself")
        .arg(folder.root(), QLatin1String(kInstallMarkerName.data(), qsizetype(kInstallMarkerName.size())));
}

} // namespace norvik::updater
