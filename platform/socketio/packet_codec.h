#pragma once
// Engine.IO v4 and Socket.IO v5 packets as text: pure functions, no I/O, no Qt event loop.
// Everything the server sends goes through here first, so every function accepts any byte
// sequence and answers with a packet or with a reason why the input was refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <json/json.h>

namespace norvik::socketio::codec {

// Deepest nesting of arrays and objects accepted in a packet's JSON. Protects the
// recursive parts of the JSON library (printing, comparing) from hostile input.
inline constexpr int kMaxJsonDepth = 64;
// Largest ack id accepted; keeps ids exact in the server's JavaScript numbers.
inline constexpr std::uint64_t kMaxAckId = (std::uint64_t{1} << 53) - 1;

struct DecodeError
{
    std::string reason;
};

// ---- Engine.IO ---------------------------------------------------------------------------

enum class EngineType : std::uint8_t { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket
{
    EngineType type = EngineType::Noop;
    std::string_view data; // points into the decoded frame
};

// One WebSocket text frame: a type digit, then the data.
[[nodiscard]] std::variant<EnginePacket, DecodeError> decodeEngine(std::string_view frame);
[[nodiscard]] std::string encodeEngine(EngineType type, std::string_view data = {});

// The data of the server's open packet.
struct OpenInfo
{
    std::string sid;
    std::int64_t pingInterval = 0; // ms
    std::int64_t pingTimeout = 0;  // ms
    std::int64_t maxPayload = 0;   // bytes
};
[[nodiscard]] std::variant<OpenInfo, DecodeError> decodeOpen(std::string_view data);

// ---- Socket.IO ---------------------------------------------------------------------------

enum class PacketType : std::uint8_t {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

struct Packet
{
    PacketType type = PacketType::Event;
    std::string nsp = "/";
    std::optional<std::uint64_t> ackId;
    std::uint32_t attachments = 0; // binary packets only
    Json data;                     // null when the packet has none
};

// The data of a Socket.IO packet (the part after the Engine.IO "4"). The payload is
// checked against the packet kind: CONNECT carries an object or nothing, DISCONNECT
// nothing, EVENT a non-empty array starting with the event name, ACK an array,
// CONNECT_ERROR an object or a text.
[[nodiscard]] std::variant<Packet, DecodeError> decodePacket(std::string_view data);
// The inverse (without the Engine.IO "4"). Text that is not valid UTF-8 is replaced, never thrown.
[[nodiscard]] std::string encodePacket(const Packet &packet);

// Convenience for the transport: a whole WebSocket frame for a Socket.IO packet.
[[nodiscard]] std::string encodeMessageFrame(const Packet &packet);

} // namespace norvik::socketio::codec
