#include <socketio/packet_codec.h>

#include <json/json_depth.h>

#include <simdjson.h>

#include <limits>

namespace norvik::socketio::codec {

namespace {

bool isDigit(char c)
{
    // Compares plain ASCII, so neither the locale nor a negative char from a non-ASCII byte
    // matters.
    return c >= '0' && c <= '9';
}

// Thrown by toJson() at a container nested deeper than kMaxJsonDepth.
struct NestedTooDeeply
{};

// simdjson's value, as our JSON type. Objects keep their keys in the text's order; a key
// given twice keeps its first place and its last value, as nlohmann's parser does.
// `depth` is the element's nesting, counted as json::nestsDeeperThan() counts brackets
// (the outermost container is 1), so that the limit is checked in this one walk.
Json toJson(simdjson::dom::element element, int depth = 0)
{
    using Type = simdjson::dom::element_type;
    const Type type = element.type();
    if ((type == Type::ARRAY || type == Type::OBJECT) && ++depth > kMaxJsonDepth)
        throw NestedTooDeeply{};
    switch (type) {
    case Type::ARRAY: {
        const simdjson::dom::array items = element.get_array().value_unsafe();
        Json array = Json::array();
        auto &values = array.get_ref<Json::array_t &>();
        values.reserve(items.size());
        for (const simdjson::dom::element item : items)
            values.push_back(toJson(item, depth));
        return array;
    }
    case Type::OBJECT: {
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(fields.size());
        for (const simdjson::dom::key_value_pair field : fields)
            members[std::string(field.key)] = toJson(field.value, depth);
        return object;
    }
    case Type::STRING: return std::string(element.get_string().value_unsafe());
    case Type::INT64: {
        // A whole number without a sign is unsigned, as nlohmann's parser makes it (a "-0"
        // too, where nlohmann's is a signed 0: the same value, equal and printed alike).
        const std::int64_t value = element.get_int64().value_unsafe();
        return value >= 0 ? Json(static_cast<std::uint64_t>(value)) : Json(value);
    }
    case Type::UINT64: return element.get_uint64().value_unsafe();
    case Type::DOUBLE: return element.get_double().value_unsafe();
    case Type::BOOL: return element.get_bool().value_unsafe();
    case Type::NULL_VALUE: return nullptr;
    }
    return nullptr;
}

// The parser's buffers are kept for the next packet: nearly every one is small.
constexpr std::size_t kKeptParserBytes = 64 * 1024;

std::variant<Json, DecodeError> parseJson(std::string_view text)
{
    const DecodeError tooDeep{"JSON nested too deeply"};
    // simdjson checks and reads the text several times faster than nlohmann's parser, and
    // builds no recursion of its own: the depth is checked while its value is converted.
    // A larger text gets a parser of its own, so that its buffers go with it.
    thread_local simdjson::dom::parser kept(kKeptParserBytes);
    std::optional<simdjson::dom::parser> own;
    if (text.size() > kKeptParserBytes)
        own.emplace();
    simdjson::dom::parser &parser = own ? *own : kept;
    const auto parsed = parser.parse(text.data(), text.size());
    if (parsed.error() == simdjson::SUCCESS) {
        try {
            return toJson(parsed.value_unsafe());
        } catch (const NestedTooDeeply &) {
            return tooDeep;
        }
    }
    // What simdjson refuses, nlohmann judges: it also takes numbers beyond 64 bits (as
    // floating point), and its verdict on the rest is the error given. Its parser is
    // recursive: a text of a million '[' is refused before it, in one linear pass.
    if (json::nestsDeeperThan(text, kMaxJsonDepth))
        return tooDeep;
    try {
        Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded())
            return DecodeError{"invalid JSON"};
        return value;
    } catch (const nlohmann::json::exception &e) {
        return DecodeError{std::string("invalid JSON: ") + e.what()};
    }
}

// A positive whole number of milliseconds that a timer can hold after adding two of them.
std::optional<std::int64_t> positiveMs(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // A number written as 25000.0 is parsed as floating point and is refused here.
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    const auto value = it->get<std::int64_t>();
    // One day is 86,400,000 ms; twice that, 172,800,000, still fits a 32-bit signed int.
    constexpr std::int64_t oneDay = 24LL * 3600 * 1000;
    if (value <= 0 || value > oneDay)
        return std::nullopt;
    return value;
}

std::string dumpJson(const Json &value)
{
    // Invalid UTF-8 in a string is replaced with U+FFFD; the default handler would throw instead.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::variant<EnginePacket, DecodeError> decodeEngine(std::string_view frame)
{
    if (frame.empty())
        return DecodeError{"empty frame"};
    const char t = frame.front();
    // The range check comes before the cast, so a stray character cannot become an enum value
    // outside 0 to 6.
    if (t < '0' || t > '6')
        return DecodeError{"unknown Engine.IO packet type"};
    return EnginePacket{static_cast<EngineType>(t - '0'), frame.substr(1)};
}

std::string encodeEngine(EngineType type, std::string_view data)
{
    std::string out;
    out.reserve(1 + data.size());
    out.push_back(static_cast<char>('0' + static_cast<int>(type)));
    out.append(data);
    return out;
}

std::variant<OpenInfo, DecodeError> decodeOpen(std::string_view data)
{
    auto parsed = parseJson(data);
    if (auto *err = std::get_if<DecodeError>(&parsed))
        return *err;
    const Json &object = std::get<Json>(parsed);
    if (!object.is_object())
        return DecodeError{"open packet is not an object"};
    OpenInfo info;
    const auto sid = object.find("sid");
    // The type is tested first because get_ref throws on a value that is not a string.
    if (sid == object.end() || !sid->is_string() || sid->get_ref<const std::string &>().empty())
        return DecodeError{"open packet without sid"};
    info.sid = sid->get<std::string>();
    const auto interval = positiveMs(object, "pingInterval");
    const auto timeout = positiveMs(object, "pingTimeout");
    if (!interval || !timeout)
        return DecodeError{"open packet without a usable pingInterval/pingTimeout"};
    info.pingInterval = *interval;
    info.pingTimeout = *timeout;
    // The limit is optional: when absent, OpenInfo keeps its default. A key that is present but
    // null, fractional or negative rejects the whole packet.
    if (const auto max = object.find("maxPayload"); max != object.end()) {
        if (!max->is_number_integer() || max->get<std::int64_t>() < 0)
            return DecodeError{"open packet with an invalid maxPayload"};
        info.maxPayload = max->get<std::int64_t>();
    }
    return info;
}

// The parts stand in a fixed order, and `pos` moves past each one found: type, attachment count
// with "-", namespace with ",", ack id, JSON. For example, 51-/chat,12["a"] gives type 5, one
// attachment, namespace "/chat", ack id 12 and the payload ["a"].
std::variant<Packet, DecodeError> decodePacket(std::string_view data)
{
    if (data.empty())
        return DecodeError{"empty Socket.IO packet"};
    const char t = data.front();
    if (t < '0' || t > '6')
        return DecodeError{"unknown Socket.IO packet type"};
    Packet packet;
    packet.type = static_cast<PacketType>(t - '0');
    std::size_t pos = 1;

    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck) {
        const std::size_t start = pos;
        std::uint64_t count = 0;
        while (pos < data.size() && isDigit(data[pos])) {
            count = count * 10 + static_cast<unsigned>(data[pos] - '0');
            // Testing after each digit keeps the sum small: at most 65535 * 10 + 9 before it is
            // refused, however many digits follow.
            if (count > std::numeric_limits<std::uint16_t>::max())
                return DecodeError{"too many binary attachments"};
            ++pos;
        }
        // The count is required even when it is zero: "50-" passes this point, "5-" does not.
        if (pos == start || pos >= data.size() || data[pos] != '-')
            return DecodeError{"binary packet without attachment count"};
        packet.attachments = static_cast<std::uint32_t>(count);
        ++pos;
    }

    if (pos < data.size() && data[pos] == '/') {
        // Without a comma the namespace takes the rest of the text, so "1/chat" has no ack id and
        // no payload.
        const std::size_t comma = data.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? data.size() : comma;
        packet.nsp.assign(data.substr(pos, end - pos));
        pos = comma == std::string_view::npos ? data.size() : comma + 1;
    }

    // A digit here is read as the ack id, not as JSON; the payloads accepted below start with a
    // bracket, a brace, a quote or null.
    if (pos < data.size() && isDigit(data[pos])) {
        std::uint64_t id = 0;
        while (pos < data.size() && isDigit(data[pos])) {
            id = id * 10 + static_cast<unsigned>(data[pos] - '0');
            if (id > kMaxAckId)
                return DecodeError{"ack id out of range"};
            ++pos;
        }
        packet.ackId = id;
    }

    if (pos < data.size()) {
        auto parsed = parseJson(data.substr(pos));
        if (auto *err = std::get_if<DecodeError>(&parsed))
            return *err;
        packet.data = std::move(std::get<Json>(parsed));
    }

    const Json &payload = packet.data;
    // The payload's shape is settled here, so a decoded event can be relied on to have its name as
    // the first element. A written null counts as no payload.
    switch (packet.type) {
    case PacketType::Connect:
        if (!payload.is_null() && !payload.is_object())
            return DecodeError{"CONNECT payload must be an object"};
        break;
    case PacketType::Disconnect:
        if (!payload.is_null())
            return DecodeError{"DISCONNECT carries no payload"};
        break;
    case PacketType::Event:
    case PacketType::BinaryEvent:
        // The order matters: front() may be called only on an array that is not empty.
        if (!payload.is_array() || payload.empty() || !payload.front().is_string())
            return DecodeError{"EVENT payload must be an array starting with the event name"};
        break;
    case PacketType::Ack:
    case PacketType::BinaryAck:
        // The id is optional in the type, so 0 is a valid one: "30[]" is accepted and "3[]" is
        // refused.
        if (!packet.ackId)
            return DecodeError{"ACK without ack id"};
        if (!payload.is_array())
            return DecodeError{"ACK payload must be an array"};
        break;
    case PacketType::ConnectError:
        if (!payload.is_object() && !payload.is_string())
            return DecodeError{"CONNECT_ERROR payload must be an object or a text"};
        break;
    }
    return packet;
}

std::string encodePacket(const Packet &packet)
{
    std::string out;
    out.push_back(static_cast<char>('0' + static_cast<int>(packet.type)));
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck) {
        out += std::to_string(packet.attachments);
        out.push_back('-');
    }
    // The default namespace is left out. Any other keeps its comma even with nothing behind it, as
    // in "0/chat,", so that an ack id or payload cannot run into the name.
    if (!packet.nsp.empty() && packet.nsp != "/") {
        out += packet.nsp;
        out.push_back(',');
    }
    if (packet.ackId)
        out += std::to_string(*packet.ackId);
    if (!packet.data.is_null())
        out += dumpJson(packet.data);
    return out;
}

std::string encodeMessageFrame(const Packet &packet)
{
    std::string out = encodePacket(packet);
    // '4' is the Engine.IO message type and goes before the Socket.IO type digit: an event with
    // ack id 7 becomes 427["a"].
    out.insert(out.begin(), '4');
    return out;
}

} // namespace norvik::socketio::codec
