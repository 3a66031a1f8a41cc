/*
 * Carries a checked release into the application's folder by renames between three places: the
 * update folder, the installed path and the backup. prepare() writes the journal, and resume()
 * reads it back from the disk, so the two may run in different processes. resume() goes forward
 * and commits, or writes the rollback state and goes backward; both end in cleanUp(), which
 * removes the journal. Which of a file's three paths exist tells how far that file has come, so
 * the journal needs no progress per file. The private steps leave their reason in m_error.
 */
#include <updater/installer.h>

#include <updater/blake2b.h>
#include <updater/file_ops.h>
#include <updater/release_path.h>
#include <updater/update_lock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace norvik::updater {

using namespace files;

Installer::Installer(AppFolder folder, StepObserver observer)
    : m_folder(std::move(folder)), m_observer(std::move(observer))
{
}

void Installer::step(const QString &name)
{
    if (m_observer)
        m_observer(name);
}

// Returns false so that a step can record its reason and stop in one statement. resume() hands the
// reason on through lastError().
bool Installer::failed(const QString &why)
{
    m_error = why;
    return false;
}

QString Installer::prepare(const QString &version, qint64 shortVersion, const QList<ReleaseFile> &files)
{
    if (!m_folder.isValid())
        return QStringLiteral("the application's folder does not exist");
    // Taken before the look for an earlier journal and kept in a local until the return, so that
    // check and the writing of the new journal fall under the same lock.
    const UpdateLock lock = UpdateLock::take(m_folder);
    if (!lock.held())
        return lock.error();
    // Must come before the work below, which would remove the earlier install's backup and replace
    // its journal.
    if (const QString unresolved = unresolvedInstall(m_folder); !unresolved.isEmpty())
        return unresolved;
    if (const QString why = Blake2b::unavailableReason(); !why.isEmpty())
        return why;
    InstallJournal journal;
    journal.version = version;
    journal.shortVersion = shortVersion;
    for (const ReleaseFile &file : files) {
        const QString staged = m_folder.stagedPath(file.relative);
        const QString installed = m_folder.installedPath(file.relative);
        if (!m_folder.staysInside(staged) || !m_folder.staysInside(installed))
            return file.hashPath + QStringLiteral(": leads outside the application's folder");
        const auto digest = hashFile(staged);
        if (!digest || digest->length != file.length || digest->base64() != file.calculatedHash) {
            removeFile(staged);
            return file.hashPath + QStringLiteral(": the downloaded file is missing or does not match hashes.json");
        }
        // A program stays a program: the new copy takes the old one's permissions.
        struct stat old;
        // Only the nine permission bits are kept: a mode of 0100755 gives 0755, while set-user-ID,
        // set-group-ID and sticky bits are dropped. Without an installed file the download keeps
        // the permissions it has.
        if (::stat(QFile::encodeName(installed).constData(), &old) == 0)
            setPermissions(staged, int(old.st_mode & 0777));
        // Comes after the change of permissions, so the file is forced to the disk in its final
        // form.
        if (!syncFile(staged))
            return staged + QStringLiteral(": cannot be forced to the disk");
        // Whether an old copy exists must be noted now, before anything moves. Later a missing
        // backup could mean either that there was no old file or that it has not been moved yet.
        journal.files.push_back(JournalFile{file.relative, file.calculatedHash, file.length, present(installed)});
        step(QStringLiteral("download checked: ") + file.relative);
    }
    // Must happen before the new journal exists: forward() takes a backup it finds for the old
    // copy and deletes the installed file, so a stale one would cost the current file.
    removeTree(m_folder.backupFolder()); // no journal: left by a clean-up that a kill cut short
    if (!QDir().mkpath(m_folder.stateFolder()) || !writeJournal(journal, QStringLiteral("journal written")))
        return QStringLiteral("the install journal cannot be written in ") + m_folder.stateFolder();
    return {};
}

