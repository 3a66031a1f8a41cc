#pragma once
// The texts a page gives the updater for its update card (grouped under the
// controller's `texts`): the card's own texts, the release notes' button and sheet, and
// the lines that say why a download or an install did not go through or why a release
// was refused. The updater holds no text of its own that the member reads, apart from
// the progress line.

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

namespace norvik::updater {

class UpdateTexts : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString cardTitle MEMBER cardTitle NOTIFY changed FINAL)
    // "{}" twice: the application's name, then the offered version.
    Q_PROPERTY(QString versionLine MEMBER versionLine NOTIFY changed FINAL)
    Q_PROPERTY(QString explanation MEMBER explanation NOTIFY changed FINAL)
    Q_PROPERTY(QString download MEMBER download NOTIFY changed FINAL)
    Q_PROPERTY(QString skip MEMBER skip NOTIFY changed FINAL)
    Q_PROPERTY(QString restart MEMBER restart NOTIFY changed FINAL)
    Q_PROPERTY(QString questionTitle MEMBER questionTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString questionText MEMBER questionText NOTIFY changed FINAL)
    Q_PROPERTY(QString questionRefuse MEMBER questionRefuse NOTIFY changed FINAL)
    Q_PROPERTY(QString questionConfirm MEMBER questionConfirm NOTIFY changed FINAL)
    // The release notes button's name and tooltip, the sheet's title, and its button.
    Q_PROPERTY(QString releaseNotes MEMBER releaseNotes NOTIFY changed FINAL)
    Q_PROPERTY(QString close MEMBER close NOTIFY changed FINAL)
    // Failure lines. "{}" in failureUnwritable: the folder that cannot be written.
    Q_PROPERTY(QString failureUnwritable MEMBER failureUnwritable NOTIFY changed FINAL)
    Q_PROPERTY(QString failureNoSpace MEMBER failureNoSpace NOTIFY changed FINAL)
    Q_PROPERTY(QString failureNetwork MEMBER failureNetwork NOTIFY changed FINAL)
    Q_PROPERTY(QString failureRefused MEMBER failureRefused NOTIFY changed FINAL)
    Q_PROPERTY(QString failureVerification MEMBER failureVerification NOTIFY changed FINAL)
    // This copy cannot update itself (no host, or a folder our install did not make).
    Q_PROPERTY(QString failureNotUpdatable MEMBER failureNotUpdatable NOTIFY changed FINAL)
    // Another running copy is checking, downloading or installing.
    Q_PROPERTY(QString failureBusy MEMBER failureBusy NOTIFY changed FINAL)
    // An earlier install could be neither finished nor undone.
    Q_PROPERTY(QString failureUnresolved MEMBER failureUnresolved NOTIFY changed FINAL)
    // Why the release on offer was refused, one line for each way its signed statement
    // can fail: not served, over its size cap, unreadable, a signature that does not
    // verify, another version, another platform, expired, another "hashes.json".
    Q_PROPERTY(QString refusalMissing MEMBER refusalMissing NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalTooLarge MEMBER refusalTooLarge NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalMalformed MEMBER refusalMalformed NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalSignature MEMBER refusalSignature NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalOtherVersion MEMBER refusalOtherVersion NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalOtherPlatform MEMBER refusalOtherPlatform NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalExpired MEMBER refusalExpired NOTIFY changed FINAL)
    Q_PROPERTY(QString refusalOtherHashes MEMBER refusalOtherHashes NOTIFY changed FINAL)
public:
    using QObject::QObject;

    QString cardTitle;
    QString versionLine;
    QString explanation;
    QString download;
    QString skip;
    QString restart;
    QString questionTitle;
    QString questionText;
    QString questionRefuse;
    QString questionConfirm;
    QString releaseNotes;
    QString close;
    QString failureUnwritable;
    QString failureNoSpace;
    QString failureNetwork;
    QString failureRefused;
    QString failureVerification;
    QString failureNotUpdatable;
    QString failureBusy;
    QString failureUnresolved;
    QString refusalMissing;
    QString refusalTooLarge;
    QString refusalMalformed;
    QString refusalSignature;
    QString refusalOtherVersion;
    QString refusalOtherPlatform;
    QString refusalExpired;
    QString refusalOtherHashes;

    // `pattern` with its first "{}" replaced by `first` and its second by `second`.
    [[nodiscard]] static QString fill(const QString &pattern, const QString &first, const QString &second);

Q_SIGNALS:
    void changed();
};

} // namespace norvik::updater
