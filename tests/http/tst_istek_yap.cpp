// The request call against the HTTPS fixture: the event sequences and error items of
// its edge cases, the envelope rule, failure-status bodies, transport failures, "fsid".
#include "http_test_support.h"
#include "socketio_fixture.h"
#include <core/request/istek_yap.h>

#include <QRegularExpression>

using FJson = nlohmann::json; // what the fixture records
using OJson = norvik::Json;   // what the client sends
using norvik::NorvikError;
using norvik::NorvikErrors;
using norvik::istek::istek_yap;
using norvik::istek::IstekStream;
using norvik::istek::IstekSubscription;
using norvik::istek::NorvikRequestResponse;
using norvik::istek::NorvikRequestType;

namespace {

// The client is set up with this prefix and adds it to the bare name given to istek_yap. The
// fixture knows only full paths, so every script() call here has to put the prefix in front
// itself.
const QString kPrefix = QStringLiteral("/api/v1/keral.");

// What a listener saw: data events by stage, then "ERROR" or nothing, then "DONE".
template<typename T>
struct Seen
{
    QStringList events;
    // Filled only by a RESPONDED event, so it stays empty when the call fails. Tests check
    // has_value() before they read it.
    std::optional<T> result;
    QStringList errors; // "baslik|mesaj"
    bool done = false;
};

// A value outside the four stages gives a null string. It joins as an empty word, which leaves a
// doubled or leading space in the event text, so neither pattern below matches it.
QString stageName(NorvikRequestType t)
{
    switch (t) {
    case NorvikRequestType::IDLE: return QStringLiteral("IDLE");
    case NorvikRequestType::REQUESTING: return QStringLiteral("REQUESTING");
    case NorvikRequestType::RESPONSING: return QStringLiteral("RESPONSING");
    case NorvikRequestType::RESPONDED: return QStringLiteral("RESPONDED");
    }
    return {};
}

// Starts the call and records what it delivers. The three callbacks share ownership of the record
// with the caller, so it outlives a test that returns early on a failed check. The subscription
// returned by listen() is dropped here, and the tests rely on events still arriving after that.
template<typename T = OJson>
std::shared_ptr<Seen<T>> listenTo(IstekStream<T> stream)
{
    auto seen = std::make_shared<Seen<T>>();
    stream.listen(
        [seen](const NorvikRequestResponse<T> &r) {
            seen->events << stageName(r.type);
            if (r.type == NorvikRequestType::RESPONDED)
                seen->result = r.result;
        },
        [seen](const NorvikErrors &e) {
            seen->events << QStringLiteral("ERROR");
            for (const NorvikError &item : e.errors)
                seen->errors << http_test::text(item.baslik) + u'|' + http_test::text(item.mesaj);
        },
        [seen] {
            seen->events << QStringLiteral("DONE");
            seen->done = true;
        });
    return seen;
}

template<typename T>
bool waitDone(const std::shared_ptr<Seen<T>> &seen)
{
    // Runs the event loop while it waits, which the callbacks need in order to be called. It
    // returns false after 20 seconds without "DONE", so callers must check it before they read the
    // record.
    return QTest::qWaitFor([&] { return seen->done; }, 20000);
}

// IDLE, REQUESTING, more REQUESTING then RESPONSING, then one outcome, then the end.
const QRegularExpression kResponded(QStringLiteral("^IDLE REQUESTING( REQUESTING)*( RESPONSING)* RESPONDED DONE$"));
// RESPONSING is allowed before ERROR because a reply with a failure status also has a body that
// arrives. The anchors make the outcome single: "IDLE REQUESTING RESPONSING ERROR DONE" matches,
// but a sequence with both RESPONDED and ERROR, or with anything after DONE, does not.
const QRegularExpression kFailed(QStringLiteral("^IDLE REQUESTING( REQUESTING)*( RESPONSING)* ERROR DONE$"));

} // namespace

class TstIstekYap : public QObject
{
    Q_OBJECT