// Works from the state on the disk, so a call after an interruption takes up where the last one
// stopped. The state is written before the work that depends on it: RollingBack before the first
// file goes back, Committed before the backup is deleted. A return of Failed leaves the journal in
// place for another call.
Installer::Outcome Installer::resume()
{
    m_error.clear();
    const QString path = m_folder.journalPath();
    if (!m_folder.isValid() || !present(path))
        return Outcome::NothingToDo;
    const UpdateLock lock = UpdateLock::take(m_folder);
    if (!lock.held()) {
        m_error = lock.error();
        // Only a lock held by another copy is Busy; any other refusal is a failure.
        return lock.refusal() == UpdateLock::Refusal::Busy ? Outcome::Busy : Outcome::Failed;
    }
    if (const QString why = Blake2b::unavailableReason(); !why.isEmpty()) {
        m_error = why; // nothing moves: the waiting files cannot be checked
        return Outcome::Failed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = path + QStringLiteral(": ") + file.errorString();
        return Outcome::Failed;
    }
    Parsed<InstallJournal> read = InstallJournal::fromJson(file.readAll());
    file.close();
    if (!read) {
        m_error = QString::fromStdString(read.error());
        return Outcome::Failed;
    }
    InstallJournal journal = std::move(read).value();

    if (journal.state == InstallJournal::State::Installing) {
        m_error = whyNotFinish(journal);
        // The order matters: nothing moves unless every file passed whyNotFinish(), and Committed
        // is written only once the folders are synced. If any of the three fails, the else branch
        // rolls back.
        if (m_error.isEmpty() && forward(journal) && syncFoldersOf(journal)) {
            journal.state = InstallJournal::State::Committed;
            // If this write fails, the files stay where they are. A later call that still reads
            // Installing finds them in place, moves nothing and tries to commit again.
            if (!writeJournal(journal, QStringLiteral("committed")))
                return Outcome::Failed;
        } else {
            const QString why = m_error;
            journal.state = InstallJournal::State::RollingBack;
            if (!writeJournal(journal, QStringLiteral("rolling back")))
                return Outcome::Failed;
            m_error = why;
        }
    }
    // Not an else: a failed install falls through to here with its new state, and a rollback that
    // was cut short enters here directly. In the second case m_error is still empty, so RolledBack
    // comes without a reason.
    if (journal.state == InstallJournal::State::RollingBack) {
        const QString why = m_error;
        if (!backward(journal) || !syncFoldersOf(journal))
            return Outcome::Failed;
        cleanUp(false);
        m_error = why;
        return Outcome::RolledBack;
    }
    // Reached with Committed, either just written or read from a journal whose clean-up did not
    // finish. There is no way back from here, since the backup goes first.
    cleanUp(true);
    return Outcome::Installed;
}

// Every file is either still waiting in the update folder, byte for byte what the
// journal says, or already in place. Empty when so, else what is wrong. A file changed
// in the update folder after prepare() checked it (same length or not) is caught here,
// before anything moves.
QString Installer::whyNotFinish(const InstallJournal &journal) const
{
    for (const JournalFile &f : journal.files) {
        const QString staged = m_folder.stagedPath(f.relative);
        const QFileInfo waiting(staged);
        if (present(staged)) {
            // isFile() follows links, hence the separate link test. Comparing the size first
            // spares reading a file that cannot match.
            if (!waiting.isFile() || waiting.isSymLink() || std::uint64_t(waiting.size()) != f.length)
                return f.relative + QStringLiteral(": the downloaded file is damaged");
            const auto digest = hashFile(staged);
            if (!digest || digest->length != f.length || digest->base64() != f.calculatedHash)
                return f.relative + QStringLiteral(": the downloaded file changed after it was checked");
            continue;
        }
        // An installed file alone proves nothing when an old copy existed: with no backup it is
        // still the old one, and the download is lost. With a backup, or with no old copy to begin
        // with, it is the new file.
        const bool inPlace =
            present(m_folder.installedPath(f.relative)) && (present(m_folder.backupPath(f.relative)) || !f.existed);
        if (!inPlace)
            return f.relative + QStringLiteral(": the downloaded file is missing");
    }
    return {};
}

// Takes each file through two renames, installed to backup and then staged to installed. A kill
// between them leaves a backup and no installed file; the next run skips the first rename and does
// the second.
bool Installer::forward(const InstallJournal &journal)
{
    for (const JournalFile &f : journal.files) {
        const QString staged = m_folder.stagedPath(f.relative);
        // whyNotFinish() has ruled out a lost download, so a file no longer waiting has already
        // been moved in.
        if (!present(staged))
            continue; // in place already
        const QString installed = m_folder.installedPath(f.relative);
        const QString backup = m_folder.backupPath(f.relative);
        if (!m_folder.staysInside(installed) || !m_folder.staysInside(backup))
            return failed(f.relative + QStringLiteral(": leads outside the application's folder"));
        if (present(installed)) {
            // An existing backup is never overwritten, as it may be the only old copy. The
            // installed file is deleted instead.
            if (!present(backup)) {
                if (!makeParentFolders(backup) || !renameReplacing(installed, backup))
                    return failed(installed + QStringLiteral(": cannot be moved aside"));
                step(QStringLiteral("old aside: ") + f.relative);
            } else if (!removeFile(installed)) {
                // The old copy is safe in the backup; this is a leftover of nothing.
                return failed(installed + QStringLiteral(": cannot be removed"));
            }
        }
        if (!makeParentFolders(installed) || !renameReplacing(staged, installed))
            return failed(installed + QStringLiteral(": cannot be put in place"));
        step(QStringLiteral("new in: ") + f.relative);
    }
    return true;
}

