#pragma once
// One running copy at a time checks, downloads or installs in an application's folder.
//
// The lock is an flock on the folder's install marker (install_marker.h), so only a
// folder made by our install can be locked at all. The system drops the lock when its
// process ends, killed or not, and the restart into a new release (exec, every
// descriptor closed on it) lets it go. Inside one process the lock is shared: the
// page's check, the controller's check, the download and the install may overlap, and
// the lock goes when the last of them lets go.

#include <updater/app_folder.h>

#include <QString>

#include <memory>

namespace norvik::updater {

class UpdateLock
{
public:
    enum class Refusal {
        None,
        NotSelfUpdating, // the folder's marker is missing or does not say "self-update"
        Busy,            // another running copy holds it
        Unavailable,     // the marker cannot be opened or locked
    };

    UpdateLock() = default; // holds nothing

    // Takes the lock of `folder`. Never waits: when another copy holds it, the result
    // holds nothing and says Busy.
    [[nodiscard]] static UpdateLock take(const AppFolder &folder);

    [[nodiscard]] bool held() const { return m_held != nullptr; }
    [[nodiscard]] Refusal refusal() const { return m_refusal; }
    // Why the lock was refused, for the log; empty when held.
    [[nodiscard]] const QString &error() const { return m_error; }
    void release() { m_held.reset(); }

private:
    struct Held;
    std::shared_ptr<Held> m_held;
    Refusal m_refusal = Refusal::None;
    QString m_error;
};

} // namespace norvik::updater
