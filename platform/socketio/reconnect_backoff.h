#pragma once
// The delay before a reconnection attempt: exponential with a random spread, as the
// reference client does it (first delay, doubled per attempt, spread by +/- factor,
// capped). Pure so that it can be checked without waiting.

#include <algorithm>
#include <cmath>

namespace norvik::socketio {

// attempt: 0 for the first retry after a lost or failed connection.
// unit: a random number in [0, 1); 0.5 gives the undisturbed delay.
[[nodiscard]] inline int reconnectDelayMs(int attempt, int firstMs, int maxMs, double factor, double unit)
{
    firstMs = std::max(firstMs, 0);
    maxMs = std::max(maxMs, firstMs);
    factor = std::clamp(factor, 0.0, 1.0);
    unit = std::clamp(unit, 0.0, 1.0);
    // 2^attempt stops mattering long before it overflows: anything past the cap is the cap.
    const double base = std::min(static_cast<double>(firstMs) * std::exp2(std::clamp(attempt, 0, 30)),
                                 static_cast<double>(maxMs) * 2.0 + 1.0);
    const double spread = (2.0 * unit - 1.0) * factor * base;
    return static_cast<int>(std::clamp(std::floor(base + spread), 0.0, static_cast<double>(maxMs)));
}

} // namespace norvik::socketio
