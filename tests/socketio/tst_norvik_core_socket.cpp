// The core service's socket: device identifier, device information, the announcement and
// the socket start-up step, against the reference Socket.IO server over verified TLS.
#include "socketio_fixture.h"
#include "test_home.h"
#include <device/device_info.h>
#include <device/object_id.h>
#include <http/persistent_cookie_jar.h>
#include <migration/shared_http_client.h>
#include <services/device_announcing_middleware.h>
#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>
#include <socketio/socketio_client.h>
#include <tls/trusted_authority.h>

#include <QCoroTask>
#include <QDateTime>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using norvik::Json;
using norvik::NorvikCoreService;
using norvik::test::SocketIoFixture;
namespace device = norvik::device;

namespace {

// Upper limit in milliseconds for one wait. The waits end as soon as their condition holds, so a
// large value costs time only when a test fails.
constexpr int kWait = 20000;
const std::string kAnnouncement = "Norvik.sistem.io.cihaz.baglandi";

// The order is part of the expectation: tests compare this list with keysOf() as a whole, so a key
// that is moved, missing or added fails. The order is not alphabetical, so the Json type must keep
// keys as they were inserted.
const std::vector<std::string> kDeviceInfoKeys{"numberOfCores",    "computerName",     "systemMemoryInMegabytes",
                                               "userName",         "majorVersion",     "minorVersion",
                                               "buildNumber",      "platformId",       "csdVersion",
                                               "servicePackMajor", "servicePackMinor", "suitMask",
                                               "productType",      "reserved",         "buildLab",
                                               "buildLabEx",       "digitalProductId", "displayVersion",
                                               "editionId",        "installDate",      "productId",
                                               "productName",      "registeredOwner",  "releaseId",
                                               "deviceId"};

// Gives the keys in iteration order, unsorted, so that callers can check the order in which an
// object was built.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Creates the folders on the way to the file first. The result is false when the file cannot be
// opened or fewer bytes than given were written.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace

// The slots share one server and the process-wide NorvikCoreService, and Qt Test runs them in the
// order they are declared. Some rely on this: droppedAnnouncementFailsInsteadOfHanging() uses the
// socket that socketStepAnnouncesOncePerConnection() opened, and that one expects no connection
// before it. Keep the order when adding slots.
class TstNorvikCoreSocket : public QObject
{
    Q_OBJECT

    SocketIoFixture server;
    QTemporaryDir home;

    // Announcements the server received on the connection with this id.
    int announcementsOn(const std::string &connectionId) const
    {
        // Each report adds 0 or 1, the value of the whole condition. Only events that have already
        // arrived are counted, so call roundTrip() first; otherwise an announcement still on its
        // way is missed.
        int n = 0;
        for (const Json &e : server.reportsOfType("event"))
            n += e["id"] == connectionId && e["name"] == kAnnouncement;
        return n;
    }

    // A round trip on the current connection: once answered, everything the connect
    // handlers sent before it has reached the server.
    bool roundTrip()
    {
        // The acknowledgement comes in through the event loop, which qWaitFor() keeps turning. The
        // result is false when no answer came within kWait.
        bool answered = false;
        NorvikCoreService::socket()->emitEvent(QStringLiteral("test.isaret"), Json::array(),
                                               [&](const Json &) { answered = true; });
        return QTest::qWaitFor([&] { return answered; }, kWait);
    }

    // A new connection gets a new id, so read this only once the connection in question is up, for
    // example after roundTrip().
    std::string currentConnectionId() const { return NorvikCoreService::socket()->id().toStdString(); }

    Json lastAnnouncement(qsizetype from = 0)
    {
        // `from` is a position in the server's report list. To see only what an action caused,
        // take reports().size() before the action and pass it here; with 0 the whole list is
        // searched. A null Json means that nothing came in time.
        const auto e = server.waitFor(SocketIoFixture::isEvent(kAnnouncement), kWait, from);
        return e ? *e : Json();
    }

