/*
 * Carries one update from check to restart, keeping the offer, the state and the update lock that
 * the card's properties are read from. startCheck() numbers each check, and runCheck() awaits it
 * and replaces the stored result in one go, unless a newer check has begun. download() takes the
 * lock and hands the files to m_download, whose signals release the lock and move the state to
 * Finished, or back to NotStarted with a failure line. restart() works only from Finished: it
 * takes the lock again, prepares the install on another thread and then asks the host to restart.
 */
#include <updater/update_controller.h>

#include <updater/install_marker.h>
#include <updater/installer.h>
#include <updater/own_folder_check.h>
#include <updater/release_statement.h>
#include <updater/update_check.h>
#include <updater/update_host.h>

#include <log/log_text.h>

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QSettings>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace norvik::updater {

namespace {
// Verifies the download and writes the install's journal, off the GUI thread.
QFuture<QString> prepareInBackground(const AppFolder &folder, const UpdateOffer &offer)
{
    // Both values are captured by copy, since the references may be gone by the time the pool
    // thread runs.
    return QtConcurrent::run(
        [folder, offer] { return Installer(folder).prepare(offer.version, offer.shortVersion, offer.files); });
}

// Server text (versions, paths of "hashes.json", status lines) reaches these messages:
// escaped, so that it cannot forge or flood the log. Longer than a single field's cut,
// since our own words come with it.
QString logged(const QString &text)
{
    return norvik::log::outsideText(text, 1000);
}
} // namespace

UpdateController::UpdateController(QObject *parent) : QObject(parent), m_texts(new UpdateTexts(this))
{
    // versionLine and refusal are built from the texts on each read, so a changed text has to
    // announce the offer properties again.
    connect(m_texts, &UpdateTexts::changed, this, &UpdateController::offerChanged);
    connect(&m_download, &UpdateDownload::progressed, this, [this](quint64 received, quint64) {
        m_received = received;
        Q_EMIT progressChanged();
    });
    connect(&m_download, &UpdateDownload::succeeded, this, [this] {
        // The lock is not kept between download and restart; runRestart() takes it anew.
        m_lock.release();
        setState(Finished);
    });
    connect(&m_download, &UpdateDownload::failed, this, [this](DownloadWorker::Failure failure, const QString &detail) {
        m_lock.release();
        qCWarning(lcUpdater).noquote() << "download failed:" << failure << logged(detail);
        setState(NotStarted, failureLine(failure, detail));
    });
    updateInstallKind();
}

UpdateController::~UpdateController() = default;

void UpdateController::setAddress(const QUrl &address)
{
    if (address == m_address)
        return;
    m_address = address;
    Q_EMIT addressChanged();
    // Until componentComplete() has run, a new address is only stored, so the initial address
    // leads to one check and not two.
    if (m_complete)
        startCheck();
}

void UpdateController::componentComplete()
{
    m_complete = true;
    startCheck();
}

void UpdateController::updateInstallKind()
{
    // This value stands when there is no host to ask for a folder.
    InstallKind kind = NotUpdatable;
    if (const UpdateHost *host = UpdateHost::current()) {
        switch (norvik::updater::readInstallKind(host->applicationFolder())) {
        case norvik::updater::InstallKind::SelfUpdate: kind = SelfUpdate; break;
        case norvik::updater::InstallKind::Package: kind = Package; break;
        case norvik::updater::InstallKind::Foreign: kind = NotUpdatable; break;
        }
    }
    if (kind == m_installKind)
        return;
    m_installKind = kind;
    Q_EMIT installKindChanged();
}

void UpdateController::startCheck()
{
    // The marker is read again at each check, so a change made since construction counts.
    updateInstallKind();
    if (m_address.isEmpty())
        return;
    if (m_installKind != SelfUpdate) {
        // Nothing is fetched for a copy that does not update itself.
        const AppFolder folder = UpdateHost::checkContext().folder;
        qCInfo(lcUpdater).noquote() << "no update check:"
                                    << whyNotSelfUpdating(norvik::updater::readInstallKind(folder), folder);
        return;
    }
    // The raised number makes checks still under way stale: after a second address, the check
    // numbered 1 finds m_generation at 2 and drops its result.
    runCheck(m_address, ++m_generation);
}

QCoro::Task<> UpdateController::runCheck(QUrl address, int generation)
{
    // The object may be destroyed while the coroutine is suspended; the guarded pointer turns null
    // then, and no member may be touched before it is tested.
    QPointer<UpdateController> self(this);
    setChecking(true);
    std::optional<UpdateOffer> found;
    // Results are gathered in locals first, because a stale check must leave the members alone.
    bool busyElsewhere = false;
    std::optional<ReleaseRefused::Reason> refusal;
    try {
        found = co_await checkOwnFolder(address, UpdateHost::checkContext());
    } catch (const UpdateLockError &error) {
        busyElsewhere = error.refusal() == UpdateLock::Refusal::Busy;
        qCWarning(lcUpdater).noquote() << "no update check:" << logged(QString::fromUtf8(error.what()));
    } catch (const ReleaseRefused &refused) {
        // Never shown as "up to date": the member learns that a release was refused and why.
        qCWarning(lcUpdater).noquote() << "update check of" << logged(address.toString())
                                       << "refused the release:" << logged(QString::fromUtf8(refused.what()));
        refusal = refused.reason();
    } catch (const std::exception &error) {
        // The member sees nothing of a failed check: the controller stays without an offer.
        qCWarning(lcUpdater).noquote() << "update check of" << logged(address.toString())
                                       << "failed:" << logged(QString::fromUtf8(error.what()));
    }
    // A stale check returns without clearing m_checking or emitting checked(); the newer check
    // does both when it ends.
    if (!self || generation != m_generation)
        co_return;
    // Set before setChecking(false), because busyElsewhere is announced through checkingChanged.
    m_busyElsewhere = busyElsewhere;
    // Both are computed from m_offer, so they have to be read before it is replaced for the
    // comparison below to work.
    const bool wasShown = shown();
    const bool wasSkipped = skipped();
    m_download.stop();
    m_lock.release(); // a stopped download reports nothing more
    m_offer = std::move(found);
    m_refusal = refusal;
    m_received = 0;
    // Assigned directly and not through setState(), so that no signal goes out while the members
    // are half replaced.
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
    // Without isValid() a missing setting would read as 0 and count as a skip of a version
    // numbered 0.
    return stored.isValid() && stored.toLongLong() == m_offer->shortVersion;
}

void UpdateController::skip()
{
    // Past this guard the offer was being shown, so the signals below mark a real change.
    if (!m_offer || m_offer->mandatory || skipped())
        return;
    QSettings().setValue(kSkippedKey, m_offer->shortVersion);
    Q_EMIT skippedChanged();
    Q_EMIT shownChanged();
}

double UpdateController::fraction() const
{
    const std::uint64_t total = m_offer ? m_offer->totalSize : 0;
    // With no offer or nothing to fetch the bar is full, which also avoids dividing by zero; a
    // count above the total is capped at 1.0.
    return total == 0 ? 1.0 : std::min(1.0, double(m_received) / double(total));
}

QString UpdateController::progressText(std::uint64_t received, std::uint64_t total)
{
    // Integer division rounds down, so 999 of 1000 bytes gives 99 and 100 appears only once the
    // total is reached.
    const std::uint64_t percent = total == 0 ? 100 : std::min<std::uint64_t>(100, received * 100 / total);
    const auto megabytes = [](std::uint64_t bytes) {
        return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 2);
    };
    // For 1572864 of 3145728 bytes this gives "50% (1.50 MB / 3.00 MB)". The percent fills %1
    // first, then the two-argument call fills %2 and %3.
    return QStringLiteral("%1% (%2 MB / %3 MB)").arg(percent).arg(megabytes(received), megabytes(total));
}