    HttpsFixture m_server;
    // The directory is deleted together with the test object, so it exists for the whole run of
    // the client that was set up with it.
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // start() reports failure as a text; an empty one means that the server runs. A failed
        // check here keeps Qt Test from running the test functions at all.
        const QString error = m_server.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(http_test::setUpClient(m_server.url(), kPrefix, m_home));
        // A call needs some socket to be set, or it ends in an error before anything is sent. An
        // idle one is enough, and it makes the "fsid" header "null".
        norvik::NorvikCoreService::setSocket(http_test::idleSocket());
    }
    // Qt Test calls this before every test function and every data row, so scripts and recorded
    // requests do not carry over. The checks on the number of received requests depend on it.
    void init() { m_server.reset(); }

    void sendsToThePrefixedNameWithTheHeaders()
    {
        auto seen = listenTo(istek_yap(QStringLiteral("Norvik.sistem.giris.yap")));
        QVERIFY(waitDone(seen));
        QVERIFY2(kResponded.match(seen->events.join(u' ')).hasMatch(), qPrintable(seen->events.join(u' ')));
        // Requests pile up within one test, so the newest one is at the back. This is read only
        // after the event check has shown that a reply came, which means that there is at least
        // one entry.
        FJson got = m_server.received().back();
        QCOMPARE(QString::fromStdString(got["path"]), QStringLiteral("/api/v1/keral.Norvik.sistem.giris.yap"));
        QCOMPARE(QString::fromStdString(got["headers"]["accept"]), QStringLiteral("application/json"));
        QCOMPARE(QByteArray::fromStdString(got["headers"]["zunoak"]), norvik::SharedHttpClient::kZunoAk);
        // The socket exists but is not connected.
        QCOMPARE(QString::fromStdString(got["headers"]["fsid"]), QStringLiteral("null"));
        // No parameters: the empty JSON object.
        QCOMPARE(QString::fromStdString(got["headers"]["content-type"]), QStringLiteral("application/json"));
        QCOMPARE(QString::fromStdString(got["body"]), QStringLiteral("{}"));

        // A log-in shaped form: "req_body" with the keys in their order.
        norvik::NorvikFormData form;
        form.reqBody = OJson{{"kullaniciAdi", "ayse"}, {"parola", "gizli"}};
        seen = listenTo(istek_yap(QStringLiteral("Norvik.sistem.giris.yap"), form));
        QVERIFY(waitDone(seen));
        got = m_server.received().back();
        // A form that has only reqBody set gives exactly one part, and the JSON travels as the
        // text of that part.
        QCOMPARE(got["parts"].size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(got["parts"][0]["name"]), QStringLiteral("req_body"));
        QCOMPARE(QString::fromStdString(got["parts"][0]["data"]),
                 QStringLiteral("{\"kullaniciAdi\":\"ayse\",\"parola\":\"gizli\"}"));
    }

    void judgesReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");   // the fixture's scripted reply
        QTest::addColumn<bool>("responded");     // RESPONDED, else one error event
        QTest::addColumn<QStringList>("errors"); // "baslik|mesaj"; "~text" matches a description
        const QString none = QStringLiteral("<none>");
        // Without "durum" there is nothing to judge, and the whole body is the result, not just
        // what is under "sonuc".
        QTest::newRow("success") << QByteArray(R"({"body": {"sonuc": {"_id": "42", "isim": "Ayşe"}}})") << true
                                 << QStringList();
        // An entry of "hatalar" that is not an object yields no item: the 7 is left out, so two
        // entries give one error.
        QTest::newRow("envelope error, number skipped") << QByteArray(
            R"({"body": {"durum": {"hata": true, "hatalar": [{"baslik": "Giriş", "mesaj": "Parola yanlış"}, 7]}}})")
                                                        << false << QStringList{QStringLiteral("Giriş|Parola yanlış")};
        QTest::newRow("envelope error without texts")
            << QByteArray(R"({"body": {"durum": {"hata": true, "hatalar": [{}, {"mesaj": 3}]}}})") << false
            << QStringList{none + u'|' + none, none + QStringLiteral("|3")};
        // Entries in "hatalar" alone do not make a reply an error; "hata" has to be true as well.
        QTest::newRow("hata false") << QByteArray(
            R"({"body": {"durum": {"hata": false, "hatalar": [{"baslik": "x"}]}}})")
                                    << true << QStringList();
        QTest::newRow("hatalar missing") << QByteArray(R"({"body": {"durum": {"hata": true}}})") << true
                                         << QStringList();
        // The list must be a real JSON array. An object in its place leaves the reply a success,
        // just as a missing list does.
        QTest::newRow("hatalar not a list")
            << QByteArray(R"({"body": {"durum": {"hata": true, "hatalar": {"baslik": "x"}}}})") << true
            << QStringList();
        // Only the boolean true counts. The text "true" is not converted, so this reply is a
        // success.
        QTest::newRow("hata is the text true")
            << QByteArray(R"({"body": {"durum": {"hata": "true", "hatalar": []}}})") << true << QStringList();
        QTest::newRow("a list is a success") << QByteArray(R"({"body": [1, 2]})") << true << QStringList();
        QTest::newRow("failure status, envelope body: its own top-level texts")
            << QByteArray(
                   R"({"status": 400, "body": {"durum": {"hata": true, "hatalar": [{"baslik": "A", "mesaj": "B"}]}}})")
            << false << QStringList{none + u'|' + none};
        QTest::newRow("failure status, object body")
            << QByteArray(R"({"status": 401, "body": {"baslik": "Yetki", "mesaj": "Oturum yok"}})") << false
            << QStringList{QStringLiteral("Yetki|Oturum yok")};
        // Each object in the list becomes one item and other entries are skipped: three entries
        // with "x" in the middle give two errors.
        QTest::newRow("failure status, list body")
            << QByteArray(R"({"status": 422, "body": [{"baslik": "A", "mesaj": "B"}, "x", {"mesaj": "C"}]})") << false
            << QStringList{QStringLiteral("A|B"), none + QStringLiteral("|C")};
        QTest::newRow("failure status, text body")
            << QByteArray(R"({"status": 502, "body": "Bad gateway", "headers": {"content-type": "text/plain"}})")
            << false << QStringList{QStringLiteral("~status 502")};
        // No status is scripted, so the reply counts as successful, but a body that cannot be
        // parsed still ends in an error event.
        QTest::newRow("success status, not JSON")
            << QByteArray(R"({"body": "<html>"})") << false << QStringList{QStringLiteral("~not JSON")};
        // The access manager sends again (up to three times) when a connection closes
        // without a reply; drop every try.
        QTest::newRow("connection dropped") << QByteArray(
            R"([{"destroy": true}, {"destroy": true}, {"destroy": true}, {"destroy": true}, {"destroy": true}, {"destroy": true}, {"destroy": true}, {"destroy": true}])")
                                            << false << QStringList{QStringLiteral("~closed")};
    }
    void judgesReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, responded);
        QFETCH(QStringList, errors);
        const FJson scripted = FJson::parse(reply.toStdString());
        // script() takes a list of replies. Most rows hold a single object, which is wrapped here;
        // the row with the dropped connections is already a list and is passed as it is.
        m_server.script(kPrefix + QStringLiteral("Norvik.x"),
                        scripted.is_array() ? scripted : FJson::array({scripted}));

        auto seen = listenTo(istek_yap(QStringLiteral("Norvik.x")));
        QVERIFY(waitDone(seen));
        const QString events = seen->events.join(u' ');
        QVERIFY2((responded ? kResponded : kFailed).match(events).hasMatch(), qPrintable(events));
        if (responded) {
            QVERIFY(seen->result.has_value());
            // Both sides are compared as text, so the complete body has to come back. In the "hata
            // false" row, for example, the result still contains its "durum".
            QCOMPARE(QString::fromStdString(seen->result->dump()),
                     QString::fromStdString(OJson(scripted["body"]).dump()));
            return;
        }
        // This check returns on a mismatch, which keeps the index into seen->errors in the loop
        // below within range.
        QCOMPARE(seen->errors.size(), errors.size());
        for (qsizetype i = 0; i < errors.size(); ++i) {
            // For a "~" row the title must be missing and the message need only contain the rest:
            // "~status 502" accepts any description with "status 502" in it.
            if (errors[i].startsWith(u'~')) {
                QVERIFY2(seen->errors[i].startsWith(QStringLiteral("<none>|")), qPrintable(seen->errors[i]));
                QVERIFY2(seen->errors[i].contains(errors[i].mid(1)), qPrintable(seen->errors[i]));
            } else {
                QCOMPARE(seen->errors[i], errors[i]);
            }
        }
    }

    void reportsProgressWhileTheReplyArrives()
    {
        // Five pieces, "[0", ",0", ",0", ",0" and "]", join to [0,0,0,0]. The 100 ms delays spread
        // the body over time so that progress can be reported before it is complete.
        FJson chunks = FJson::array();
        for (int i = 0; i < 4; ++i)
            chunks.push_back({{"data", i == 0 ? "[0" : ",0"}, {"delayMs", 100}});
        chunks.push_back({{"data", "]"}, {"delayMs", 100}});
        m_server.script(kPrefix + QStringLiteral("Norvik.yavas"), FJson::array({{{"chunks", chunks}}}));
        auto seen = listenTo(istek_yap(QStringLiteral("Norvik.yavas")));
        QVERIFY(waitDone(seen));
        QVERIFY2(kResponded.match(seen->events.join(u' ')).hasMatch(), qPrintable(seen->events.join(u' ')));
        // Only a lower limit is checked, since pieces may be read together and the number of
        // progress events is not fixed.
        QVERIFY2(seen->events.count(QStringLiteral("RESPONSING")) >= 2, qPrintable(seen->events.join(u' ')));
    }

    void aResultOfTheWrongTypeIsAnError()
    {
        // Two replies for the same path, used in order: the first call gets the object
        // {"sonuc":1}, which is no list of integers, and the second gets [3,4].
        m_server.script(kPrefix + QStringLiteral("Norvik.liste"),
                        FJson::array({{{"body", {{"sonuc", 1}}}}, {{"body", FJson::array({3, 4})}}}));
        // The transfer itself succeeds here. Only the conversion to the requested type fails, and
        // that too arrives as an error event followed by DONE, not as an exception.
        auto wrong = listenTo(istek_yap<std::vector<int>>(QStringLiteral("Norvik.liste")));
        QVERIFY(waitDone(wrong));
        QVERIFY2(kFailed.match(wrong->events.join(u' ')).hasMatch(), qPrintable(wrong->events.join(u' ')));
        QCOMPARE(wrong->errors.size(), 1);
        QVERIFY(wrong->errors[0].contains(QStringLiteral("expected type")));

        auto right = listenTo(istek_yap<std::vector<int>>(QStringLiteral("Norvik.liste")));
        QVERIFY(waitDone(right));
        QVERIFY(right->result.has_value());
        QCOMPARE(*right->result, (std::vector<int>{3, 4}));
    }

    void startsOnListenAndTakesOneListener()
    {
        auto stream = istek_yap(QStringLiteral("Norvik.bekle"));
        // Runs the event loop long enough for a request sent too early to reach the fixture.
        QTest::qWait(150);
        QVERIFY(m_server.received().empty()); // nothing before a listener

        auto seen = listenTo(stream);
        QVERIFY(seen->events.isEmpty()); // the held IDLE arrives on a later turn
        // listenTo took a copy of the stream, yet the original refuses a listener too: copies
        // share the one place for a listener.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, stream.listen([](const NorvikRequestResponse<OJson> &) {}));
        QVERIFY(waitDone(seen));
        QCOMPARE(m_server.received().size(), std::size_t(1));
    }

    void aCancelledSubscriptionDropsEventsButNotTheRequest()
    {
        m_server.script(kPrefix + QStringLiteral("Norvik.yavas"), FJson::array({{{"delayMs", 300}}}));
        QStringList events;
        IstekSubscription sub = istek_yap(QStringLiteral("Norvik.yavas"))
                                    .listen([&](const NorvikRequestResponse<OJson> &r) { events << stageName(r.type); },
                                            [&](const NorvikErrors &) { events << QStringLiteral("ERROR"); },
                                            [&] { events << QStringLiteral("DONE"); });
        // Cancelling must come after the request has gone out, so wait until the fixture has it.
        // The scripted 300 ms delay leaves time to cancel before the reply.
        QTRY_VERIFY(m_server.received().size() == 1);
        QVERIFY(sub.isActive());
        sub.cancel();
        QVERIFY(!sub.isActive());
        const QStringList before = events;
        // Twice the scripted delay, so the reply would have been delivered by now if the
        // subscription were still active.
        QTest::qWait(600);
        QCOMPARE(events, before);
        QVERIFY(!events.contains(QStringLiteral("RESPONDED")) && !events.contains(QStringLiteral("DONE")));
    }

    void withoutASocketNothingIsSent()
    {
        norvik::NorvikCoreService::setSocket(nullptr);
        // Runs on every way out, also when a check returns early. Otherwise the tests that follow
        // would have no socket and fail as well.
        auto restore = qScopeGuard([] { norvik::NorvikCoreService::setSocket(http_test::idleSocket()); });
        auto seen = listenTo(istek_yap(QStringLiteral("Norvik.sistem.giris.yap")));
        QVERIFY(waitDone(seen));
        // The start events are the same as for a real call, so a listener does not need a separate
        // path for this failure.
        QCOMPARE(seen->events.join(u' '), QStringLiteral("IDLE REQUESTING ERROR DONE"));
        QCOMPARE(seen->errors.size(), 1);
        QVERIFY(seen->errors[0].contains(QStringLiteral("socket")));
        QTest::qWait(100);
        QVERIFY(m_server.received().empty());
    }

    // "fsid" carries the identifier a real Socket.IO server gave the socket, and "null"
    // again once the socket is disconnected.
    void fsidIsTheSocketsIdentifier()
    {
        // Declared before the guard below, so it is destroyed after it: the socket is told to
        // disconnect while its server still exists.
        norvik::test::SocketIoFixture io;
        QVERIFY2(io.start(), qPrintable(io.error()));
        norvik::socketio::ClientOptions options;
        options.url = io.url();
        auto *socket = new norvik::socketio::Client(options);
        norvik::NorvikCoreService::setSocket(socket);
        // The idle socket is put in place first, so that the core service no longer refers to this
        // socket when it is deleted.
        auto restore = qScopeGuard([socket] {
            norvik::NorvikCoreService::setSocket(http_test::idleSocket());
            socket->disconnectFromServer();
            socket->deleteLater();
        });
        QTRY_VERIFY_WITH_TIMEOUT(socket->isConnected(), 15000);
        // The server's own record of the connection supplies the expected identifier, so the
        // client is not merely compared with itself.
        const auto connection = io.waitFor([](const norvik::Json &r) { return r.value("type", "") == "connection"; });
        QVERIFY(connection.has_value());
        const QString serverSideId = QString::fromStdString((*connection)["id"].get<std::string>());
        QCOMPARE(socket->id(), serverSideId);

        auto seen = listenTo(istek_yap(QStringLiteral("Norvik.sistem.giris.yap")));
        QVERIFY(waitDone(seen));
        QCOMPARE(QString::fromStdString(m_server.received().back()["headers"]["fsid"]), serverSideId);

        socket->disconnectFromServer();
        // The disconnect may need further turns of the event loop, and the next call must not
        // start before it has taken effect.
        QTRY_VERIFY(!socket->isConnected());
        seen = listenTo(istek_yap(QStringLiteral("Norvik.sistem.giris.yap")));
        QVERIFY(waitDone(seen));
        QCOMPARE(QString::fromStdString(m_server.received().back()["headers"]["fsid"]), QStringLiteral("null"));
    }

    // Last: it stops the server.
    void anUnreachableServerGivesOneError()
    {
        m_server.stop();
        auto seen = listenTo(istek_yap(QStringLiteral("Norvik.sistem.giris.yap")));
        QVERIFY(waitDone(seen));
        QCOMPARE(seen->events.join(u' '), QStringLiteral("IDLE REQUESTING ERROR DONE"));
        QCOMPARE(seen->errors.size(), 1);
        QVERIFY2(seen->errors[0].startsWith(QStringLiteral("<none>|")) && seen->errors[0].size() > 8,
                 qPrintable(seen->errors[0]));
    }
};

// The test class is defined in this source file, so the moc output has to be included below it.
QTEST_MAIN(TstIstekYap)
#include "tst_istek_yap.moc"
