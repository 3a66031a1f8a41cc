#pragma once
// Installs a downloaded release all or nothing.
//
// prepare() decides the install: it checks every downloaded file once more, forces it
// to the disk and writes the journal. resume() carries the journal out: each old file
// is moved aside into the backup folder and the new one renamed into its place, every
// step a single rename. Every step can be repeated, so a resume() after an interruption
// at any point (the next start runs it) either finishes the install or, when a
// downloaded file has gone missing or changed, puts every old file back: the folder
// always ends up holding the whole old release or the whole new one.
//
// Both take the folder's update lock (update_lock.h): only a folder made by our install
// is installed into, and by one running copy at a time. An install that could be
// neither finished nor undone keeps its journal and its backup, and no new install
// starts until it is resolved.

#include <updater/app_folder.h>
#include <updater/install_journal.h>
#include <updater/release_file.h>

#include <QString>

#include <functional>

namespace norvik::updater {

class Installer
{
public:
    // Told the name of each step once it has reached the disk.
    using StepObserver = std::function<void(const QString &step)>;

    explicit Installer(AppFolder folder, StepObserver observer = {});

    // Verifies each downloaded file (length and BLAKE2b-512 digest) in the update
    // folder, gives it the permissions of the file it replaces, forces it to the disk and
    // writes the journal. Empty on success, else why not; a wrong file is deleted and
    // no journal is written. Refused while another copy holds the lock or an earlier
    // install is unresolved. Reads every file: run it off the GUI thread.
    [[nodiscard]] QString prepare(const QString &version, qint64 shortVersion, const QList<ReleaseFile> &files);

    // Busy: another running copy holds the lock; the journal waits for it or a later start.
    enum class Outcome { NothingToDo, Installed, RolledBack, Failed, Busy };
    // Carries out the journal if there is one, then clears what the install used. Each
    // file still waiting is checked against its digest before anything moves.
    Outcome resume();
    [[nodiscard]] const QString &lastError() const { return m_error; }

    // Why no new install may start in `folder` while an earlier one is unresolved (its
    // journal is still there); empty when none is.
    [[nodiscard]] static QString unresolvedInstall(const AppFolder &folder);

private:
    [[nodiscard]] QString whyNotFinish(const InstallJournal &journal) const;
    [[nodiscard]] bool forward(const InstallJournal &journal);
    [[nodiscard]] bool backward(const InstallJournal &journal);
    [[nodiscard]] bool writeJournal(const InstallJournal &journal, const QString &step);
    [[nodiscard]] bool syncFoldersOf(const InstallJournal &journal);
    void cleanUp(bool installed);
    void step(const QString &name);
    bool failed(const QString &why);

    AppFolder m_folder;
    StepObserver m_observer;
    QString m_error;
};

} // namespace norvik::updater
