#pragma once
// Object identifiers in the standard 12-byte layout: 4 bytes of seconds since 1970 (big
// endian), 5 random bytes chosen once per process, and a 3-byte big-endian counter that
// starts at a random value and wraps. Shown as 24 lowercase hexadecimal digits.

#include <QString>

#include <array>
#include <cstdint>

namespace norvik::device {

using ObjectIdBytes = std::array<std::uint8_t, 12>;

class ObjectIdGenerator
{
public:
    ObjectIdGenerator(std::array<std::uint8_t, 5> processRandom, std::uint32_t counterStart);

    // The generator of this process (random value and counter start drawn once).
    static ObjectIdGenerator &instance();

    // Seconds beyond 32 bits wrap, as the layout allows.
    [[nodiscard]] ObjectIdBytes next(std::int64_t secondsSinceEpoch);

private:
    std::array<std::uint8_t, 5> m_random;
    std::uint32_t m_counter; // the next value to hand out, always below 2^24
};

[[nodiscard]] QString toHex(const ObjectIdBytes &id);
// A new identifier from the process generator: for the current time, or for a given one.
[[nodiscard]] QString newObjectId();
[[nodiscard]] QString newObjectId(std::int64_t secondsSinceEpoch);
// 24 lowercase hexadecimal digits.
[[nodiscard]] bool isObjectIdText(const QString &text);

} // namespace norvik::device
