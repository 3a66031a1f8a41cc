// Linked into the probe in place of the build's baked authority: the same program as a
// build without NORVIK_TRUSTED_CA, from the same tree and build folder.
#include <tls/trusted_authority.h>

namespace norvik::tls::detail {

std::string_view bakedPemText()
{
    return {};
}

} // namespace norvik::tls::detail