    // The connections of this test made for the socket of the last soketAc().
    QList<Json> connectionsFrom(qsizetype mark) const { return server.reportsOfType("connection", mark); }

    // The socket step again with these settings, the previous socket let go first.
    void openSocket(norvik::NorvikServiceSettings settings)
    {
        // Disconnecting takes effect now, while deleteLater() keeps the object until the event
        // loop turns, so calls still running inside it can finish.
        if (norvik::socketio::Client *old = NorvikCoreService::socket()) {
            old->disconnectFromServer();
            old->deleteLater();
        }
        // The settings have to be in place before soketAc(), which takes no arguments and works
        // from the service's own.
        NorvikCoreService::setServiceSettings(std::move(settings));
        QCoro::waitFor(norvik::detail::soketAc());
    }

    norvik::NorvikServiceSettings settingsFor(const QString &socketUrl, bool middleware) const
    {
        // The socket's address is separate from the server's, so that a test can put the socket at
        // another origin. With `middleware` false no middleware is set, and connections are not
        // announced.
        norvik::NorvikServiceSettings settings;
        settings.appSettings.uygulamaIsmi = QStringLiteral("Norvik Keral");
        settings.norvikServerUrl = server.url().toString();
        settings.norvikWebSocketUrl = socketUrl;
        settings.connectWebSocket = true;
        if (middleware)
            settings.socketMiddleWare = norvik::deviceAnnouncingMiddleware;
        return settings;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The home is switched before QSettings is used for the first time, because clear()
        // empties whichever store is in force at that moment.
        test_home::useHome(home, QStringLiteral("tst_norvik_core_socket"));
        QSettings().clear();
        // The authority has to be installed before the first connection, since certificates are
        // verified.
        QVERIFY(norvik::tls::installTrustedAuthority());
        // The start-up's HTTP steps for the server of the socket: its HTTP client and cookie store.
        QVERIFY2(server.start(), qPrintable(server.error()));
        // Only after server.start(), because the settings take their addresses from server.url().
        NorvikCoreService::setServiceSettings(settingsFor(server.url().toString(), true));
        // The HTTP client comes first: the cookie manager is later found among that client's
        // interceptors, so there must be a client to hold it.
        norvik::detail::httpIstemcisiKur();
        QCoro::waitFor(norvik::detail::cerezDeposuKur());
    }

    void cleanupTestCase()
    {
        // There is no socket if an earlier step failed before opening one.
        if (NorvikCoreService::socket())
            NorvikCoreService::socket()->disconnectFromServer();
        QSettings().clear();
    }

    void deviceIdIsCreatedOnceAndKept()
    {
        QSettings().remove(QStringLiteral("device_id"));
        // The times before and after the call bracket the creation, so the id's own time can be
        // checked without knowing it exactly.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString id = QCoro::waitFor(NorvikCoreService::getDeviceID());
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QVERIFY2(device::isObjectIdText(id), qPrintable(id));
        // The first 8 hex digits are the creation time in seconds since 1970.
        const qint64 seconds = id.left(8).toLongLong(nullptr, 16);
        QVERIFY(seconds >= before && seconds <= after);
        QCOMPARE(QSettings().value(QStringLiteral("device_id")).toString(), id);
        // A newly generated id would have another counter value, so an equal text shows that the
        // stored one was returned.
        QCOMPARE(QCoro::waitFor(NorvikCoreService::getDeviceID()), id);

        // A stored identifier is used as it is.
        QSettings().setValue(QStringLiteral("device_id"), QStringLiteral("65f0c0ffee0000000000abcd"));
        QCOMPARE(QCoro::waitFor(NorvikCoreService::getDeviceID()), QStringLiteral("65f0c0ffee0000000000abcd"));
        // Leaves no identifier behind, so that the made-up one does not reach later tests.
        QSettings().remove(QStringLiteral("device_id"));
    }

