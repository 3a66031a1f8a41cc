// The socket and the network watch when the whole start-up runs: the TLS backend and the
// network-information plugins then load on the start-up's pool thread, and both start
// once those are in, without the start-up waiting for them.
#include "socketio_fixture.h"
#include "test_home.h"
#include <services/device_announcing_middleware.h>
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>

#include <QCoroTask>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using norvik::Json;
using norvik::NorvikCoreService;
using norvik::test::SocketIoFixture;

namespace {

constexpr int kWait = 20000;

// What the fallback watch reports on this machine: an interface up, running and with an
// address, other than the loopback.
bool anyInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsLoopBack) && flags.testFlag(QNetworkInterface::IsUp)
            && flags.testFlag(QNetworkInterface::IsRunning) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace

class TstStartupSocket : public QObject
{
    Q_OBJECT

    SocketIoFixture server;

private Q_SLOTS:
    void initTestCase()
    {
        test_home::useTestIdentity(QStringLiteral("tst_startup_socket"));
        QSettings().clear();
    }

    void cleanupTestCase()
    {
        if (NorvikCoreService::socket())
            NorvikCoreService::socket()->disconnectFromServer();
        QSettings().clear();
    }

    void startUpConnectsAndWatches()
    {
        QVERIFY2(server.start(), qPrintable(server.error()));
        norvik::NorvikServiceSettings settings;
        settings.appSettings.uygulamaIsmi = QStringLiteral("Norvik Keral");
        settings.norvikServerUrl = server.url().toString();
        settings.norvikWebSocketUrl = server.url().toString();
        settings.connectWebSocket = true;
        settings.socketMiddleWare = norvik::deviceAnnouncingMiddleware;

        bool done = false;
        [](norvik::NorvikServiceSettings s, bool &flag) -> QCoro::Task<> {
            co_await NorvikCoreService::init(std::move(s));
            flag = true;
        }(std::move(settings), done);
        QTRY_VERIFY_WITH_TIMEOUT(done, kWait);
        QVERIFY(NorvikCoreService::socket());

        // The connection is made, announced, and wsBagli follows it.
        const auto connection = server.waitFor(SocketIoFixture::isType("connection"), kWait);
        QVERIFY(connection);
        QCOMPARE_JSON((*connection)["headers"]["uygulama"], Json("Norvik Keral"));
        QVERIFY(server.waitFor(SocketIoFixture::isEvent("Norvik.sistem.io.cihaz.baglandi"), kWait));
        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);

        // The watch has started: with no backend (as in a test environment) the interfaces
        // decide; with one, a connected machine is online.
        if (anyInterfaceUp())
            QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->internetBagli(), kWait);
        else
            QVERIFY(!NorvikCoreService::state()->internetBagli());
    }
};

QTEST_MAIN(TstStartupSocket)
#include "tst_startup_socket.moc"
