#pragma once

#include <updater/update_host.h>

namespace norvik::sistem {

// This build's version: the text and the whole number the updater compares with the
// offered "shortVersion" (CMake: NORVIK_APP_VERSION, NORVIK_APP_SHORT_VERSION). Defined in
// a source generated for each program, so that a build of another version is one small
// compile and a link.
[[nodiscard]] updater::BuildVersion uygulamaSurumu();

} // namespace norvik::sistem
