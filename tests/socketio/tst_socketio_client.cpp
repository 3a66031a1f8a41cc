// Our Socket.IO client against the reference server (npm socket.io) over verified TLS.
#include "socketio_fixture.h"
#include "untrusted_certificate.h"
#include <socketio/socketio_client.h>
#include <tls/trusted_authority.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using norvik::Json;
using norvik::socketio::Client;
using norvik::socketio::ClientOptions;
using norvik::test::SocketIoFixture;

namespace {

// In milliseconds, and an upper limit only: the QTRY macros turn the event loop and return as soon
// as their condition holds, so a generous value costs time just in a failing run.
constexpr int kWait = 20000;

// Records what a client delivers to its listeners, in order.
struct Recorder
{
    // One list shared by the watched events, so a test can check the order between different
    // events and not only how often each came.
    QList<QPair<QString, Json>> seen;
    // The listener captures `this`, so a Recorder must not be copied or moved once it watches
    // something. The unsubscribe function that on() returns is dropped, which leaves the listener
    // in place.
    void watch(Client &client, const QString &event)
    {
        client.on(event, [this, event](const Json &args) { seen.append({event, args}); });
    }
    [[nodiscard]] int count(const QString &event) const
    {
        // count_if yields a signed type wider than int on common platforms; the cast gives the
        // QCOMPARE calls two sides of the same type.
        return static_cast<int>(
            std::count_if(seen.cbegin(), seen.cend(), [&](const auto &p) { return p.first == event; }));
    }
};

} // namespace

// Each test starts a fixture server of its own, builds a client for its address, attaches
// listeners and only then connects. Client and test share one thread, so nothing is delivered
// while a test runs straight through: deliveries happen inside the QTRY macros, qWait() and other
// calls that turn the event loop. Checks made right after a call therefore see what that call did
// by itself.
class TstSocketioClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<SocketIoFixture> server;

    // Needs a fixture that has been started, since the client's address comes from it. Automatic
    // connecting is off so that a test can attach its listeners and spies before the first event
    // can arrive; autoConnectConnectsOnItsOwn() switches it back on.
    ClientOptions optionsFor(const SocketIoFixture &fixture)
    {
        ClientOptions o;
        o.url = fixture.url();
        o.autoConnect = false;
        // Short delays keep the suite quick; the reference defaults are checked in the codec test.
        o.reconnectionDelayMs = 100;
        o.reconnectionDelayMaxMs = 400;
        return o;
    }

    // Replaces the fixture of the running test. On failure the fixture's own error text goes to
    // the test log and the result is false; callers wrap the call in QVERIFY, which ends the test
    // before it uses a server that is not there.
    bool startServer(SocketIoFixture::Options options = {})
    {
        server = std::make_unique<SocketIoFixture>();
        if (!server->start(0, options)) {
            qWarning() << "fixture:" << server->error();
            return false;
        }
        return true;
    }

