// Defaults of the two settings records and of the core service's state before start-up.
#include <services/norvik_core_service.h>

#include <QStandardPaths>
#include <QTest>

using namespace norvik;

// Checks the settings records as built, then the static core service before start-up and after an
// init without a socket. The service's state is shared by the whole process and Qt Test runs the
// slots in declaration order, so the init test must stay last: it replaces the settings that
// stateBeforeStartUp reads.
class TstSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appSettingsDefaults()
    {
        const NorvikAppSettings app;
        QCOMPARE(app.uygulamaIsmi, QStringLiteral("Norvik"));
        QCOMPARE(app.title, QStringLiteral("Norvik"));
        QCOMPARE(app.firstRouteUrl, QStringLiteral("/"));
        QVERIFY(app.routes.isEmpty());
        QCOMPARE(app.routeTransition, defaultRouteTransition());
        QVERIFY(app.afterRouteTransition);
    }

    void serviceSettingsDefaults()
    {
        const NorvikServiceSettings s;
        QCOMPARE(s.connectWebSocket, false);
        QVERIFY(!s.socketMiddleWare);
        QCOMPARE(s.systemUiMode, SystemUiMode::edgeToEdge);
        QCOMPARE(s.norvikServerIstekOnEk, QStringLiteral("/keral/api/v1"));
        // Taken apart so that the host stays out of the test. The path check demands the trailing
        // slash: an address ending in :3000 would parse to an empty path.
        const QUrl server(s.norvikServerUrl);
        QCOMPARE(server.scheme(), QStringLiteral("https"));
        QCOMPARE(server.port(), 3000);
        QCOMPARE(server.path(), QStringLiteral("/"));
        QCOMPARE(s.norvikWebSocketUrl, s.norvikServerUrl);
        QCOMPARE(s.orientations,
                 (QList<DeviceOrientation>{DeviceOrientation::portraitUp, DeviceOrientation::landscapeLeft,
                                           DeviceOrientation::portraitDown, DeviceOrientation::landscapeRight}));
        QCOMPARE(s.overlays, (QList<SystemUiOverlay>{SystemUiOverlay::top, SystemUiOverlay::bottom}));
        // empty() alone would also accept a null value or an empty array.
        QVERIFY(s.deviceEventExtras.is_object() && s.deviceEventExtras.empty());
        QCOMPARE(s.appSettings.uygulamaIsmi, QStringLiteral("Norvik"));
        QCOMPARE(s.appSettings.firstRouteUrl, QStringLiteral("/"));
    }

    void stateBeforeStartUp()
    {
        // Read before init: the defaults, and no socket.
        QCOMPARE(NorvikCoreService::serviceSettings().norvikServerIstekOnEk, QStringLiteral("/keral/api/v1"));
        QVERIFY(!NorvikCoreService::socket());
        QCOMPARE(NorvikCoreService::state()->wsBagli(), false);
        QCOMPARE(NorvikCoreService::state()->internetBagli(), false);
        QCOMPARE(NorvikCoreService::state()->parlaklik(), NorvikCoreState::Light);
        QCOMPARE(NorvikCoreService::temaModu(), TemaModu::SISTEM);
    }

    void initWithoutSocketCreatesNone()
    {
        // Cookies go to a private documents folder for this run.
        QStandardPaths::setTestModeEnabled(true);
        // connectWebSocket keeps its default false, so no socket may exist after init.
        NorvikServiceSettings s;
        // Differs from the default /keral/api/v1, so reading it back proves that init stored these
        // settings.
        s.norvikServerIstekOnEk = QStringLiteral("/fapiv1/test.");
        bool done = false;
        // Everything is passed as parameters, which live in the coroutine's frame; captures would
        // belong to the temporary lambda, gone after this statement while init may still be
        // suspended.
        [](NorvikServiceSettings settings, bool &flag) -> QCoro::Task<> {
            co_await NorvikCoreService::init(std::move(settings));
            flag = true;
        }(std::move(s), done);
        QTRY_VERIFY(done);
        QCOMPARE(NorvikCoreService::serviceSettings().norvikServerIstekOnEk, QStringLiteral("/fapiv1/test."));
        QVERIFY(!NorvikCoreService::socket());
        QCOMPARE(NorvikCoreService::state()->wsBagli(), false);
        QCOMPARE(NorvikCoreService::state()->internetBagli(), false);
    }
};

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
