#pragma once
// Installs a downloaded release all or nothing.
//
// prepare() decides the install: it checks every downloaded file once more, forces it
// to the disk and writes the journal. resume() carries the journal out: each old file
// is moved aside into the backup folder and the new one renamed into its place, every
// step a single rename. Every step can be repeated, so a resume() after an interruption
// at any point (the next start runs it) either finishes the install or, when a
// downloaded file has gone missing, puts every old file back: the folder always ends up
// holding the whole old release or the whole new one.

#include "app_folder.h"
#include "install_journal.h"
#include "release_file.h"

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
    // no journal is written. Reads every file: run it off the GUI thread.
    [[nodiscard]] QString prepare(const QString &version, qint64 shortVersion, const QList<ReleaseFile> &files);

    enum class Outcome { NothingToDo, Installed, RolledBack, Failed };
    // Carries out the journal if there is one, then clears what the install used.
    Outcome resume();
    [[nodiscard]] const QString &lastError() const { return m_error; }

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