    void objectIdLayout()
    {
        // An id is 4 bytes of time, 5 fixed bytes and a 3-byte counter, 24 hex digits together.
        // The counter starts two below its end, so the third id already shows the wrap: fffffe,
        // ffffff, 000000.
        device::ObjectIdGenerator gen({0x01, 0x02, 0x03, 0x04, 0x05}, 0xFFFFFE);
        QCOMPARE(device::toHex(gen.next(0x65A1B2C3)), QStringLiteral("65a1b2c3"
                                                                     "0102030405"
                                                                     "fffffe"));
        QCOMPARE(device::toHex(gen.next(0x65A1B2C3)), QStringLiteral("65a1b2c3"
                                                                     "0102030405"
                                                                     "ffffff"));
        QCOMPARE(device::toHex(gen.next(0x65A1B2C4)), QStringLiteral("65a1b2c4"
                                                                     "0102030405"
                                                                     "000000")); // wraps
        // Only the low 32 bits of the time are kept: 0x100000007 becomes 00000007. The counter
        // goes on to 000001 whatever the time does.
        QCOMPARE(device::toHex(gen.next(0x100000007LL)), QStringLiteral("00000007"
                                                                        "0102030405"
                                                                        "000001"));

        // The process generator: one random value per process, consecutive counters.
        const QString a = device::newObjectId(1000);
        const QString b = device::newObjectId(1000);
        QVERIFY(device::isObjectIdText(a) && device::isObjectIdText(b));
        // Digits 8 to 17 are the 5 bytes that stay the same for the whole process.
        QCOMPARE(a.mid(8, 10), b.mid(8, 10));
        // The last 6 digits are the counter. The mask allows for a wrap between the two calls:
        // after ffffff the next is 000000, not 1000000.
        QCOMPARE((a.right(6).toUInt(nullptr, 16) + 1) & 0xFFFFFF, b.right(6).toUInt(nullptr, 16));
        QVERIFY(!device::isObjectIdText(QStringLiteral("65A1B2C30102030405000000"))); // upper case
        QVERIFY(!device::isObjectIdText(QStringLiteral("65a1b2c3010203040500000")));  // 23 digits
    }

    void deviceInfoOfThisMachine()
    {
        const auto info = device::readDeviceInfo();
        QVERIFY(info.has_value());
        QCOMPARE(keysOf(*info), kDeviceInfoKeys);
        // The JSON type of each field is checked, not its value, which depends on the machine. The
        // key is passed as the message, so a failure names the field.
        for (const char *k :
             {"numberOfCores", "systemMemoryInMegabytes", "majorVersion", "minorVersion", "buildNumber", "platformId",
              "servicePackMajor", "servicePackMinor", "suitMask", "productType", "reserved"})
            QVERIFY2((*info)[k].is_number_integer(), k);
        for (const char *k :
             {"computerName", "userName", "csdVersion", "buildLab", "buildLabEx", "displayVersion", "editionId",
              "installDate", "productId", "productName", "registeredOwner", "releaseId", "deviceId"})
            QVERIFY2((*info)[k].is_string(), k);
        QVERIFY((*info)["digitalProductId"].is_array());
        QVERIFY((*info)["numberOfCores"].get<int>() >= 1);
        QVERIFY((*info)["systemMemoryInMegabytes"].get<qint64>() > 0);
        QCOMPARE(QString::fromStdString((*info)["computerName"].get<std::string>()), QSysInfo::machineHostName());

        // The machine id itself never leaves the machine.
        QFile machineId(QStringLiteral("/etc/machine-id"));
        if (machineId.open(QIODevice::ReadOnly)) {
            // The file ends in a line break. Without trimmed() the two texts would differ by that
            // alone, and the check would prove nothing.
            const std::string raw = machineId.readAll().trimmed().toStdString();
            QVERIFY((*info)["deviceId"].get<std::string>() != raw);
        }
    }

