// The socket when the start-up mounts the window: what only connections need (the TLS
// backend, the authorities to trust, the network plugins) and the image-format plugins
// load once the window has drawn its first frame, so as not to slow it, and the socket
// connects after that. The first frame's pictures are drawn without those plugins.
#include "mapped_library.h"
#include "route_shell.h"
#include "socketio_fixture.h"
#include "test_home.h"
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>
#include <uygulama.h>

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <atomic>

using norvik::NorvikCoreService;
using norvik::test::SocketIoFixture;

namespace {

constexpr int kWait = 20000;

// Qt's OpenSSL backend plugin.
bool tlsBackendLoaded()
{
    return mapped_library::isMapped("libqopensslbackend");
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

        // Read as the first frame is drawn: neither the backend nor an image plugin is
        // loaded yet, and the title bar's logo is ready to be drawn.
        std::atomic<int> loadedAtFirstFrame{-1};
        std::atomic<int> imagesAtFirstFrame{-1};
        std::atomic<int> logoAtFirstFrame{-1};
        QSize logoSourceSize;
        // Synchronising: the GUI thread waits, its items may be read.
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [&, window] {
                int expected = -1;
                if (!loadedAtFirstFrame.compare_exchange_strong(expected, tlsBackendLoaded() ? 1 : 0))
                    return;
                imagesAtFirstFrame = mapped_library::imagePluginLoaded() ? 1 : 0;
                if (QQuickItem *logo = route_shell::findItem(window->contentItem(), QStringLiteral("logo"))) {
                    logoAtFirstFrame = logo->property("status").toInt();
                    logoSourceSize = logo->property("sourceSize").toSize();
                }
            },
            Qt::DirectConnection);
        QTRY_VERIFY_WITH_TIMEOUT(loadedAtFirstFrame != -1, kWait);
        QCOMPARE(loadedAtFirstFrame.load(), 0);
        QCOMPARE(imagesAtFirstFrame.load(), 0);
        QCOMPARE(logoAtFirstFrame.load(), 1); // Image.Ready
        QCOMPARE(logoSourceSize, QSize(22, 22));

        // Then it loads, and the socket connects.
        QVERIFY(server.waitFor(SocketIoFixture::isType("connection"), kWait));
        QTRY_VERIFY_WITH_TIMEOUT(NorvikCoreService::state()->wsBagli(), kWait);
        QVERIFY(tlsBackendLoaded());
        // The image plugins come last, for the pictures of later pages.
        QTRY_VERIFY_WITH_TIMEOUT(mapped_library::imagePluginLoaded(), kWait);
    }
};

QTEST_MAIN(TstStartupWindowSocket)
#include "tst_startup_window_socket.moc"
