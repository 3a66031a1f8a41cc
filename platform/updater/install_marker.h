#pragma once
// The install marker: `cmake --install` writes this file at the top of the folder it
// installs into, holding one word that says who updates that copy. The updater works
// only in a folder whose marker says "self-update": a program run from a build folder,
// or copied into a shared folder (a "bin" folder, the home folder), must not let a
// release replace its neighbours.

#include <updater/app_folder.h>

#include <string_view>

namespace norvik::updater {

inline constexpr std::string_view kInstallMarkerName = "norvik-keral.install";

enum class InstallKind {
    SelfUpdate, // installed by our install: the updater keeps it current
    Package,    // installed by the system's package manager, which updates it
    Foreign,    // no marker, or one that names nothing we know: not ours to update
};

// The marker's full path in `folder` (empty for an invalid folder).
[[nodiscard]] QString installMarkerPath(const AppFolder &folder);

// What the folder's marker says. Read afresh on every call: an install may change it.
[[nodiscard]] InstallKind readInstallKind(const AppFolder &folder);

// Why a folder of this kind is not updated here, for the log; empty for SelfUpdate.
[[nodiscard]] QString whyNotSelfUpdating(InstallKind kind, const AppFolder &folder);

} // namespace norvik::updater