    void deviceInfoFromAPreparedSystem()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The lines cover the forms a reader meets: comment, double quotes, escaped quotes inside
        // them, no quotes, single quotes, a blank line and a line without "=". The prepared root
        // has no etc/os-release, so the file must be found under usr/lib.
        QVERIFY(writeFile(root.filePath("usr/lib/os-release"), "# a comment\n"
                                                               "NAME=\"Ubuntu\"\n"
                                                               "PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\n"
                                                               "VERSION=\"22.04.4 LTS (Jammy \\\"Jellyfish\\\")\"\n"
                                                               "ID=ubuntu\n"
                                                               "VERSION_ID='22.04'\n"
                                                               "\n"
                                                               "broken line without equals\n"));
        QVERIFY(writeFile(root.filePath("etc/machine-id"), "0123456789abcdef0123456789abcdef\n"));
        device::setSystemRoot(root.path());
        const auto info = device::readDeviceInfo();
        // The root is process-wide state, so it is put back before the first check. A failing
        // check returns from the slot at once and would leave later tests reading the prepared
        // folder.
        device::setSystemRoot(QString());
        QVERIFY(info.has_value());
        QCOMPARE(keysOf(*info), kDeviceInfoKeys);
        // "22.04" is split at the dot and read as numbers, so the minor version is 4, while
        // releaseId keeps the text "22.04".
        QCOMPARE_JSON((*info)["majorVersion"], Json(22));
        QCOMPARE_JSON((*info)["minorVersion"], Json(4));
        QCOMPARE_JSON((*info)["releaseId"], Json("22.04"));
        QCOMPARE_JSON((*info)["productId"], Json("ubuntu"));
        QCOMPARE_JSON((*info)["editionId"], Json("ubuntu")); // no VARIANT_ID
        QCOMPARE_JSON((*info)["productName"], Json("Ubuntu 22.04.4 LTS"));
        // The file holds a backslash before each inner quote; the value has the quotes without the
        // backslashes.
        QCOMPARE_JSON((*info)["displayVersion"], Json("22.04.4 LTS (Jammy \"Jellyfish\")"));
        // HMAC-SHA256 keyed with the machine id over this application's constant, shaped as
        // a version-4 UUID (the derivation systemd recommends).
        QCOMPARE_JSON((*info)["deviceId"], Json("aee8500b-f8dc-487a-892d-c9e43f640840"));
        QVERIFY(QDateTime::fromString(QString::fromStdString((*info)["installDate"].get<std::string>()), Qt::ISODate)
                    .isValid());
    }

    void refusalGivesTheErrorMap()
    {
        // A root without any files makes reading the device information fail. The caller gets that
        // failure as an ordinary map, not as an exception.
        QTemporaryDir emptyRoot;
        QVERIFY(emptyRoot.isValid());
        device::setSystemRoot(emptyRoot.path());
        const Json info = QCoro::waitFor(NorvikCoreService::getDeviceInfo());
        device::setSystemRoot(QString());
        // The dumped text is compared, so the colon inside the key "Error:" counts as well.
        QCOMPARE(info.dump(), std::string(R"({"Error:":"Failed to get platform version."})"));
    }

