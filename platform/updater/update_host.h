#pragma once
// The updater's host: what the running program tells the updater and what it does for
// it. main() makes one before the application object and keeps it for the whole run.
//
//   - the version of this build (text and whole number, baked in by the build),
//   - the application's folder: the folder that holds the installed program,
//   - at start, an install that a kill or a power cut interrupted is finished or undone
//     before anything reads the folder,
//   - "Başlat": the event loop ends, the downloaded release is installed and the
//     program is started again in the same process (same id, same environment).

#include <updater/app_folder.h>
#include <updater/update_check.h>

#include <QString>

#include <functional>

namespace norvik::updater {

struct BuildVersion
{
    QString text;      // shown nowhere; the start-up log line names it
    qint64 number = 0; // compared with the offered "shortVersion"
};

class UpdateHost
{
public:
    UpdateHost(BuildVersion version, QString programPath);
    ~UpdateHost();
    UpdateHost(const UpdateHost &) = delete;
    UpdateHost &operator=(const UpdateHost &) = delete;

    // The host of this process, or nothing when no host was made (then no check can
    // tell the running version).
    [[nodiscard]] static UpdateHost *current();

    // What a check needs of the current host; with no host, no version and no folder.
    [[nodiscard]] static CheckContext checkContext();

    // The running program's own file: what the system started, else `argv0` made
    // absolute. Read once at start: an install moves the file aside.
    [[nodiscard]] static QString ownProgramPath(const char *argv0);

    [[nodiscard]] const BuildVersion &version() const { return m_version; }
    [[nodiscard]] const QString &programPath() const { return m_programPath; }
    [[nodiscard]] const AppFolder &applicationFolder() const { return m_folder; }

    // Finishes or undoes an install left unfinished. True when that changed the
    // installed files: the program should then start again to run what is installed.
    bool recoverInterruptedInstall();

    // The install is decided (its journal written): ends the event loop, after which
    // finish() installs and starts the program again.
    void requestRestart();
    [[nodiscard]] bool restartRequested() const { return m_restartRequested; }
    // Hides the windows and quits the event loop; tests put their own.
    std::function<void()> endEventLoop;

    // For main() once the event loop has ended: installs and starts again when a
    // restart was asked for; returns `status` otherwise, or when starting failed.
    int finish(int status);

    // Replaces this process with the installed program. Returns only on failure.
    void startAgain();

private:
    BuildVersion m_version;
    QString m_programPath;
    AppFolder m_folder;
    bool m_restartRequested = false;
};

} // namespace norvik::updater
