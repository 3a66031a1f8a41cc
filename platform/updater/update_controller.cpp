#include "update_controller.h"

#include "background.h"
#include "installer.h"
#include "release_statement.h"
#include "update_check.h"
#include "update_host.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QSettings>

#include <cmath>

namespace norvik::updater {

namespace {
// Verifies the download and writes the install's journal, off the GUI thread.
QFuture<QString> prepareInBackground(const AppFolder &folder, const UpdateOffer &offer)
{
    return inBackground<QString>([folder, offer] {
        return Installer(folder).prepare(offer.version, offer.shortVersion, offer.files);
    });
}
} // namespace

UpdateController::UpdateController(QObject *parent) : QObject(parent), m_texts(new UpdateTexts(this))
{
    connect(m_texts, &UpdateTexts::changed, this, &UpdateController::offerChanged);
    connect(&m_download, &UpdateDownload::progressed, this, [this](quint64 received, quint64) {
        m_received = received;
        Q_EMIT progressChanged();
    });
    connect(&m_download, &UpdateDownload::succeeded, this, [this] { setState(Finished); });
    connect(&m_download, &UpdateDownload::failed, this, [this](DownloadWorker::Failure failure, const QString &detail) {
        qCWarning(lcUpdater).noquote() << "download failed:" << failure << detail;
        setState(NotStarted, failureLine(failure, detail));
    });
}

UpdateController::~UpdateController() = default;

void UpdateController::setAddress(const QUrl &address)
{
    if (address == m_address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
    if (m_complete)
        startCheck();
}

void UpdateController::componentComplete()
{
    m_complete = true;
    startCheck();
}

void UpdateController::startCheck()
{
    if (m_address.isEmpty())
        return;
    runCheck(m_address, ++m_generation);
}

QCoro::Task<> UpdateController::runCheck(QUrl address, int generation)
{
    QPointer<UpdateController> self(this);
    setChecking(true);
    std::optional<UpdateOffer> found;
    QString refusal;
    try {
        found = co_await checkForUpdate(address, UpdateHost::checkContext());
    } catch (const ReleaseRefused &refused) {
        // Never shown as "up to date": the member learns that a release was refused and why.
        qCWarning(lcUpdater).noquote() << "update check of" << address.toString() << "refused the release:" << refused.what();
        refusal = refusalLine(refused.reason());
    } catch (const std::exception &error) {
        // The member sees nothing of a failed check: the controller stays without an offer.
        qCWarning(lcUpdater).noquote() << "update check of" << address.toString() << "failed:" << error.what();
    }
    if (!self || generation != m_generation)
        co_return;
    const bool wasShown = shown();
    const bool wasSkipped = skipped();
    m_download.stop();
    m_offer = std::move(found);
    m_refusal = refusal;
    m_received = 0;
    m_state = NotStarted;
    m_failure.clear();
    setChecking(false);
    Q_EMIT offerChanged();
    Q_EMIT downloadChanged();
    Q_EMIT progressChanged();
    if (wasSkipped != skipped())
        Q_EMIT skippedChanged();
    if (wasShown != shown())
        Q_EMIT shownChanged();
    Q_EMIT checked();
}

QString UpdateController::versionLine() const
{
    return UpdateTexts::fill(m_texts->versionLine, appName(), version());
}

bool UpdateController::skipped() const
{
    if (!m_offer || m_offer->mandatory)
        return false;
    const QVariant stored = QSettings().value(kSkippedKey);
    return stored.isValid() && stored.toLongLong() == m_offer->shortVersion;
}

void UpdateController::skip()
{
    if (!m_offer || m_offer->mandatory || skipped())
        return;
    QSettings().setValue(kSkippedKey, m_offer->shortVersion);
    Q_EMIT skippedChanged();
    Q_EMIT shownChanged();
}

double UpdateController::fraction() const
{
    const std::uint64_t total = m_offer ? m_offer->totalSize : 0;
    return total == 0 ? 1.0 : std::min(1.0, double(m_received) / double(total));
}

QString UpdateController::progressText(std::uint64_t received, std::uint64_t total)
{
    const std::uint64_t percent = total == 0 ? 100 : std::min<std::uint64_t>(100, received * 100 / total);
    const auto megabytes = [](std::uint64_t bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 2); };
    return QStringLiteral("%1% (%2 MB / %3 MB)").arg(percent).arg(megabytes(received), megabytes(total));
}

QString UpdateController::failureLine(DownloadWorker::Failure failure, const QString &detail)
{
    switch (failure) {
    case DownloadWorker::Failure::Unwritable:
        return QStringLiteral("İndirilemedi: %1 klasörüne yazma izniniz yok.").arg(detail);
    case DownloadWorker::Failure::NoSpace:
        return QStringLiteral("İndirilemedi: diskte yeterli boş yer yok.");
    case DownloadWorker::Failure::Network:
        return QStringLiteral("İndirme yarıda kaldı. Yeniden İndir'e basınca kaldığı yerden sürer.");
    case DownloadWorker::Failure::Refused:
        return QStringLiteral("İndirme başarısız oldu: güncelleme uygulama klasörünün dışına yazmak istiyor.");
    case DownloadWorker::Failure::Verification:
        return QStringLiteral("İndirme başarısız oldu: indirilen dosyalar doğrulanamadı.");
    }
    return {};
}

QString UpdateController::refusalLine(ReleaseRefused::Reason reason)
{
    using Reason = ReleaseRefused::Reason;
    switch (reason) {
    case Reason::Missing:
        return QStringLiteral("Güncelleme reddedildi: sunucu imzalı sürüm bildirimini (release.json, release.json.sig) vermiyor.");
    case Reason::TooLarge:
        return QStringLiteral("Güncelleme reddedildi: sürüm bildirimi izin verilenden büyük.");
    case Reason::Malformed:
        return QStringLiteral("Güncelleme reddedildi: sürüm bildirimi okunamadı.");
    case Reason::Signature:
        return QStringLiteral("Güncelleme reddedildi: sürüm bildiriminin imzası bu programın anahtarıyla doğrulanamadı.");
    case Reason::OtherVersion:
        return QStringLiteral("Güncelleme reddedildi: imzalı sürüm numarası sunulan sürümle aynı değil.");
    case Reason::OtherPlatform:
        return QStringLiteral("Güncelleme reddedildi: imzalı sürüm başka bir platform için.");
    case Reason::Expired:
        return QStringLiteral("Güncelleme reddedildi: sürüm bildiriminin süresi dolmuş.");
    case Reason::OtherHashes:
        return QStringLiteral("Güncelleme reddedildi: dosya listesi (hashes.json) imzalı bildirimle uyuşmuyor.");
    }
    return {};
}

bool UpdateController::signaturesChecked()
{
    return !builtInUpdateKey().isEmpty();
}

void UpdateController::download()
{
    if (!m_offer || m_state == Running || m_state == Restarting)
        return;
    UpdateHost *host = UpdateHost::current();
    if (!host) {
        // A program without a host cannot tell where it is installed.
        setState(NotStarted, QStringLiteral("İndirilemedi: uygulamanın klasörü bilinmiyor."));
        return;
    }
    m_received = 0;
    Q_EMIT progressChanged();
    setState(Running);
    m_download.start(host->applicationFolder(), m_offer->folder, m_offer->files);
}

void UpdateController::restart()
{
    if (m_state != Finished)
        return;
    runRestart();
}

QCoro::Task<> UpdateController::runRestart()
{
    QPointer<UpdateController> self(this);
    UpdateHost *host = UpdateHost::current();
    if (!host || !m_offer)
        co_return;
    setState(Restarting);
    const UpdateOffer offer = *m_offer;
    QFuture<QString> preparing = prepareInBackground(host->applicationFolder(), offer);
    const QString problem = co_await preparing;
    if (!self)
        co_return;
    if (!problem.isEmpty()) {
        qCWarning(lcUpdater).noquote() << "the install cannot start:" << problem;
        setState(NotStarted, failureLine(DownloadWorker::Failure::Verification, problem));
        co_return;
    }
    qCInfo(lcUpdater).noquote() << "restarting to install" << offer.version;
    host->requestRestart();
}

void UpdateController::setState(DownloadState state, const QString &failure)
{
    m_state = state;
    m_failure = failure;
    Q_EMIT downloadChanged();
}

void UpdateController::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

} // namespace norvik::updater