    // The socket step with the application's middleware, then the connection's life:
    // restart, log-in style reconnection, extras, refusal of the device information.
    void socketStepAnnouncesOncePerConnection()
    {
        // Without a stored identifier the socket step has to create one, which is checked below.
        QSettings().remove(QStringLiteral("device_id"));
        NorvikCoreService::setServiceSettings(settingsFor(server.url().toString(), true));
        // The starting point for the later checks: nothing is connected before the step has run.
        QVERIFY(!NorvikCoreService::state()->wsBagli());

        QCoro::waitFor(norvik::detail::soketAc());
        QVERIFY(NorvikCoreService::socket());
        const QString deviceId = QSettings().value(QStringLiteral("device_id")).toString();
        QVERIFY(device::isObjectIdText(deviceId)); // created by the step before the socket

        // The handshake headers.
        const auto connection = server.waitFor(SocketIoFixture::isType("connection"));
        // Stops here when no connection came in time, before the empty optional is read.
        QVERIFY(connection);
        QCOMPARE_JSON((*connection)["headers"]["uygulama"], Json("Norvik Keral"));
        QCOMPARE_JSON((*connection)["headers"]["cihaz_uuid"], Json(deviceId.toStdString()));

        // The announcement: two arguments, keys in order, acknowledged.
        const Json event = lastAnnouncement();
        QVERIFY(!event.is_null());
        // The emit must ask for an acknowledgement, because ioEmit() completes with it.
        QCOMPARE_JSON(event["ack"], Json(true));
        const Json &args = event["args"];
        QCOMPARE(args.size(), std::size_t(2));
        // The first argument is the data given to ioEmit(), empty for the automatic announcement;
        // further down {"x":1} arrives in this place. The device's own map is the second argument.
        QCOMPARE_JSON(args[0], Json::object());
        QCOMPARE(keysOf(args[1]), std::vector<std::string>{"Norvik"});
        const Json &norvik = args[1]["Norvik"];
        QCOMPARE(keysOf(norvik), (std::vector<std::string>{"kullanici_kimlik", "cihaz_kimlik", "cihaz_tipi", "uygulama",
                                                           "cihaz_bilgi"}));
        // Without a user the key is there with null, not left out, and so holds its place for the
        // id a log-in brings.
        QVERIFY(norvik["kullanici_kimlik"].is_null());
        QCOMPARE_JSON(norvik["cihaz_kimlik"], Json(deviceId.toStdString()));
        QCOMPARE_JSON(norvik["cihaz_tipi"], Json("desktop"));
        QCOMPARE_JSON(norvik["uygulama"], Json("Norvik Keral"));
        QCOMPARE(keysOf(norvik["cihaz_bilgi"]), kDeviceInfoKeys);

        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);
        // A second announcement sent on connecting would have arrived before this answer, so the
        // count of 1 below means exactly one and not just one so far.
        QVERIFY(roundTrip());
        const std::string first = currentConnectionId();
        QCOMPARE(announcementsOn(first), 1);

        // A server restart: wsBagli follows, and the new connection is announced once.
        QList<bool> wsBagliValues;
        // The context object of the connection below. It is declared after the list and so
        // destroyed before it, which ends the connection while the list the lambda writes to still
        // exists.
        QObject watcher;
        QObject::connect(NorvikCoreService::state(), &norvik::NorvikCoreState::wsBagliChanged, &watcher,
                         [&] { wsBagliValues << NorvikCoreService::state()->wsBagli(); });
        // Reports stay in the list across a restart, so the mark is what separates the new
        // connection from the first.
        qsizetype mark = server.reports().size();
        QVERIFY(server.restart());
        // The list must be exactly one drop and one return; a repeated signal would add a value
        // and fail the comparison.
        QTRY_COMPARE_WITH_TIMEOUT(wsBagliValues, (QList<bool>{false, true}), kWait);
        QVERIFY(roundTrip());
        const std::string second = currentConnectionId();
        QVERIFY(second != first);
        QCOMPARE(announcementsOn(second), 1);
        const auto again = server.waitFor(SocketIoFixture::isType("connection"), kWait, mark);
        QVERIFY(again);
        QCOMPARE_JSON((*again)["headers"]["cihaz_uuid"], Json(deviceId.toStdString()));