QString UpdateController::failureLine(DownloadWorker::Failure failure, const QString &detail) const
{
    switch (failure) {
    // Only this line takes the detail; the other failures show a fixed text and leave the detail
    // to the log.
    case DownloadWorker::Failure::Unwritable: return UpdateTexts::fill(m_texts->failureUnwritable, detail, {});
    case DownloadWorker::Failure::NoSpace: return m_texts->failureNoSpace;
    case DownloadWorker::Failure::Network: return m_texts->failureNetwork;
    case DownloadWorker::Failure::Refused: return m_texts->failureRefused;
    case DownloadWorker::Failure::Verification: return m_texts->failureVerification;
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one is not handled.
    return {};
}

QString UpdateController::refusalLine(UpdateLock::Refusal refusal) const
{
    // Any refusal other than Busy is shown as a folder that cannot be updated.
    return refusal == UpdateLock::Refusal::Busy ? m_texts->failureBusy : m_texts->failureNotUpdatable;
}

QString UpdateController::releaseRefusalLine(ReleaseRefused::Reason reason) const
{
    using Reason = ReleaseRefused::Reason;
    switch (reason) {
    case Reason::Missing: return m_texts->refusalMissing;
    case Reason::TooLarge: return m_texts->refusalTooLarge;
    case Reason::Malformed: return m_texts->refusalMalformed;
    case Reason::Signature: return m_texts->refusalSignature;
    case Reason::OtherVersion: return m_texts->refusalOtherVersion;
    case Reason::OtherPlatform: return m_texts->refusalOtherPlatform;
    case Reason::Expired: return m_texts->refusalExpired;
    case Reason::OtherHashes: return m_texts->refusalOtherHashes;
    }
    return {};
}

QString UpdateController::refusal() const
{
    return m_refusal ? releaseRefusalLine(*m_refusal) : QString();
}

bool UpdateController::signaturesChecked()
{
    return !builtInUpdateKey().isEmpty();
}

void UpdateController::download()
{
    // Finished passes, so a completed download can be started again.
    if (!m_offer || m_state == Running || m_state == Restarting)
        return;
    UpdateHost *host = UpdateHost::current();
    if (!host) {
        // A program without a host cannot tell where it is installed.
        setState(NotStarted, m_texts->failureNotUpdatable);
        return;
    }
    // Taken before the look at unresolved installs, so that another copy honouring the lock cannot
    // start one in between. On success it stays held until the download ends or a new check result
    // stops it.
    m_lock = UpdateLock::take(host->applicationFolder());
    if (!m_lock.held()) {
        qCWarning(lcUpdater).noquote() << "no download:" << m_lock.error();
        setState(NotStarted, refusalLine(m_lock.refusal()));
        return;
    }
    if (const QString unresolved = Installer::unresolvedInstall(host->applicationFolder()); !unresolved.isEmpty()) {
        // The update folder holds what that install needs: nothing new goes there.
        m_lock.release();
        qCWarning(lcUpdater).noquote() << "no download:" << unresolved;
        setState(NotStarted, m_texts->failureUnresolved);
        return;
    }
    // Clears the count of an earlier attempt before the card shows Running.
    m_received = 0;
    Q_EMIT progressChanged();
    // Set before start(), so that a failure reported from within that call would not be
    // overwritten by Running.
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
    const AppFolder folder = host->applicationFolder();
    // Another copy may have held the folder since the download finished, so both the lock and the
    // unresolved install are checked again.
    m_lock = UpdateLock::take(folder);
    if (!m_lock.held()) {
        qCWarning(lcUpdater).noquote() << "the install cannot start:" << m_lock.error();
        setState(NotStarted, refusalLine(m_lock.refusal()));
        co_return;
    }
    if (const QString unresolved = Installer::unresolvedInstall(folder); !unresolved.isEmpty()) {
        m_lock.release();
        qCWarning(lcUpdater).noquote() << "the install cannot start:" << unresolved;
        setState(NotStarted, m_texts->failureUnresolved);
        co_return;
    }
    setState(Restarting);
    // Copied because a check that ends during the wait can replace m_offer, while the version is
    // still needed for the log afterwards.
    const UpdateOffer offer = *m_offer;
    QFuture<QString> preparing = prepareInBackground(folder, offer);
    const QString problem = co_await preparing;
    if (!self)
        co_return;
    // An empty string means the install is prepared. Any other answer is shown as a verification
    // failure, with its own words only in the log.
    if (!problem.isEmpty()) {
        m_lock.release();
        qCWarning(lcUpdater).noquote() << "the install cannot start:" << logged(problem);
        setState(NotStarted, failureLine(DownloadWorker::Failure::Verification, problem));
        co_return;
    }
    qCInfo(lcUpdater).noquote() << "restarting to install" << logged(offer.version);
    // The state stays Restarting, which makes further calls of download() and restart() return at
    // once.
    host->requestRestart();
}

void UpdateController::setState(DownloadState state, const QString &failure)
{
    m_state = state;
    m_failure = failure;
    // Emitted even when the state is the same, since a second failure may change only the text.
    // Leaving out the failure argument clears the old one.
    Q_EMIT downloadChanged();
}

void UpdateController::setChecking(bool checking)
{
    // When checks overlap, the second one finds the flag already set and causes no extra signal.
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

} // namespace norvik::updater