private Q_SLOTS:
    // Runs once, before the first test. The fixture's certificate has to be trusted before a
    // client connects, and if this check fails Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(norvik::tls::installTrustedAuthority()); }
    // Runs after each test and each data row, also after a failed one. The clients are local
    // variables of the tests, so they are gone before their server is.
    void cleanup() { server.reset(); }

    void connectsWithHeadersAndServerSocketId()
    {
        QVERIFY(startServer());
        ClientOptions o = optionsFor(*server);
        o.extraHeaders = {{"uygulama", "Norvik Keral"}, {"cihaz_uuid", "0123456789abcdef01234567"}};
        Client client(o);
        Recorder rec;
        rec.watch(client, QStringLiteral("connect"));
        // Attached before connecting, so that the checks at the end can tell one change to true
        // from a flicker such as true, false, true.
        QSignalSpy changed(&client, &Client::connectedChanged);
        QVERIFY(!client.isConnected());
        QVERIFY(client.id().isEmpty());

        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        const auto connection = server->waitFor(SocketIoFixture::isType("connection"));
        QVERIFY(connection);
        // value() with an empty default turns a missing header into an ordinary comparison failure
        // instead of an exception. The header names are looked up in lower case, as Node reports
        // them.
        QCOMPARE((*connection)["headers"].value("uygulama", ""), std::string("Norvik Keral"));
        QCOMPARE((*connection)["headers"].value("cihaz_uuid", ""), std::string("0123456789abcdef01234567"));
        // The identifier is the Socket.IO sid of the CONNECT answer, the one the server knows.
        QCOMPARE(client.id().toStdString(), (*connection)["id"].get<std::string>());
        QCOMPARE(rec.count(QStringLiteral("connect")), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
    }

    void autoConnectConnectsOnItsOwn()
    {
        QVERIFY(startServer());
        ClientOptions o = optionsFor(*server);
        o.autoConnect = true;
        Client client(o);
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        // The server's report may come after the client knows it is connected.
        QVERIFY(server->waitFor(SocketIoFixture::isType("connection")));
        // Exactly one: connecting automatically must not open a second link beside the first.
        QCOMPARE(server->reportsOfType("connection").size(), 1);
    }

    void serverEventsReachListenersInOrderUntilUnsubscribed()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        // The letters outside ASCII make the event name pass through UTF-8 on its way to the
        // server and back; a wrong conversion on either side would leave the listeners uncalled.
        const QString totals = QStringLiteral("Norvik.sistem.cihaz.bağlandı.toplamlar");
        QStringList calls;
        Json firstArgs;
        client.on(totals, [&](const Json &args) {
            calls << QStringLiteral("first");
            // Listeners get the arguments as one JSON array without the event name, here [payload,
            // 7].
            firstArgs = args;
        });
        auto offSecond = client.on(totals, [&](const Json &) { calls << QStringLiteral("second"); });
        client.on(QStringLiteral("other"), [&](const Json &) { calls << QStringLiteral("other"); });
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);

        const Json payload = Json::parse(R"({"desktop":2,"mobile":1,"tv":0})");
        QVERIFY(
            server->command({{"cmd", "emit"}, {"event", totals.toStdString()}, {"args", Json::array({payload, 7})}}));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 2, kWait);
        QCOMPARE(calls, (QStringList{"first", "second"}));
        QCOMPARE_JSON(firstArgs, Json::array({payload, 7}));
        QCOMPARE(firstArgs[0].begin().key(), std::string("desktop")); // key order kept

        offSecond();
        offSecond(); // a second call is harmless
        calls.clear();
        QVERIFY(server->command({{"cmd", "emit"}, {"event", totals.toStdString()}, {"args", Json::array({payload})}}));
        // Marks the end of the wait. The link keeps order, so once "other" is delivered the totals
        // event before it has been handled completely. Had the second listener still been
        // attached, the list would begin with "first", "second" and the comparison would fail.
        QVERIFY(server->command({{"cmd", "emit"}, {"event", "other"}, {"args", Json::array()}}));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 2, kWait);
        QCOMPARE(calls, (QStringList{"first", "other"}));
    }

    // Changes the listener list in the middle of a delivery. In the first round "a" removes itself
    // and "b" and adds "late": "b" is skipped though it was registered when the event came in, and
    // "late" has to wait for the next event. The second round then meets the throwing listener,
    // "c" and "late".
    void listenersMayUnsubscribeWhileBeingCalled()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        QStringList calls;
        // Declared ahead of the listeners because the first one captures both by reference. They
        // are filled when on() returns, well before an event can call the listener, as connecting
        // starts later.
        Client::Unsubscribe offA;
        Client::Unsubscribe offB;
        // The body goes on using its captures after offA() has removed it, so the client has to
        // keep a running listener alive until it returns.
        offA = client.on(QStringLiteral("e"), [&](const Json &) {
            calls << QStringLiteral("a");
            offA();
            offB(); // removes a listener that has not run yet in this delivery
            client.on(QStringLiteral("e"), [&](const Json &) { calls << QStringLiteral("late"); });
        });
        offB = client.on(QStringLiteral("e"), [&](const Json &) { calls << QStringLiteral("b"); });
        // The exception must stop inside the client: if it got out of the delivery, "c" would not
        // run and the exception would travel into the event loop.
        client.on(QStringLiteral("e"), [&](const Json &) { throw std::runtime_error("a faulty listener"); });
        client.on(QStringLiteral("e"), [&](const Json &) { calls << QStringLiteral("c"); });
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);

        QVERIFY(server->command({{"cmd", "emit"}, {"event", "e"}, {"args", Json::array()}}));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 2, kWait);
        QCOMPARE(calls, (QStringList{"a", "c"})); // a throwing listener does not stop the others
        QVERIFY(server->command({{"cmd", "emit"}, {"event", "e"}, {"args", Json::array()}}));
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 4, kWait);
        QCOMPARE(calls, (QStringList{"a", "c", "c", "late"}));
        QVERIFY(client.isConnected());
    }

    void acknowledgementsBothWays()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        // The arguments are themselves an array, so the answer nests them: for [42] the server
        // receives ["cevap",[42]]. The second call of the responder must have no effect, as a
        // Socket.IO event is acknowledged once.
        client.onWithAck(QStringLiteral("soru"), [](const Json &args, const Client::AckResponder &ack) {
            ack(Json::array({"cevap", args}));
            ack(Json::array({"ignored second answer"}));
        });
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);

        // Client -> server: the callback receives every value of the server's answer.
        Json reply;
        bool answered = false;
        // The nested braces build an array holding one object, [{"a":1}]: the innermost pair is a
        // key and its value, the next pair the object around it.
        client.emitEvent(QStringLiteral("selam"), Json::array({{{"a", 1}}}), [&](const Json &args) {
            reply = args;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, kWait);
        QCOMPARE_JSON(reply, Json::parse(R"([{"alindi":"selam"},"ikinci"])"));
        // The entry for a callback must leave the client's table once it is answered; otherwise
        // the table would grow with each acknowledged emit.
        QCOMPARE(client.pendingAckCount(), 0);
        const auto event = server->waitFor(SocketIoFixture::isEvent("selam"));
        QVERIFY(event);
        // The server sees that an answer is wanted only because a callback was passed to
        // emitEvent().
        QCOMPARE_JSON((*event)["ack"], Json(true));
        QCOMPARE_JSON((*event)["args"], Json::parse(R"([{"a":1}])"));

        // Server -> client: our answer reaches the server's callback, once.
        QVERIFY(server->command({{"cmd", "emitWithAck"}, {"event", "soru"}, {"args", Json::array({42})}}));
        const auto ack = server->waitFor(SocketIoFixture::isType("ack"));
        QVERIFY(ack);
        QCOMPARE_JSON((*ack)["args"], Json::parse(R"(["cevap",[42]])"));
    }

    // Events faster than the listener takes them: every one arrives, whole and in order,
    // and the server's answer comes after the last.
    void aBurstArrivesWholeAndInOrder()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        constexpr int kEvents = 50000;
        const Json payload = Json::parse(R"([{"desktop":3,"machine":0,"mobile":2,"tablet":0,"tv":1}])");
        int count = 0;
        int wrong = 0;
        // Holds the number of events seen at the moment the answer arrived; -1 means no answer
        // yet. An answer that overtook even one event would fix it below kEvents, and the wait
        // further down would run out.
        int countAtAnswer = -1;
        client.on(QStringLiteral("Norvik.sistem.cihaz.bağlandı.toplamlar"), [&](const Json &args) {
            ++count;
            // Comparing the dumped text also catches a changed key order. Mismatches are counted
            // because a QCOMPARE in here would return from the lambda only and let the test run
            // on.
            if (args.dump() != payload.dump())
                ++wrong;
        });
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        Json answer;
        client.emitEvent(QStringLiteral("bench.burst"), Json::array({kEvents}), [&](const Json &args) {
            countAtAnswer = count;
            answer = args;
        });
        // Longer than kWait, since 50000 events have to be parsed and delivered first.
        QTRY_COMPARE_WITH_TIMEOUT(countAtAnswer, kEvents, 60000);
        // Checked again after the answer, so an event delivered twice or too late shows as well.
        QCOMPARE(count, kEvents);
        QCOMPARE(wrong, 0);
        QCOMPARE_JSON(answer, Json::array({kEvents}));
        QVERIFY(client.isConnected());
    }

    // Frames many times the socket's read buffer arrive whole, and the link goes on.
    void largeMessagesArriveWhole_data()
    {
        // The length of the text alone; the frame is a little longer, as it also carries the event
        // name and the JSON around it.
        QTest::addColumn<int>("bytes");
        QTest::newRow("64 KiB + 1") << 64 * 1024 + 1;
        QTest::newRow("1 MiB") << 1024 * 1024;
        QTest::newRow("8 MiB") << 8 * 1024 * 1024;
    }

    void largeMessagesArriveWhole()
    {
        QFETCH(int, bytes);
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        Recorder recorder;
        recorder.watch(client, QStringLiteral("buyuk"));
        recorder.watch(client, QStringLiteral("sonra"));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        std::string text(static_cast<std::size_t>(bytes), 'x');
        // Puts a different letter at each 997th place: index 0 gets 'a', 997 gets 'j' (997 % 26 is
        // 9), 1994 gets 's'. As 997 and 26 share no factor, the letters run through the whole
        // alphabet, so a lost or swapped piece changes the text even where its length stays the
        // same.
        for (std::size_t i = 0; i < text.size(); i += 997)
            text[i] = static_cast<char>('a' + i % 26); // not one repeated byte
        QVERIFY(server->command({{"cmd", "emit"}, {"event", "buyuk"}, {"args", Json::array({text, "son"})}}));
        // A small event behind the large one shows that the reader found the exact end of the
        // large frame and that the order was kept.
        QVERIFY(server->command({{"cmd", "emit"}, {"event", "sonra"}, {"args", Json::array({1})}}));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.seen.size(), 2, kWait);
        QCOMPARE(recorder.seen[0].first, QStringLiteral("buyuk"));
        // Compared with QVERIFY, so a failure does not print megabytes of text.
        QVERIFY(recorder.seen[0].second.dump() == Json::array({text, "son"}).dump());
        QCOMPARE(recorder.seen[1].first, QStringLiteral("sonra"));
        QVERIFY(client.isConnected());
    }

    void malformedFramesAreIgnored()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        Recorder rec;
        // These are the events a bad frame could set off wrongly: the client's own three, and
        // "ok", which several of the frames below try to deliver.
        for (const char *e : {"connect", "disconnect", "connect_error", "ok"})
            rec.watch(client, QString::fromLatin1(e));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        const QString id = client.id();

        // The first digit is the Engine.IO type (4 is a message), the second the Socket.IO type: 0
        // CONNECT, 2 EVENT, 3 ACK, 4 CONNECT_ERROR, 5 BINARY_EVENT. The valid closing packets, "1"
        // and "41", must stay out of this list, because they would rightly end the connection.
        Json frames = Json::array({
            "",                                                          // empty
            "9",                                                         // unknown Engine.IO type
            "4",                                                         // empty Socket.IO packet
            "42",                                                        // event without payload
            "42[",                                                       // truncated JSON
            "42{\"a\":1}",                                               // payload not an array
            "42[1,2]",                                                   // name not a text
            "43999[\"x\"]",                                              // ack nobody waits for
            "40{\"sid\":\"forged\"}",                                    // a second CONNECT answer
            "44{\"message\":\"late\"}",                                  // CONNECT_ERROR after connecting
            "42[\"connect\"]",                                           // a server event faking our own "connect"
            "42[\"disconnect\",\"x\"]",                                  // ... and "disconnect"
            "451-[\"ok\",{\"_placeholder\":true,\"num\":0}]",            // binary attachments are not used
            "42/admin,[\"ok\"]",                                         // another namespace
            "0{\"sid\":\"again\",\"pingInterval\":1,\"pingTimeout\":1}", // a second open packet
            "5",                                                         // upgrade
            "3",                                                         // stray pong
            "6",                                                         // noop
            "42[\"ok\"," + std::string(50000, '[') + std::string(50000, ']') + "]", // nested too deep
        });
        QVERIFY(server->command({{"cmd", "raw"}, {"frames", frames}}));
        // Sent behind the bad frames, so its arrival means that they have been dealt with. A
        // forged "ok" would satisfy the count too, which is why the argument "after" is compared
        // as well.
        QVERIFY(server->command({{"cmd", "emit"}, {"event", "ok"}, {"args", Json::array({"after"})}}));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count(QStringLiteral("ok")), 1, kWait);

        QCOMPARE_JSON(rec.seen.last().second, Json::array({"after"}));
        QCOMPARE(rec.count(QStringLiteral("connect")), 1);
        QCOMPARE(rec.count(QStringLiteral("disconnect")), 0);
        QCOMPARE(rec.count(QStringLiteral("connect_error")), 0);
        QVERIFY(client.isConnected());
        // Neither "forged" nor "again" may replace the identifier. Had the second open packet been
        // obeyed, its ping times of 1 ms would also have ended the link almost at once.
        QCOMPARE(client.id(), id);
        // The connection still works both ways.
        bool answered = false;
        client.emitEvent(QStringLiteral("still.there"), Json::array(), [&](const Json &) { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, kWait);
    }

    // A server restart: the client reconnects on its own, with one "connect" per
    // connection; emits made meanwhile wait and go out on the new connection; acks of the
    // dead connection are released without being called.
    void reconnectsAfterServerRestart()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        Recorder rec;
        rec.watch(client, QStringLiteral("connect"));
        rec.watch(client, QStringLiteral("disconnect"));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        const QString firstId = client.id();

        // An ack the server never gives; its callback must be released when the link dies.
        auto token = std::make_shared<int>(0);
        // Tells whether the callback has been destroyed. After token.reset() the copy captured by
        // the callback is the only owner, so the weak pointer expires exactly when the client lets
        // the callback go.
        std::weak_ptr<int> watch = token;
        bool calledAfterDeath = false;
        client.emitEvent(QStringLiteral("sessiz.bekle"), Json::array(),
                         [token, &calledAfterDeath](const Json &) { calledAfterDeath = true; });
        token.reset();
        // The event must have reached the server before it is stopped. Only then is the
        // acknowledgement pending on a live connection, and not part of an emit still on its way.
        QVERIFY(server->waitFor(SocketIoFixture::isEvent("sessiz.bekle")));
        QCOMPARE(client.pendingAckCount(), 1);

        server->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!client.isConnected(), kWait);
        QCOMPARE(rec.count(QStringLiteral("disconnect")), 1);
        QCOMPARE_JSON(rec.seen.last().second, Json::array({"transport close"}));
        QCOMPARE(client.pendingAckCount(), 0);
        QVERIFY(watch.expired());
        QVERIFY(!calledAfterDeath);

        bool bufferedAnswered = false;
        client.emitEvent(QStringLiteral("while.down"), Json::array({1}),
                         [&](const Json &) { bufferedAnswered = true; });
        // Nothing has turned the event loop since the link was seen down, so no reconnection can
        // have emptied the buffer yet.
        QCOMPARE(client.bufferedEmitCount(), 1);

        // Taken before the restart, so that it marks where the reports of the new server run
        // begin.
        const qsizetype before = server->reports().size();
        QVERIFY(server->restart());
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(bufferedAnswered, kWait);
        QCOMPARE(client.bufferedEmitCount(), 0);
        QVERIFY(server->waitFor(SocketIoFixture::isEvent("while.down"), kWait, before));
        QCOMPARE(rec.count(QStringLiteral("connect")), 2);
        QVERIFY(client.id() != firstId);
        QCOMPARE(client.reconnectAttempts(), 0); // reset by the successful connection
    }

    // In Engine.IO 4 the server sends the pings and the client gives up after interval plus
    // timeout without one, here 400 + 400 = 800 ms. The quiet 1200 ms is longer than that, so a
    // client that ignored pings, or did not restart its timer on them, would already fail there.
    void deadConnectionIsDetectedWhenPingsStop()
    {
        SocketIoFixture::Options options;
        options.pingInterval = 400;
        options.pingTimeout = 400;
        QVERIFY(startServer(options));
        Client client(optionsFor(*server));
        Recorder rec;
        rec.watch(client, QStringLiteral("connect"));
        rec.watch(client, QStringLiteral("disconnect"));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        // Pings keep a healthy connection up through several intervals.
        QTest::qWait(1200);
        QVERIFY(client.isConnected());

        QVERIFY(server->command({{"cmd", "stopPing"}}));
        // Traffic from us must not keep a dead link alive.
        for (int i = 0; i < 5; ++i) {
            client.emitEvent(QStringLiteral("chatter"), Json::array({i}));
            QTest::qWait(100);
        }
        QTRY_COMPARE_WITH_TIMEOUT(rec.count(QStringLiteral("disconnect")), 1, kWait);
        // Looks for the first "disconnect" instead of taking the last entry: with a reconnection
        // delay of about 100 ms, a new "connect" may already stand behind it.
        const auto disconnect = std::find_if(rec.seen.cbegin(), rec.seen.cend(),
                                             [](const auto &p) { return p.first == QLatin1String("disconnect"); });
        QCOMPARE_JSON(disconnect->second, Json::array({"ping timeout"}));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count(QStringLiteral("connect")), 2, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(server->reportsOfType("connection").size(), 2, kWait);
    }

    // When the server itself ends the Socket.IO connection, the client stays down until it is told
    // to connect. The reason text is what separates this case from "transport close" and "ping
    // timeout", after which it reconnects on its own.
    void serverDisconnectIsNotRetried()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        Recorder rec;
        rec.watch(client, QStringLiteral("disconnect"));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);

        QVERIFY(server->command({{"cmd", "disconnect"}}));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count(QStringLiteral("disconnect")), 1, kWait);
        QCOMPARE_JSON(rec.seen.last().second, Json::array({"io server disconnect"}));
        QVERIFY(!client.isConnected());
        QCOMPARE(client.reconnectAttempts(), 0); // no attempt planned

        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        QCOMPARE(server->reportsOfType("connection").size(), 2);
    }

    // Log-out and log-in: disconnectFromServer() and connectToServer() in a row give a fresh connection.
    void disconnectThenConnect()
    {
        QVERIFY(startServer());
        Client client(optionsFor(*server));
        Recorder rec;
        rec.watch(client, QStringLiteral("connect"));
        rec.watch(client, QStringLiteral("disconnect"));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        const QString firstId = client.id();

        // Works at once: the state, the empty identifier and the "disconnect" event are checked
        // without the event loop turning in between. A caller may therefore connect again on the
        // next line.
        client.disconnectFromServer();
        QVERIFY(!client.isConnected());
        QVERIFY(client.id().isEmpty());
        QCOMPARE(rec.count(QStringLiteral("disconnect")), 1);
        QCOMPARE_JSON(rec.seen.last().second, Json::array({"io client disconnect"}));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        QVERIFY(client.id() != firstId);
        QCOMPARE(rec.count(QStringLiteral("connect")), 2);

        // The server saw our polite DISCONNECT for the first socket.
        const auto gone = server->waitFor([&](const Json &r) {
            // Matched by the first identifier, so a report about the second connection cannot
            // stand in for it.
            return r.value("type", "") == "disconnect" && r.value("id", "") == firstId.toStdString();
        });
        QVERIFY(gone);
        // The server gives this reason when it receives a DISCONNECT packet; a link that was
        // merely cut would be reported with another one.
        QCOMPARE_JSON((*gone)["reason"], Json("client namespace disconnect"));

        // After disconnectFromServer() no attempt is planned.
        client.disconnectFromServer();
        QCOMPARE(client.reconnectAttempts(), 0);
    }

    // Emits made while disconnected wait in a bounded buffer; the oldest give way.
    void bufferedEmitsAreBounded()
    {
        QVERIFY(startServer());
        ClientOptions o = optionsFor(*server);
        o.maxBufferedEmits = 10;
        Client client(o);
        for (int i = 0; i < 15; ++i)
            client.emitEvent(QStringLiteral("sira"), Json::array({i}));
        // 15 emits against a limit of 10: from the eleventh on, each new one pushes out the
        // oldest, so 0 to 4 are lost and 5 to 14 remain.
        QCOMPARE(client.bufferedEmitCount(), 10);

        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(server->reportsOfType("event").size(), 10, kWait);
        QList<int> order;
        for (const Json &e : server->reportsOfType("event"))
            order << e["args"][0].get<int>();
        QCOMPARE(order, (QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    }

    // A server may emit while it accepts the connection, before its CONNECT answer (here
    // from its connection middleware). Those events are held and delivered in order once
    // the connection is accepted, before "connect"; at most maxHeldEvents, the newest.
    void eventsBeforeTheConnectAnswerAreDeliveredInOrder_data()
    {
        // Six events come early: the numbers 1 to 5 and then the question "erken.soru". With a
        // limit of 3 the newest three stay, which are 4, 5 and the question, so only two numbers
        // are expected in the second row.
        QTest::addColumn<int>("maxHeld");
        QTest::addColumn<QList<int>>("delivered");
        QTest::newRow("all held") << 100 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("bounded: the oldest go") << 3 << QList<int>{4, 5};
    }
    void eventsBeforeTheConnectAnswerAreDeliveredInOrder()
    {
        QFETCH(int, maxHeld);
        QFETCH(QList<int>, delivered);
        QVERIFY(startServer());
        ClientOptions o = optionsFor(*server);
        // Asks the fixture for five numbered events ahead of its CONNECT answer.
        o.extraHeaders = {{"x-fixture-early", "5"}};
        o.maxHeldEvents = maxHeld;
        Client client(o);
        QStringList order;
        QList<int> early;
        client.on(QStringLiteral("erken"), [&](const Json &args) {
            // Inside a lambda a failed QVERIFY returns from the lambda alone; the failure is still
            // recorded, and the number is then missing from `early`.
            QVERIFY(client.isConnected()); // delivered once accepted, not before
            early << args[0].get<int>();
            order << QStringLiteral("erken");
        });
        client.onWithAck(QStringLiteral("erken.soru"), [&](const Json &args, const Client::AckResponder &ack) {
            order << QStringLiteral("erken.soru");
            ack(Json::array({"cevap", args[0]}));
        });
        client.on(QStringLiteral("connect"), [&](const Json &) { order << QStringLiteral("connect"); });
        client.connectToServer();
        // "connect" is the last thing expected, so waiting for it means that the held events have
        // been delivered.
        QTRY_VERIFY_WITH_TIMEOUT(order.contains(QStringLiteral("connect")), kWait);
        QCOMPARE(early, delivered);
        QCOMPARE(order.last(), QStringLiteral("connect"));
        QCOMPARE(order.at(order.size() - 2), QStringLiteral("erken.soru"));
        QCOMPARE(client.heldEventCount(), 0);
        // An early event's acknowledgement reaches the server over the accepted connection.
        const auto ack = server->waitFor(
            [](const Json &r) { return r.value("type", "") == "ack" && r.value("tag", "") == "erken"; });
        QVERIFY(ack);
        QCOMPARE_JSON((*ack)["args"], Json::parse(R"(["cevap","soru"])"));
    }

    // What the server sends reaches the log escaped and cut: it can neither write a line
    // of its own into the log nor flood it.
    void serverTextIsLoggedEscapedAndCut_data()
    {
        // A row fills either `refusal` or `frame`; an empty refusal tells the test to connect
        // normally and send the raw frame.
        QTest::addColumn<QByteArray>("refusal"); // the CONNECT_ERROR message, URI-encoded
        QTest::addColumn<QString>("frame");      // or a raw frame on an accepted connection
        QTest::addColumn<QString>("expected");   // in the log line, escaped
        const QString flood(5000, QLatin1Char('x'));
        QTest::newRow("CONNECT_ERROR message") << QByteArray("Refused%0A[warning] sahte%20satir%1B%5B31m") << QString()
                                               << QStringLiteral("Refused\\n[warning] sahte satir\\x1b[31m");
        QTest::newRow("long CONNECT_ERROR message")
            << ("a" + flood.toLatin1()) << QString() << QStringLiteral("more characters");
        QTest::newRow("namespace") << QByteArray() << QStringLiteral("42/kotu\u2028ad\r,[\"x\"]")
                                   << QStringLiteral("/kotu\\u2028ad\\r");
        // "42" is an event and the "1" after it an acknowledgement number. The doubled backslash
        // leaves a JSON escape in the frame, so the line break appears in the event name only
        // after parsing, and the log has to escape it again.
        QTest::newRow("event name") << QByteArray() << (QStringLiteral("421[\"hic\\n") + flood + QStringLiteral("\"]"))
                                    << QStringLiteral("hic\\nxxx");
    }
    void serverTextIsLoggedEscapedAndCut()
    {
        QFETCH(QByteArray, refusal);
        QFETCH(QString, frame);
        QFETCH(QString, expected);
        QVERIFY(startServer());
        // A Qt message handler is a plain function pointer, so the lambda can capture nothing and
        // needs a static list. It outlives a data row and must be emptied for each.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (qstrcmp(context.category, "norvik.socket") == 0)
                    lines << message;
            });
        // Puts the old handler back also when a failed check leaves the test early. The client is
        // created later and so destroyed sooner, which means that its last messages still pass
        // through the test's handler.
        auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        ClientOptions o = optionsFor(*server);
        // One refused attempt is enough here; retries would only add more lines.
        o.reconnection = false;
        if (!refusal.isEmpty())
            o.extraHeaders = {{"x-fixture-refuse", refusal}};
        Client client(o);
        client.connectToServer();
        // A refused client does not get connected, so only the rows with a frame can wait for the
        // connection.
        if (refusal.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), kWait);
            QVERIFY(server->command({{"cmd", "raw"}, {"frames", Json::array({frame.toStdString()})}}));
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(expected); }), kWait);
        // Goes through the collected lines of the client, not just the expected one, since server
        // text could slip unescaped into another message.
        for (const QString &line : std::as_const(lines)) {
            QVERIFY2(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r'))
                         && !line.contains(QChar(0x1B)) && !line.contains(QChar(0x2028)),
                     qPrintable(line));
            // Far below the 5000 characters of the flood, with room for the client's own words
            // around the shortened text.
            QVERIFY2(line.size() < 400, qPrintable(line.left(400)));
        }
        client.disconnectFromServer();
    }

    // A server that refuses the connection (CONNECT_ERROR): reported, never connected,
    // tried again later.
    void refusedConnectionIsReportedAndRetried()
    {
        QVERIFY(startServer());
        ClientOptions o = optionsFor(*server);
        o.extraHeaders = {{"x-fixture-refuse", "1"}};
        Client client(o);
        Recorder rec;
        rec.watch(client, QStringLiteral("connect"));
        rec.watch(client, QStringLiteral("connect_error"));
        client.connectToServer();
        // At least two, because one refusal would not show a retry; an exact count could be
        // overtaken while the client keeps trying.
        QTRY_VERIFY_WITH_TIMEOUT(rec.count(QStringLiteral("connect_error")) >= 2, kWait);
        QCOMPARE_JSON(rec.seen.first().second, Json::parse(R"([{"message":"Not authorized"}])"));
        QCOMPARE(rec.count(QStringLiteral("connect")), 0);
        QVERIFY(!client.isConnected());
        QVERIFY(client.id().isEmpty());
        client.disconnectFromServer();
    }

    // TLS is verified: a server whose certificate no trusted authority signed is refused.
    void untrustedCertificateIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The helper returns an error text, empty on success, so a failure shows its cause in the
        // test log.
        const QString written = writeUntrustedCertificate(dir.path());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        SocketIoFixture::Options options;
        options.certDir = dir.path();
        QVERIFY(startServer(options));

        Client client(optionsFor(*server));
        Recorder rec;
        rec.watch(client, QStringLiteral("connect"));
        rec.watch(client, QStringLiteral("connect_error"));
        client.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(rec.count(QStringLiteral("connect_error")) >= 2, kWait); // and it keeps trying
        QCOMPARE(rec.count(QStringLiteral("connect")), 0);
        QVERIFY(!client.isConnected());
        // The refusal happens in the TLS handshake, before a Socket.IO connection can exist, so
        // the server must have none to report.
        QCOMPARE(server->reportsOfType("connection").size(), 0);
        client.disconnectFromServer();
    }
};

// Runs the tests under a QCoreApplication: the sockets and timers need its event loop, but no
// display is required.
QTEST_GUILESS_MAIN(TstSocketioClient)
#include "tst_socketio_client.moc"
