#pragma once
// The updater's controller for one page: made from the update-info address and the
// page's texts, it runs its own check as soon as it is complete and keeps what it
// found; the update card draws it. It downloads the offer, remembers a skipped version
// across runs, and on "Başlat" hands the install to the host.

#include <updater/update_check.h>
#include <updater/update_download.h>
#include <updater/update_lock.h>
#include <updater/update_offer.h>
#include <updater/update_texts.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <qqmlregistration.h>

#include <optional>

namespace norvik::updater {

class UpdateController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged FINAL)
    Q_PROPERTY(norvik::updater::UpdateTexts *texts READ texts CONSTANT FINAL)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged FINAL)
    // What the own check found (nothing: updateAvailable false, the rest empty).
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY offerChanged FINAL)
    Q_PROPERTY(bool mandatory READ mandatory NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString appName READ appName NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString version READ version NOTIFY offerChanged FINAL)
    Q_PROPERTY(QStringList releaseNotes READ releaseNotes NOTIFY offerChanged FINAL)
    Q_PROPERTY(QUrl releaseFolder READ releaseFolder NOTIFY offerChanged FINAL)
    Q_PROPERTY(int changedFileCount READ changedFileCount NOTIFY offerChanged FINAL)
    Q_PROPERTY(double totalBytes READ totalBytes NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY offerChanged FINAL)
    // The member skipped this version (never for a mandatory one).
    Q_PROPERTY(bool skipped READ skipped NOTIFY skippedChanged FINAL)
    // The card shows the offer: there is one and it is not skipped.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(DownloadState downloadState READ downloadState NOTIFY downloadChanged FINAL)
    Q_PROPERTY(double receivedBytes READ receivedBytes NOTIFY progressChanged FINAL)
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged FINAL)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged FINAL)
    // Why the own check refused the release on offer (its signed statement does not
    // vouch for it); empty otherwise. The card shows it in place of an offer.
    Q_PROPERTY(bool refused READ refused NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString refusal READ refusal NOTIFY offerChanged FINAL)
    // This build checks the signature of releases (it has an update key built in);
    // without one, updates are trusted on the update server's word.
    Q_PROPERTY(bool signaturesChecked READ signaturesChecked CONSTANT FINAL)
    // Why the last download or restart did not go through (a line of the page's
    // texts); empty otherwise.
    Q_PROPERTY(QString failureText READ failureText NOTIFY downloadChanged FINAL)
    // Who updates this copy, from its folder's install marker. Only SelfUpdate checks:
    // for the others nothing is fetched.
    Q_PROPERTY(InstallKind installKind READ installKind NOTIFY installKindChanged FINAL)
    // The own check was refused because another running copy is updating this folder.
    Q_PROPERTY(bool busyElsewhere READ busyElsewhere NOTIFY checkingChanged FINAL)
public:
    // NotStarted also after a failure: "İndir" is offered again.
    enum DownloadState { NotStarted, Running, Finished, Restarting };
    Q_ENUM(DownloadState)
    // NotUpdatable: no host, no marker, or a marker that names nothing we know.
    enum InstallKind { SelfUpdate, Package, NotUpdatable };
    Q_ENUM(InstallKind)

    // Preferences key of the skipped version's number.
    static inline const QString kSkippedKey = QStringLiteral("updater/skipped_short_version");

    explicit UpdateController(QObject *parent = nullptr);
    ~UpdateController() override;

    [[nodiscard]] QUrl address() const { return m_address; }
    void setAddress(const QUrl &address);
    [[nodiscard]] UpdateTexts *texts() const { return m_texts; }
    [[nodiscard]] bool checking() const { return m_checking; }
    [[nodiscard]] const std::optional<UpdateOffer> &offer() const { return m_offer; }
    [[nodiscard]] bool updateAvailable() const { return m_offer.has_value(); }
    [[nodiscard]] bool mandatory() const { return m_offer && m_offer->mandatory; }
    [[nodiscard]] QString appName() const { return m_offer ? m_offer->appName : QString(); }
    [[nodiscard]] QString version() const { return m_offer ? m_offer->version : QString(); }
    [[nodiscard]] QStringList releaseNotes() const { return m_offer ? m_offer->changeMessages : QStringList(); }
    [[nodiscard]] QUrl releaseFolder() const { return m_offer ? m_offer->folder : QUrl(); }
    [[nodiscard]] int changedFileCount() const { return m_offer ? int(m_offer->files.size()) : 0; }
    [[nodiscard]] double totalBytes() const { return m_offer ? double(m_offer->totalSize) : 0.0; }
    [[nodiscard]] QString versionLine() const;
    [[nodiscard]] bool skipped() const;
    [[nodiscard]] bool shown() const { return updateAvailable() && !skipped(); }
    [[nodiscard]] DownloadState downloadState() const { return m_state; }
    [[nodiscard]] double receivedBytes() const { return double(m_received); }
    [[nodiscard]] double fraction() const;
    [[nodiscard]] QString progressText() const { return progressText(m_received, m_offer ? m_offer->totalSize : 0); }
    [[nodiscard]] QString failureText() const { return m_failure; }
    [[nodiscard]] InstallKind installKind() const { return m_installKind; }
    [[nodiscard]] bool busyElsewhere() const { return m_busyElsewhere; }
    [[nodiscard]] bool refused() const { return m_refusal.has_value(); }
    [[nodiscard]] QString refusal() const;
    [[nodiscard]] static bool signaturesChecked();

    // "42% (1.23 MB / 2.93 MB)": whole percent, megabytes with two decimals.
    [[nodiscard]] static QString progressText(std::uint64_t received, std::uint64_t total);
    // The line the card shows when a download or a restart did not go through.
    [[nodiscard]] QString failureLine(DownloadWorker::Failure failure, const QString &detail) const;
    [[nodiscard]] QString refusalLine(UpdateLock::Refusal refusal) const;
    // The line the card shows for a release its signed statement does not vouch for.
    [[nodiscard]] QString releaseRefusalLine(ReleaseRefused::Reason reason) const;

    // The own check; run on completion, again on a new address.
    void startCheck();
    Q_INVOKABLE void download();
    Q_INVOKABLE void skip();
    // "Başlat": verifies the download, writes the install's journal and asks the host to
    // restart, which installs it.
    Q_INVOKABLE void restart();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void addressChanged();
    void checkingChanged();
    void offerChanged();
    void skippedChanged();
    void shownChanged();
    void downloadChanged();
    void progressChanged();
    void installKindChanged();
    // The own check ended (with or without an offer, or failed).
    void checked();

private:
    QCoro::Task<> runCheck(QUrl address, int generation);
    QCoro::Task<> runRestart();
    void setState(DownloadState state, const QString &failure = {});
    void setChecking(bool checking);
    void updateInstallKind();

    QUrl m_address;
    UpdateTexts *m_texts;
    UpdateDownload m_download;
    std::optional<UpdateOffer> m_offer;
    DownloadState m_state = NotStarted;
    QString m_failure;
    InstallKind m_installKind = NotUpdatable;
    bool m_busyElsewhere = false;
    // Held while the download runs and from "Başlat" until the program ends.
    UpdateLock m_lock;
    // Why the own check refused the release on offer; its line is read from the texts
    // when shown, so that texts set later still apply.
    std::optional<ReleaseRefused::Reason> m_refusal;
    std::uint64_t m_received = 0;
    bool m_complete = false;
    bool m_checking = false;
    int m_generation = 0;
};

} // namespace norvik::updater