        // Log-in: new extras, then disconnect and connect. The user's id takes the first
        // key's place; other extras come last.
        NorvikCoreService::serviceSettings().deviceEventExtras =
            Json::parse(R"({"oturum":"a1","kullanici_kimlik":"u-1"})");
        mark = server.reports().size();
        NorvikCoreService::socket()->disconnectFromServer();
        // Checked without waiting: wsBagli has to be false as soon as disconnectFromServer()
        // returns.
        QVERIFY(!NorvikCoreService::state()->wsBagli());
        NorvikCoreService::socket()->connectToServer();
        const Json loggedIn = lastAnnouncement(mark);
        QVERIFY(!loggedIn.is_null());
        const Json &withUser = loggedIn["args"][1]["Norvik"];
        // The extras name "oturum" before "kullanici_kimlik", yet the id comes first: it
        // overwrites the null already there, and overwriting keeps a key's position. "oturum" is
        // new and is appended.
        QCOMPARE(keysOf(withUser), (std::vector<std::string>{"kullanici_kimlik", "cihaz_kimlik", "cihaz_tipi",
                                                             "uygulama", "cihaz_bilgi", "oturum"}));
        QCOMPARE_JSON(withUser["kullanici_kimlik"], Json("u-1"));
        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);
        QVERIFY(roundTrip());
        QCOMPARE(announcementsOn(currentConnectionId()), 1);

        // ioEmit completes with the first value of the acknowledgement.
        NorvikCoreService::serviceSettings().deviceEventExtras = Json::parse(R"({"kullanici_kimlik":null})");
        // The extras were replaced as a whole above, so the user is null again and "oturum" is
        // gone.
        mark = server.reports().size();
        const Json reply = QCoro::waitFor(NorvikCoreService::ioEmit(Json::object({{"x", 1}})));
        // The server answers with the name of the event it received, which ties this reply to the
        // announcement.
        QCOMPARE_JSON(reply, Json::parse(R"({"alindi":"Norvik.sistem.io.cihaz.baglandi"})"));
        const Json direct = lastAnnouncement(mark);
        QCOMPARE_JSON(direct["args"][0], Json::parse(R"({"x":1})"));
        QVERIFY(direct["args"][1]["Norvik"]["kullanici_kimlik"].is_null());

        // A refusal of the device information still gets announced, with the error map.
        QTemporaryDir emptyRoot;
        device::setSystemRoot(emptyRoot.path());
        mark = server.reports().size();
        QCoro::waitFor(NorvikCoreService::ioEmit(Json::object()));
        // Reset only after ioEmit() has completed, because the device information is read while it
        // runs.
        device::setSystemRoot(QString());
        QCOMPARE_JSON(lastAnnouncement(mark)["args"][1]["Norvik"]["cihaz_bilgi"],
                      Json::parse(R"({"Error:":"Failed to get platform version."})"));
    }

    // An announcement whose emit the client lets go of (here: pushed out of the full
    // buffer while disconnected) ends ioEmit with an error instead of leaving it hanging.
    void droppedAnnouncementFailsInsteadOfHanging()
    {
        // The socket left by the previous slot; this one opens none itself.
        norvik::socketio::Client *socket = NorvikCoreService::socket();
        QVERIFY(socket);
        socket->disconnectFromServer();
        QCoro::Task<Json> announcement = NorvikCoreService::ioEmit(Json::object());
        // Checked without turning the event loop: the coroutine runs at once up to its wait for
        // the acknowledgement, so its emit is already in the buffer.
        QCOMPARE(socket->bufferedEmitCount(), 1);
        // The announcement already takes one place, so as many fillers as the buffer holds make
        // one too many. The last of them pushes out the oldest entry, the announcement.
        for (int i = 0; i < socket->options().maxBufferedEmits; ++i)
            socket->emitEvent(QStringLiteral("sessiz.dolgu"), Json::array({i}));
        // (QCoro::waitFor would not return on an exception: catch it in a coroutine.)
        auto outcome = [](QCoro::Task<Json> task) -> QCoro::Task<QString> {
            // The task is a parameter taken by value and so lives in this coroutine's frame until
            // it ends. Only std::runtime_error counts as the expected failure.
            try {
                co_await task;
                co_return QStringLiteral("completed");
            } catch (const std::runtime_error &) {
                co_return QStringLiteral("failed");
            }
        };
        QCOMPARE(QCoro::waitFor(outcome(std::move(announcement))), QStringLiteral("failed"));
    }

    // wsBagli follows the socket also when no middleware is given.
    void wsBagliFollowsTheSocketWithoutAMiddleware()
    {
        // A new socket also leaves behind the previous one, which was disconnected with a full
        // buffer.
        openSocket(settingsFor(server.url().toString(), false));
        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);
        // Makes the zero below meaningful: an announcement sent on connecting would have arrived
        // by now.
        QVERIFY(roundTrip());
        QCOMPARE(announcementsOn(currentConnectionId()), 0); // announcing is the middleware's

        QList<bool> values;
        QObject watcher;
        QObject::connect(NorvikCoreService::state(), &norvik::NorvikCoreState::wsBagliChanged, &watcher,
                         [&] { values << NorvikCoreService::state()->wsBagli(); });
        QVERIFY(server.restart());
        QTRY_COMPARE_WITH_TIMEOUT(values, (QList<bool>{false, true}), kWait);
    }

    // The upgrade request carries the cookies the client holds for the server, as a
    // browser's does for its own site: none before a log-in, the session cookie after
    // it, and none at all for a socket at another origin than the server's.
    void upgradeCarriesTheServersCookiesOnly()
    {
        auto cookieOfConnectionFrom = [&](qsizetype mark) -> std::optional<std::string> {
            const auto c = server.waitFor(SocketIoFixture::isType("connection"), kWait, mark);
            // "No connection" and "a connection without cookies" are kept apart, as nullopt and an
            // empty text. Otherwise a socket that never connected would pass as one that sent no
            // cookie.
            if (!c)
                return std::nullopt;
            return (*c)["headers"].value("cookie", std::string());
        };
        // Taken before the socket is opened, so that connections of earlier tests are not looked
        // at.
        qsizetype mark = server.reports().size();
        openSocket(settingsFor(server.url().toString(), true));
        QCOMPARE(cookieOfConnectionFrom(mark), std::optional<std::string>(""));

        // A log-in: the server's answer sets the session cookie in the client's store...
        norvik::HttpTransfer *login = norvik::sharedHttpClient().post(QStringLiteral("/__fixture/oturum"),
                                                                      norvik::Json::object(), {{"fsid", "null"}});
        // The spy is in place before the event loop turns again, and the answer can only come
        // through that loop.
        QSignalSpy done(login, &norvik::HttpTransfer::finished);
        QVERIFY(done.wait(kWait));
        const auto session = server.waitFor(SocketIoFixture::isType("cookie"), kWait);
        QVERIFY(session);
        // ...and the reconnection that follows a log-in carries it.
        mark = server.reports().size();
        // Cookies travel with the upgrade request, so an open connection does not pick up the new
        // one; it takes a new connection.
        NorvikCoreService::socket()->disconnectFromServer();
        NorvikCoreService::socket()->connectToServer();
        // The server chooses the cookie's value, so the expected text is put together from the
        // server's own report of it.
        QCOMPARE(cookieOfConnectionFrom(mark),
                 std::optional<std::string>("norvik_oturum=" + (*session)["value"].get<std::string>()));

        // The same server by another name is another origin: its socket gets nothing, even
        // with a cookie stored for that name.
        const QUrl elsewhere(QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
        norvik::http::CookieManager *cookies = nullptr;
        // The client lists its interceptors by their common base type, so the cookie manager is
        // picked out by a cast.
        for (const auto &i : norvik::sharedHttpClient().interceptors().items()) {
            if (auto *m = dynamic_cast<norvik::http::CookieManager *>(i.get()))
                cookies = m;
        }
        QVERIFY(cookies);
        // With a cookie stored for this very address, the empty header below shows that the origin
        // decides, not an empty store.
        QVERIFY(cookies->jar()->setCookiesFromUrl({QNetworkCookie("yabanci", "1")}, elsewhere));
        mark = server.reports().size();
        // Only the socket's address changes; settingsFor() leaves norvikServerUrl at server.url(),
        // which makes the two origins differ.
        openSocket(settingsFor(elsewhere.toString(), true));
        QCOMPARE(cookieOfConnectionFrom(mark), std::optional<std::string>(""));
    }
};

// The generated main supplies the application object whose event loop the waits and coroutines
// above depend on.
QTEST_MAIN(TstNorvikCoreSocket)
#include "tst_norvik_core_socket.moc"
