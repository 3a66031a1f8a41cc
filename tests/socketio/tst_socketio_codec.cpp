// The packet codec against a table of frames, and the reconnection delays.
#include <socketio/packet_codec.h>
#include <socketio/reconnect_backoff.h>

#include <QTest>

#include <functional>

using namespace norvik::socketio;
using namespace norvik::socketio::codec;
using norvik::Json;

// The QTest columns below carry std::string cells through Qt's meta-type system, which has no
// built-in entry for that type. The macro specialises a template, so it stands at global scope and
// ahead of the first addColumn.
Q_DECLARE_METATYPE(std::string)

namespace {
// Marks a row without an acknowledgement id. It has to be negative because 0 is a real id, as the
// "ack empty" row shows.
constexpr int kNoAck = -1;
}

// Each slot ending in _data fills a table, and QTest then runs the slot of the same name once per
// row, so a new case usually needs only a new row. The class holds no members, and no slot depends
// on another having run.
class TstSocketioCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows spell out the order of a frame: type digit, attachment count and dash for the
    // binary types, namespace closed by a comma, ack id, JSON payload. Everything after the type
    // can be left out where that type allows it, and a missing namespace reads as "/".
    void decodesSocketIoPackets_data()
    {
        // QFETCH looks columns up by name and type, so these must match the fetches in
        // decodesSocketIoPackets exactly. The cells of a row follow the order in which the columns
        // are added.
        QTest::addColumn<std::string>("frame");
        QTest::addColumn<int>("type");
        QTest::addColumn<std::string>("nsp");
        QTest::addColumn<qint64>("ackId");
        QTest::addColumn<std::string>("data"); // compact JSON, "" for none

        QTest::newRow("connect") << std::string("0") << 0 << std::string("/") << qint64(kNoAck) << std::string("");
        QTest::newRow("connect answer") << std::string(R"(0{"sid":"abc"})") << 0 << std::string("/") << qint64(kNoAck)
                                        << std::string(R"({"sid":"abc"})");
        QTest::newRow("disconnect") << std::string("1") << 1 << std::string("/") << qint64(kNoAck) << std::string("");
        // The key "b" stands before "a" on purpose: the payload is compared as dumped text, so a
        // decoder that sorted keys would fail here.
        QTest::newRow("event") << std::string(R"(2["name",1,{"b":2,"a":1}])") << 2 << std::string("/") << qint64(kNoAck)
                               << std::string(R"(["name",1,{"b":2,"a":1}])");
        // 212 is not one number: the 2 is the type and the remaining digits, 12, are the ack id.
        QTest::newRow("event asking ack") << std::string(R"(212["name","x"])") << 2 << std::string("/") << qint64(12)
                                          << std::string(R"(["name","x"])");
        QTest::newRow("unicode event name") << std::string("2[\"Norvik.sistem.cihaz.ba\xC4\x9F"
                                                           "land\xC4\xB1.toplamlar\",{\"desktop\":1}]")
                                            << 2 << std::string("/") << qint64(kNoAck)
                                            << std::string("[\"Norvik.sistem.cihaz.ba\xC4\x9F"
                                                           "land\xC4\xB1.toplamlar\",{\"desktop\":1}]");
        QTest::newRow("ack") << std::string(R"(37["reply",null])") << 3 << std::string("/") << qint64(7)
                             << std::string(R"(["reply",null])");
        // Id 0 must be told apart from no id at all. An ack may also carry an empty array, which
        // is refused for an event.
        QTest::newRow("ack empty") << std::string("30[]") << 3 << std::string("/") << qint64(0) << std::string("[]");
        QTest::newRow("connect error object")
            << std::string(R"(4{"message":"Not authorized"})") << 4 << std::string("/") << qint64(kNoAck)
            << std::string(R"({"message":"Not authorized"})");
        QTest::newRow("connect error text")
            << std::string(R"(4"nope")") << 4 << std::string("/") << qint64(kNoAck) << std::string(R"("nope")");
        // The comma ends the namespace. Without it the 5 could not be told from the namespace's
        // own characters.
        QTest::newRow("namespace with ack")
            << std::string(R"(2/admin,5["x"])") << 2 << std::string("/admin") << qint64(5) << std::string(R"(["x"])");
        // A namespace that runs to the end of the frame needs no closing comma.
        QTest::newRow("namespace alone") << std::string("0/admin") << 0 << std::string("/admin") << qint64(kNoAck)
                                         << std::string("");
        QTest::newRow("explicit main namespace")
            << std::string(R"(2/,["x"])") << 2 << std::string("/") << qint64(kNoAck) << std::string(R"(["x"])");
        // Here 5 is the type and 1, up to the dash, is the number of attachments. The packet
        // decodes without the attachment itself, and the placeholder object stays in the data as
        // it was sent.
        QTest::newRow("binary event") << std::string(R"(51-["x",{"_placeholder":true,"num":0}])") << 5
                                      << std::string("/") << qint64(kNoAck)
                                      << std::string(R"(["x",{"_placeholder":true,"num":0}])");
        // All parts at once: type 6, one attachment, namespace "/admin", ack id 3, then the
        // payload.
        QTest::newRow("binary ack") << std::string(R"(61-/admin,3[{"_placeholder":true,"num":0}])") << 6
                                    << std::string("/admin") << qint64(3)
                                    << std::string(R"([{"_placeholder":true,"num":0}])");
        // The leading 3 is the type, which leaves 9007199254740991, or 2^53 - 1, as the id. The
        // next integer up is in the table of refused frames.
        QTest::newRow("largest ack id") << std::string(R"(39007199254740991[])") << 3 << std::string("/")
                                        << qint64(9007199254740991LL) << std::string("[]");
    }

    void decodesSocketIoPackets()
    {
        QFETCH(std::string, frame);
        QFETCH(int, type);
        QFETCH(std::string, nsp);
        QFETCH(qint64, ackId);
        QFETCH(std::string, data);

        const auto decoded = decodePacket(frame);
        const auto *packet = std::get_if<Packet>(&decoded);
        // The message argument may be evaluated even when the check holds, and std::get would
        // throw on a variant holding a Packet, hence the conditional.
        QVERIFY2(packet, packet ? "" : std::get<DecodeError>(decoded).reason.c_str());
        QCOMPARE(static_cast<int>(packet->type), type);
        QCOMPARE(packet->nsp, nsp);
        QCOMPARE(packet->ackId.has_value(), ackId != kNoAck);
        // Rows without an id stop at the has_value check above, since an empty optional must not
        // be dereferenced.
        if (ackId != kNoAck)
            QCOMPARE(static_cast<qint64>(*packet->ackId), ackId);
        // A packet without payload holds a JSON null, which would dump as "null", so it is mapped
        // to the empty text the table uses.
        QCOMPARE(packet->data.is_null() ? std::string() : packet->data.dump(), data);

        // Encoding what was decoded gives a frame that decodes to the same packet (the
        // key order of objects included).
        const std::string again = encodePacket(*packet);
        // The two frames are not compared as text, because one packet can be spelled in several
        // ways: 2["x"] and 2/,["x"] both give namespace "/".
        const auto redecoded = decodePacket(again);
        const auto *packet2 = std::get_if<Packet>(&redecoded);
        QVERIFY(packet2);
        QCOMPARE(packet2->type, packet->type);
        QCOMPARE(packet2->nsp, packet->nsp);
        QCOMPARE(packet2->ackId, packet->ackId);
        QCOMPARE(packet2->attachments, packet->attachments);
        QCOMPARE(packet2->data.dump(), packet->data.dump());
    }

    // An event's arguments hold the values nlohmann's parser reads from the same text: the
    // same types, numbers, strings and key order, whichever parser read them.
    void argumentsAreTheValuesOfTheirText_data()
    {
        // Each row is a single JSON value. The test wraps it as the second element of an event's
        // array, after the name "x".
        QTest::addColumn<std::string>("argument");
        QTest::newRow("object keeps key order") << std::string(R"({"tv":1,"desktop":3,"a":{"z":0,"b":[]}})");
        // The expected value comes from parsing the same text, so this row asks for the same
        // treatment of the repeated key, whichever value that keeps.
        QTest::newRow("key given twice") << std::string(R"({"a":1,"b":2,"a":3})");
        QTest::newRow("empty containers") << std::string(R"([{},[],""])");
        QTest::newRow("nested") << std::string(R"([[1,[2,[3,{"x":[null]}]]],true,false])");
        QTest::newRow("escapes") << std::string("\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\\u0000\\u00e7\"");
        // The two halves must be joined into one code point, which takes four bytes in UTF-8.
        QTest::newRow("surrogate pair") << std::string(R"("\ud83d\ude00")");
        QTest::newRow("UTF-8 as is") << std::string("\"Norvik.sistem.cihaz.bağlandı 😀\"");
        // The last two numbers are the limits of a signed 64-bit integer.
        QTest::newRow("whole numbers") << std::string("[0,1,-1,9223372036854775807,-9223372036854775808]");
        // 2^63 and 2^64 - 1 no longer fit a signed integer but do fit an unsigned one, so the
        // number type has to change here.
        QTest::newRow("unsigned 64-bit") << std::string("[9223372036854775808,18446744073709551615]");
        // One step past each 64-bit limit, where nlohmann's parser falls back to floating point.
        QTest::newRow("beyond 64 bits") << std::string("[18446744073709551616,-9223372036854775809]");
        // Edge cases of double: the sign of -0.0, a whole value written with an exponent, the
        // smallest subnormal and the largest finite number.
        QTest::newRow("fractions") << std::string("[1.5,-0.0,1E2,1e-7,5e-324,1.7976931348623157e308]");
        QTest::newRow("spaces") << std::string(" \t\n{ \"a\" : [ 1 , 2 ] }\r\n");
        // Past the size whose parsing buffers are kept between packets.
        std::string large = "[";
        // The 20000 objects make a text of roughly 450 kB. The comma goes in front of every object
        // but the first.
        for (int i = 0; i < 20000; ++i)
            large += (i ? "," : "") + std::string(R"({"i":)") + std::to_string(i) + R"(,"s":"çok"})";
        QTest::newRow("large text") << large + "]";
    }

    void argumentsAreTheValuesOfTheirText()
    {
        QFETCH(std::string, argument);
        const std::string array = "[\"x\"," + argument + "]";
        const Json expected = Json::parse(array);
        const auto decoded = decodePacket("2" + array);
        const auto *packet = std::get_if<Packet>(&decoded);
        QVERIFY2(packet, packet ? "" : std::get<DecodeError>(decoded).reason.c_str());
        QCOMPARE(packet->data.dump(), expected.dump());
        QVERIFY(packet->data == expected);
        // The same kind of number, not only the same printed value.
        const std::function<bool(const Json &, const Json &)> sameTypes = [&](const Json &a, const Json &b) {
            // Equal sizes are a precondition of the loop below, which watches only the end of a
            // and would otherwise run past the end of b.
            if (a.type() != b.type() || a.size() != b.size())
                return false;
            // Scalars have no children to walk, and their values were already compared with ==
            // before this function is called.
            if (!a.is_structured())
                return true;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
                if (!sameTypes(*i, *j))
                    return false;
            return true;
        };
        QVERIFY(sameTypes(packet->data, expected));
    }

    void refusesMalformedPackets_data()
    {
        QTest::addColumn<std::string>("frame");
        QTest::newRow("empty") << std::string();
        QTest::newRow("unknown type") << std::string("7[\"x\"]");
        QTest::newRow("letter type") << std::string("x");
        QTest::newRow("event without payload") << std::string("2");
        // An event's array must start with a text name, so an empty array is refused although it
        // is valid JSON.
        QTest::newRow("event empty array") << std::string("2[]");
        QTest::newRow("event name not text") << std::string("2[1,2]");
        QTest::newRow("event object payload") << std::string("2{\"a\":1}");
        QTest::newRow("truncated JSON") << std::string("2[\"x\",");
        QTest::newRow("trailing garbage") << std::string("2[\"x\"]]");
        QTest::newRow("two JSON values") << std::string("2[\"x\"][\"y\"]");
        // The byte C3 opens a two-byte sequence, but 28 is not a continuation byte.
        QTest::newRow("invalid UTF-8 in name") << std::string("2[\"\xC3\x28\"]");
        QTest::newRow("connect with array") << std::string("0[1]");
        QTest::newRow("disconnect with payload") << std::string("1{}");
        QTest::newRow("ack without id") << std::string("3[\"x\"]");
        QTest::newRow("ack object payload") << std::string("31{}");
        QTest::newRow("ack without payload") << std::string("31");
        QTest::newRow("connect error without payload") << std::string("4");
        QTest::newRow("connect error number") << std::string("44");
        // 2^53, one above the largest accepted id.
        QTest::newRow("ack id too large") << std::string("39007199254740992[]");
        // 400 digits overflow any built-in integer, so the id must be refused rather than wrapped
        // to some smaller value.
        QTest::newRow("ack id absurdly long") << std::string("3" + std::string(400, '9') + "[]");
        QTest::newRow("binary without count") << std::string("5[\"x\"]");
        QTest::newRow("binary count without dash") << std::string("51[\"x\"]");
        QTest::newRow("binary count huge") << std::string("5999999-[\"x\"]");
        // At 100000 levels a parser that recursed without a limit could exhaust the stack, so the
        // depth has to be checked while reading.
        QTest::newRow("nested too deep") << std::string("2[\"x\"," + std::string(100000, '[') + std::string(100000, ']')
                                                        + "]");
        // One level past the limit, read by the fast parser: arrays, and objects around a value.
        QTest::newRow("arrays one too deep")
            << std::string("2[\"x\"," + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "]");
        std::string objects = "2[\"x\",";
        for (int i = 0; i < kMaxJsonDepth; ++i)
            objects += "{\"k\":";
        objects += "1" + std::string(kMaxJsonDepth, '}') + "]";
        QTest::newRow("objects one too deep") << objects;
        QTest::newRow("namespace only, then junk") << std::string("2/admin,junk");
    }

    void refusesMalformedPackets()
    {
        QFETCH(std::string, frame);
        const auto decoded = decodePacket(frame);
        // The failure message is cut to 60 characters because some rows are 200000 characters
        // long.
        QVERIFY2(std::holds_alternative<DecodeError>(decoded), frame.substr(0, 60).c_str());
        QVERIFY(!std::get<DecodeError>(decoded).reason.empty());
    }

    void nestingUpToTheLimitIsAccepted()
    {
        const int depth = kMaxJsonDepth - 1; // the outer array is one level
        const std::string frame = "2[\"x\"," + std::string(depth, '[') + std::string(depth, ']') + "]";
        QVERIFY(std::holds_alternative<Packet>(decodePacket(frame)));
        // Brackets inside strings do not count.
        const std::string quoted = "2[\"" + std::string(1000, '[') + "\"]";
        QVERIFY(std::holds_alternative<Packet>(decodePacket(quoted)));
    }

    // encodeMessageFrame puts the Engine.IO message type, 4, in front of what encodePacket would
    // write, so the expected texts are complete frames. A default namespace, an unset ack id and
    // null data add nothing, which is how a plain connect becomes just "40".
    void encodesClientPackets()
    {
        Packet connect;
        connect.type = PacketType::Connect;
        QCOMPARE(encodeMessageFrame(connect), std::string("40"));

        Packet event;
        event.type = PacketType::Event;
        event.ackId = 12;
        event.data =
            Json::array({"Norvik.sistem.io.cihaz.baglandi", Json::object(), Json::object({{"b", 1}, {"a", 2}})});
        // Read as 4 for message, 2 for event and 12 for the ack id. The empty object stays in its
        // place as {}, and "b" stays ahead of "a".
        QCOMPARE(encodeMessageFrame(event), std::string(R"(4212["Norvik.sistem.io.cihaz.baglandi",{},{"b":1,"a":2}])"));

        Packet ack;
        ack.type = PacketType::Ack;
        // Testing the id for zero instead of for presence would give 43["ok"], an ack without id,
        // which the decoder refuses.
        ack.ackId = 0;
        ack.data = Json::array({"ok"});
        QCOMPARE(encodeMessageFrame(ack), std::string(R"(430["ok"])"));

        Packet bye;
        bye.type = PacketType::Disconnect;
        QCOMPARE(encodeMessageFrame(bye), std::string("41"));

        // Text that is not UTF-8 is replaced rather than thrown.
        Packet bad;
        bad.type = PacketType::Event;
        // The byte FF never occurs in UTF-8, and nlohmann's dump throws on it by default. The
        // check asks only that the resulting frame decodes, not what the replacement is.
        bad.data = Json::array({std::string("x\xFF")});
        QVERIFY(std::holds_alternative<Packet>(decodePacket(encodePacket(bad))));
    }

    void decodesEngineFrames_data()
    {
        QTest::addColumn<std::string>("frame");
        QTest::addColumn<int>("type"); // -1: refused
        QTest::addColumn<std::string>("data");
        QTest::newRow("open") << std::string("0{}") << 0 << std::string("{}");
        QTest::newRow("close") << std::string("1") << 1 << std::string();
        QTest::newRow("ping") << std::string("2") << 2 << std::string();
        QTest::newRow("ping probe") << std::string("2probe") << 2 << std::string("probe");
        QTest::newRow("pong") << std::string("3") << 3 << std::string();
        // Only the first digit belongs to this layer. The rest, 2["x"], is a Socket.IO packet that
        // decodePacket would read next.
        QTest::newRow("message") << std::string("42[\"x\"]") << 4 << std::string("2[\"x\"]");
        QTest::newRow("upgrade") << std::string("5") << 5 << std::string();
        QTest::newRow("noop") << std::string("6") << 6 << std::string();
        QTest::newRow("empty") << std::string() << -1 << std::string();
        QTest::newRow("type 7") << std::string("7") << -1 << std::string();
        QTest::newRow("binary-looking") << std::string("b4aGVsbG8=") << -1 << std::string();
    }

    void decodesEngineFrames()
    {
        QFETCH(std::string, frame);
        QFETCH(int, type);
        QFETCH(std::string, data);
        const auto decoded = decodeEngine(frame);
        // Refused rows end here, as there is no packet to inspect.
        if (type < 0) {
            QVERIFY(std::holds_alternative<DecodeError>(decoded));
            return;
        }
        const auto *packet = std::get_if<EnginePacket>(&decoded);
        QVERIFY(packet);
        QCOMPARE(static_cast<int>(packet->type), type);
        QCOMPARE(std::string(packet->data), data);
        // Unlike the Socket.IO packets, these frames must come back character for character: the
        // type digit followed by the data.
        QCOMPARE(encodeEngine(packet->type, packet->data), frame);
    }

    void decodesOpenPacket_data()
    {
        QTest::addColumn<std::string>("data");
        QTest::addColumn<bool>("valid");
        QTest::newRow("server's open") << std::string(
            R"({"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})")
                                       << true;
        // Both maxPayload and upgrades are absent, and 1 is accepted for the two times, while 0 is
        // refused below.
        QTest::newRow("without maxPayload") << std::string(R"({"sid":"s1","pingInterval":1,"pingTimeout":1})") << true;
        QTest::newRow("no sid") << std::string(R"({"pingInterval":25000,"pingTimeout":20000})") << false;
        QTest::newRow("empty sid") << std::string(R"({"sid":"","pingInterval":25000,"pingTimeout":20000})") << false;
        // A number given as text is refused, not converted.
        QTest::newRow("interval as text")
            << std::string(R"({"sid":"s","pingInterval":"25000","pingTimeout":20000})") << false;
        QTest::newRow("zero timeout") << std::string(R"({"sid":"s","pingInterval":25000,"pingTimeout":0})") << false;
        QTest::newRow("negative interval")
            << std::string(R"({"sid":"s","pingInterval":-5,"pingTimeout":20000})") << false;
        // The value is a valid JSON integer, but as milliseconds it is far above 2147483647, the
        // most a 32-bit int can hold.
        QTest::newRow("interval overflowing a timer")
            << std::string(R"({"sid":"s","pingInterval":9007199254740991,"pingTimeout":20000})") << false;
        // The field may be left out, but it is still checked when present.
        QTest::newRow("negative maxPayload")
            << std::string(R"({"sid":"s","pingInterval":1,"pingTimeout":1,"maxPayload":-1})") << false;
        QTest::newRow("array") << std::string("[]") << false;
        QTest::newRow("not JSON") << std::string("{sid:1}") << false;
    }

    void decodesOpenPacket()
    {
        QFETCH(std::string, data);
        QFETCH(bool, valid);
        const auto decoded = decodeOpen(data);
        QCOMPARE(std::holds_alternative<OpenInfo>(decoded), valid);
        if (valid) {
            const auto &info = std::get<OpenInfo>(decoded);
            // The id is fixed here rather than taken from a column, so every row marked valid must
            // use "s1".
            QCOMPARE(info.sid, std::string("s1"));
            QVERIFY(info.pingInterval > 0 && info.pingTimeout > 0);
        }
    }

    // The reference defaults: 1000 ms doubling to 5000 ms, spread by +/- half.
    void reconnectDelays_data()
    {
        // The unit column stands for the random draw: 0.5 leaves the delay as it is, 0.0 takes off
        // half and values near 1 add almost half.
        QTest::addColumn<int>("attempt");
        QTest::addColumn<double>("unit");
        QTest::addColumn<int>("expected");
        QTest::newRow("first, undisturbed") << 0 << 0.5 << 1000;
        QTest::newRow("first, lowest") << 0 << 0.0 << 500;
        // 1000 * 1.499999 is 1499.999, and the fraction is dropped rather than rounded up to 1500.
        QTest::newRow("first, highest") << 0 << 0.999999 << 1499;
        QTest::newRow("second, undisturbed") << 1 << 0.5 << 2000;
        QTest::newRow("third, undisturbed") << 2 << 0.5 << 4000;
        QTest::newRow("third, highest is capped") << 2 << 0.999999 << 5000;
        QTest::newRow("fourth is capped") << 3 << 0.5 << 5000;
        // The spread comes before the cap: 1000 doubled three times is 8000, and half of that is
        // 4000. Capping first would give 2500.
        QTest::newRow("fourth, lowest") << 3 << 0.0 << 4000;
        QTest::newRow("hundredth stays capped") << 100 << 0.5 << 5000;
        // 2^100 seconds is far outside the range of int, so the limit must take effect before the
        // result is converted to one.
        QTest::newRow("hundredth, lowest") << 100 << 0.0 << 5000;
    }

    void reconnectDelays()
    {
        QFETCH(int, attempt);
        QFETCH(double, unit);
        QFETCH(int, expected);
        // The draw is passed in as an argument, which makes the delays exact and repeatable. The
        // fixed arguments are the first delay, the maximum and the share of the spread.
        QCOMPARE(reconnectDelayMs(attempt, 1000, 5000, 0.5, unit), expected);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstSocketioCodec)
#include "tst_socketio_codec.moc"
