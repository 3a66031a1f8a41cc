// Start-up steps 5 and 6 (the shared HTTP client and its cookie store) land with the
// request layer; until then they have nothing to set up.
#include "norvik_core_steps.h"

namespace norvik::detail {
void httpIstemcisiKur() {}
QCoro::Task<> cerezDeposuKur()
{
    co_return;
}
} // namespace norvik::detail
