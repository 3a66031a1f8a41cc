/*
 * Builds 12-byte identifiers and their hexadecimal text. newObjectId() passes the time to the one
 * process-wide generator and its bytes on to toHex(). The counter is the generator's only changing
 * state: next() advances it on each call, so identifiers made within one second differ until 2^24
 * have been made. isObjectIdText() checks form alone.
 */
#include <device/object_id.h>

#include <QDateTime>
#include <QRandomGenerator>

namespace norvik::device {

namespace {
constexpr std::uint32_t kCounterMask = 0xFFFFFF;
}

ObjectIdGenerator::ObjectIdGenerator(std::array<std::uint8_t, 5> processRandom, std::uint32_t counterStart)
    : m_random(processRandom), m_counter(counterStart & kCounterMask)
{
}

ObjectIdGenerator &ObjectIdGenerator::instance()
{
    static ObjectIdGenerator generator = [] {
        QRandomGenerator *rng = QRandomGenerator::system();
        std::array<std::uint8_t, 5> random{};
        for (auto &b : random)
            b = static_cast<std::uint8_t>(rng->bounded(256));
        // generate() gives 32 bits; the constructor keeps the low 24.
        return ObjectIdGenerator(random, rng->generate());
    }();
    return generator;
}

ObjectIdBytes ObjectIdGenerator::next(std::int64_t secondsSinceEpoch)
{
    const auto seconds = static_cast<std::uint32_t>(static_cast<std::uint64_t>(secondsSinceEpoch));
    const std::uint32_t counter = m_counter;
    // After 0xFFFFFF comes 0, so the value always fits the three bytes written below.
    m_counter = (m_counter + 1) & kCounterMask;
    ObjectIdBytes id{};
    // Each cast keeps the low byte: 0x65A1B2C3 seconds become 65 A1 B2 C3.
    id[0] = static_cast<std::uint8_t>(seconds >> 24);
    id[1] = static_cast<std::uint8_t>(seconds >> 16);
    id[2] = static_cast<std::uint8_t>(seconds >> 8);
    id[3] = static_cast<std::uint8_t>(seconds);
    for (std::size_t i = 0; i < m_random.size(); ++i)
        id[4 + i] = m_random[i];
    id[9] = static_cast<std::uint8_t>(counter >> 16);
    id[10] = static_cast<std::uint8_t>(counter >> 8);
    id[11] = static_cast<std::uint8_t>(counter);
    return id;
}

QString toHex(const ObjectIdBytes &id)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(id.data()), id.size()).toHex());
}

QString newObjectId()
{
    return newObjectId(QDateTime::currentSecsSinceEpoch());
}

QString newObjectId(std::int64_t secondsSinceEpoch)
{
    return toHex(ObjectIdGenerator::instance().next(secondsSinceEpoch));
}

bool isObjectIdText(const QString &text)
{
    if (text.size() != 24)
        return false;
    for (QChar c : text) {
        // Uppercase digits are refused; toHex() writes none.
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace norvik::device
