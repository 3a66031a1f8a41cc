// libFuzzer target for the Socket.IO packet codec: any frame the network delivers is
// either refused with a reason or decoded into a packet that survives a re-encoding, and
// an event's arguments are the values nlohmann's parser reads from the same text.
#include <json/json_depth.h>
#include <socketio/packet_codec.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace norvik::socketio::codec;
using norvik::Json;

namespace {

// A plain abort() turns a broken promise into a crash that libFuzzer reports along with its input,
// also in builds where NDEBUG removes assert().
void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkPacket(std::string_view data)
{
    const auto decoded = decodePacket(data);
    // A refusal is a valid end for arbitrary input, provided that it says why.
    if (const auto *err = std::get_if<DecodeError>(&decoded)) {
        require(!err->reason.empty());
        return;
    }
    const Packet &packet = std::get<Packet>(decoded);
    // The fields are compared, not the text: the encoder may spell a packet differently from the
    // input as long as decoding gives the same packet.
    const auto again = decodePacket(encodePacket(packet));
    const auto *packet2 = std::get_if<Packet>(&again);
    require(packet2 != nullptr);
    require(packet2->type == packet.type);
    require(packet2->nsp == packet.nsp);
    require(packet2->ackId == packet.ackId);
    require(packet2->attachments == packet.attachments);
    require(packet2->data == packet.data);
}

// The input as an event's argument: the codec (simdjson) and nlohmann agree on whether
// it is JSON and on its value, and a text nested too deeply is refused.
void checkJsonAgrees(std::string_view text)
{
    const std::string array = "[\"x\"," + std::string(text) + "]";
    if (norvik::json::nestsDeeperThan(array, kMaxJsonDepth)) {
        // Refused, whichever parser read it.
        require(std::holds_alternative<DecodeError>(decodePacket("2" + array)));
        return;
    }
    const Json expected = Json::parse(array, nullptr, /*allow_exceptions=*/false);
    const auto decoded = decodePacket("2" + array);
    const auto *packet = std::get_if<Packet>(&decoded);
    require((packet != nullptr) == !expected.is_discarded());
    if (packet)
        require(packet->data == expected && packet->data.dump() == expected.dump());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::string_view frame(reinterpret_cast<const char *>(bytes), size);
    const auto engine = decodeEngine(frame);
    if (const auto *packet = std::get_if<EnginePacket>(&engine)) {
        require(encodeEngine(packet->type, packet->data) == frame);
        if (packet->type == EngineType::Open)
            (void)decodeOpen(packet->data);
        if (packet->type == EngineType::Message)
            checkPacket(packet->data);
    }
    checkPacket(frame);
    checkJsonAgrees(frame);
    return 0;
}
