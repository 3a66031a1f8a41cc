// The socket when the start-up mounts the window: what only connections need (the TLS
// backend, the authorities to trust, the network plugins) loads once the window has drawn
// its first frame, so as not to slow it, and the socket connects after that.
#include "socketio_fixture.h"
#include "test_home.h"
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>
#include <uygulama.h>

#include <QCoroTask>
#include <QFile>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <atomic>

using norvik::NorvikCoreService;
using norvik::test::SocketIoFixture;

namespace {

constexpr int kWait = 20000;

// Whether Qt's OpenSSL backend plugin is mapped into this process.
bool tlsBackendLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqopensslbackend");
}

} // namespace

class TstStartupWindowSocket : public QObject
{
    Q_OBJECT

    SocketIoFixture server;

private Q_SLOTS:
    void initTestCase()
    {
        test_home::useTestIdentity(QStringLiteral("tst_startup_window_socket"));
        QSettings().clear();
    }

    void cleanupTestCase()
    {
        if (NorvikCoreService::socket())
            NorvikCoreService::socket()->disconnectFromServer();
        QSettings().clear();
    }

    void connectsAfterTheFirstFrame()
    {
        QVERIFY2(server.start(), qPrintable(server.error()));
        norvik::NorvikServiceSettings settings = norvik::sistem::uygulamaAyarlari();
        settings.norvikServerUrl = server.url().toString();
        settings.norvikWebSocketUrl = server.url().toString();

        bool mounted = false;
        [](norvik::NorvikServiceSettings s, bool &flag) -> QCoro::Task<> {
            co_await NorvikCoreService::init(std::move(s));
            co_await NorvikCoreService::uygulamaCalistir();
            flag = true;
        }(std::move(settings), mounted);
        QVERIFY(mounted);
        QQuickWindow *window = NorvikCoreService::state()->navigatorWindow();
        QVERIFY(window);

        // Read as the first frame is drawn: the backend is not loaded yet.
        std::atomic<int> loadedAtFirstFrame{-1};
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [&loadedAtFirstFrame] {
                int expected = -1;
                loadedAtFirstFrame.compare_exchange_strong(expected, tlsBackendLoaded() ? 1 : 0);
            },
            Qt::DirectConnection);
        QTRY_VERIFY_WITH_TIMEOUT(loadedAtFirstFrame != -1, kWait);
        QCOMPARE(loadedAtFirstFrame.load(), 0);

        // Then it loads, and the socket connects.
        QVERIFY(server.waitFor(SocketIoFixture::isType("connection"), kWait));
        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);
        QVERIFY(tlsBackendLoaded());
    }
};

QTEST_MAIN(TstStartupWindowSocket)
#include "tst_startup_window_socket.moc"
