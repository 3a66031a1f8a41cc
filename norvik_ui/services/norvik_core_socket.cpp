// Start-up step 11 (the socket) lands with the socket client.
#include "norvik_core_steps.h"

namespace norvik::detail {
QCoro::Task<> soketAc()
{
    co_return;
}
} // namespace norvik::detail