// Undoes forward() from the last file to the first. Each file is judged by what exists now, so
// files that were never touched are left alone and a second run skips what is already back.
bool Installer::backward(const InstallJournal &journal)
{
    for (auto it = journal.files.crbegin(); it != journal.files.crend(); ++it) {
        const JournalFile &f = *it;
        const QString staged = m_folder.stagedPath(f.relative);
        const QString installed = m_folder.installedPath(f.relative);
        const QString backup = m_folder.backupPath(f.relative);
        // The installed file is the new one only if its download is gone and the old copy is in
        // the backup or never existed. If an old file existed and there is neither download nor
        // backup, the installed file is the old one and must stay.
        const bool newIsIn = present(installed) && !present(staged) && (present(backup) || !f.existed);
        if (newIsIn) {
            // The new copy goes back to the update folder, for a later attempt.
            if (!makeParentFolders(staged) || !renameReplacing(installed, staged))
                return failed(installed + QStringLiteral(": cannot be taken out"));
            step(QStringLiteral("new out: ") + f.relative);
        }
        // A file without a backup needs nothing more: it was never moved aside, is already back,
        // or had no old copy. An installed file still here beside its backup is removed to make
        // room for the old one.
        if (present(backup)) {
            if (present(installed) && !removeFile(installed))
                return failed(installed + QStringLiteral(": cannot be removed"));
            if (!makeParentFolders(installed) || !renameReplacing(backup, installed))
                return failed(installed + QStringLiteral(": cannot be put back"));
            step(QStringLiteral("old back: ") + f.relative);
        }
    }
    return true;
}

// The caller sets the new state first; the step is announced only after the write succeeded. On
// failure prepare() returns a message of its own, while resume() leaves the one set here.
bool Installer::writeJournal(const InstallJournal &journal, const QString &stepName)
{
    if (!writeAtomically(m_folder.journalPath(), journal.toJson()))
        return failed(m_folder.journalPath() + QStringLiteral(": cannot be written"));
    step(stepName);
    return true;
}

// The renames of the install reach the disk before the journal says they happened.
bool Installer::syncFoldersOf(const InstallJournal &journal)
{
    // A set, because files share folders: 200 files in one folder need that folder synced once.
    QSet<QString> folders{m_folder.root(), m_folder.updateFolder()};
    for (const JournalFile &f : journal.files) {
        for (const QString &p :
             {m_folder.installedPath(f.relative), m_folder.stagedPath(f.relative), m_folder.backupPath(f.relative)}) {
            const QString dir = QFileInfo(p).path();
            // Some of these folders may not exist, such as a backup folder for files that had no
            // old copy. Trying to sync them would fail the whole install.
            if (QFileInfo(dir).isDir())
                folders.insert(dir);
        }
    }
    for (const QString &dir : folders) {
        if (!syncFolder(dir))
            return failed(dir + QStringLiteral(": cannot be forced to the disk"));
    }
    step(QStringLiteral("folders synced"));
    return true;
}

// After an install nothing of the update folder is needed any more; after a rollback
// the downloaded files stay for the next attempt. The journal goes last: until then a
// start repeats the clean-up.
void Installer::cleanUp(bool installed)
{
    // After a rollback backward() has already moved the old files out of here; after an install
    // this gives up the old release.
    removeTree(m_folder.backupFolder());
    step(QStringLiteral("backup removed"));
    if (installed) {
        const QDir update(m_folder.updateFolder());
        // Hidden and system entries are asked for, else they would be left behind. Leaving out the
        // dot entries matters: removing ".." would reach into the application's folder.
        for (const QString &name :
             update.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // The state folder is passed over here, so that the journal outlasts the downloads.
            if (name != QLatin1String(kStateFolderName.data(), qsizetype(kStateFolderName.size())))
                removeTree(update.filePath(name));
        }
        removeTree(m_folder.partialFolder());
        step(QStringLiteral("downloads removed"));
    }
    removeFile(m_folder.journalPath());
    (void)syncFolder(
        m_folder.stateFolder()); // the journal's removal may reach the disk late: a start repeats the clean-up
    step(QStringLiteral("journal removed"));
    if (installed) {
        // The journal is gone by now, so a kill during this removal leaves remains that resume()
        // answers with NothingToDo.
        removeTree(m_folder.updateFolder());
        step(QStringLiteral("update folder removed"));
    }
}

// Looks only at whether the journal exists, not at its content, so a journal that cannot be read
// blocks a new install as well. prepare() asks this under the lock; a caller without the lock may
// see the journal of an install that is still running.
QString Installer::unresolvedInstall(const AppFolder &folder)
{
    if (!folder.isValid() || !present(folder.journalPath()))
        return {};
    return QStringLiteral("an earlier install could be neither finished nor undone; its journal %1 and the old files "
                          "in %2 are kept, and no new install starts until it is resolved")
        .arg(folder.journalPath(), folder.backupFolder());
}

} // namespace norvik::updater
