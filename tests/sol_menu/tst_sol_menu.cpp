// The member side menu: selection and highlight by address, the status chips fed by the
// server's totals events, and the subscription's end when the menu is removed.
#include "route_shell.h"
#include "socketio_fixture.h"
#include "test_home.h"
#include <apps/keral/uye/sol_menu/sol_menu_state.h>
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>
#include <tls/trusted_authority.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using norvik::Json;
using norvik::NorvikCoreService;
using norvik::router::Router;
using norvik::sistem::SolMenuState;
using norvik::test::SocketIoFixture;

namespace {

// Runs the member side menu as a live QML item in a real window, connected to a test socket
// server. The socket, engine and window are made once and shared, while each test builds its own
// menu and destroys it at the end. Addresses are set on the global router and the menu is then
// read through object names and properties. Totals events travel from the test to the server, back
// over the socket to the menu's state and last to a counter in the test, so a test that has seen
// the counter rise may read the chips at once.
constexpr int kWait = 20000;
// The titles are also the ends of the object names, as in "SolMenuItem:Stoklar". Each row goes
// through the whole list, so a second highlighted entry fails too.
const QStringList kEntries{"Admin Paneli", "Ana pencere", "Stoklar", "Pdks", "Projeler"};
const QStringList kRouteButtons{"👑", "👬", "💬", "🔔", "🎧", "⚙️"};

// If the key is missing the result is an invalid colour, which equals neither white nor
// transparent, so the comparison fails instead of passing by accident.
QColor backgroundOf(QObject *button)
{
    return button->property("resolved").toMap().value(QStringLiteral("backgroundColor")).value<QColor>();
}

// Items made by loaders and repeaters are found through the item tree.
using route_shell::findItem;

} // namespace

class TstSolMenu : public QObject
{
    Q_OBJECT

    SocketIoFixture server;
    // Stays null when initTestCase stops early, and is deleted in cleanupTestCase while the server
    // fixture still exists.
    norvik::socketio::Client *socket = nullptr;
    // Owned by the test object, so it outlives the window and the menus made from it.
    QQmlEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    // Totals events seen by this test's own listener, which runs after the menu's.
    int totalsDelivered = 0;

    // Builds a menu and shows it in the shared window. The visual parent does not own the item, so
    // the caller must delete it; the tests hold it in a unique_ptr. Returns null, after printing
    // the QML errors, when creation fails.
    QQuickItem *makeMenu()
    {
        QQmlComponent component(engine);
        component.setData("import Norvik.Sistem\nSolMenu { height: 700 }", QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        item->setParentItem(window->contentItem());
        return item;
    }

    // Gives null when the property is missing or has another type, so callers check it before use.
    // The state goes away with the menu.
    static SolMenuState *stateOf(QQuickItem *menu)
    {
        return qvariant_cast<SolMenuState *>(menu->property("menuState"));
    }

    // Sends a totals event with these arguments and waits until the menu has had it.
    bool sendTotals(const Json &args)
    {
        // The count is taken before sending, so an answer that comes quickly is not missed. The
        // caller must already have a listener that raises totalsDelivered, and must have added it
        // after the menu's; without one this waits the full 20 seconds and returns false.
        const int before = totalsDelivered;
        if (!server.command(
                Json{{"cmd", "emit"}, {"event", SolMenuState::kToplamlarOlayi.toStdString()}, {"args", args}}))
            return false;
        return QTest::qWaitFor([&] { return totalsDelivered > before; }, kWait);
    }

    static QString chipText(QQuickItem *menu, int n)
    {
        auto *chip = findItem(menu, QStringLiteral("Cip%1").arg(n));
        // A missing chip gives a text that no expected count matches, so the comparison fails
        // without a null being dereferenced.
        return chip ? chip->property("yazi").toString() : QStringLiteral("<no chip>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        test_home::useTestIdentity(QStringLiteral("tst_sol_menu"));
        QVERIFY(norvik::tls::installTrustedAuthority());
        QVERIFY2(server.start(), qPrintable(server.error()));
        norvik::socketio::ClientOptions options;
        options.url = server.url();
        socket = new norvik::socketio::Client(options);
        // Menus take their subscription from the service's socket, so it has to be in place before
        // the first menu is made.
        NorvikCoreService::setSocket(socket);
        QTRY_VERIFY_WITH_TIMEOUT(socket->isConnected(), kWait);

        engine = new QQmlEngine(this);
        // Lets the engine find the Norvik.Sistem module among the compiled-in resources.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        window = new QQuickWindow;
        window->resize(300, 800);
        window->show();
    }

    void cleanupTestCase()
    {
        delete window;
        // The service lets go of the client before it is deleted, so no dangling pointer is left
        // there.
        NorvikCoreService::setSocket(nullptr);
        // Null when the socket server did not start.
        if (socket)
            socket->disconnectFromServer();
        delete socket;
        QSettings().clear();
    }

    // An address lights an entry, a round button or nothing, and an empty text stands for none.
    // The two admin addresses differ: /keral/uye/admin selects the entry "Admin Paneli", while
    // /keral/admin lights the crown button.
    void selectionAndHighlightFollowTheAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("entry");  // the selected entry, if any
        QTest::addColumn<QString>("button"); // the white route button, if any
        QTest::newRow("stocks list") << "/keral/uye/stoklar/liste"
                                     << "Stoklar"
                                     << "";
        QTest::newRow("member home") << "/keral/uye/ana-sayfa"
                                     << "Ana pencere"
                                     << "";
        QTest::newRow("admin users") << "/keral/uye/admin/kullanicilar"
                                     << "Admin Paneli"
                                     << "";
        QTest::newRow("pdks") << "/keral/uye/pdks"
                              << "Pdks"
                              << "";
        QTest::newRow("projects") << "/keral/uye/projeler/1"
                                  << "Projeler"
                                  << "";
        QTest::newRow("settings update") << "/keral/uye/ayarlar/guncelleme"
                                         << ""
                                         << "⚙️";
        QTest::newRow("contact") << "/keral/uye/iletisim"
                                 << ""
                                 << "🎧";
        QTest::newRow("friends") << "/keral/uye/kullanici/arkadaslar"
                                 << ""
                                 << "👬";
        QTest::newRow("messages") << "/keral/uye/kullanici/mesajlar"
                                  << ""
                                  << "💬";
        QTest::newRow("notifications") << "/keral/uye/kullanici/bildirimler"
                                       << ""
                                       << "🔔";
        QTest::newRow("administrator area") << "/keral/admin/kullanicilar"
                                            << ""
                                            << "👑";
        QTest::newRow("log-in page") << "/keral/kisi/ana-sayfa"
                                     << ""
                                     << "";
    }

    void selectionAndHighlightFollowTheAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, entry);
        QFETCH(QString, button);
        std::unique_ptr<QQuickItem> menu(makeMenu());
        QVERIFY(menu);
        // The address changes after the menu exists, so the highlight has to follow a change and
        // not just be right at creation.
        Router::instance()->go(path);

        for (const QString &title : kEntries) {
            auto *item = findItem(menu.get(), QStringLiteral("SolMenuItem:") + title);
            QVERIFY2(item, qPrintable(title));
            // An empty entry equals no title, so such a row demands that each entry is unselected.
            const bool selected = title == entry;
            QCOMPARE(item->property("isSelected").toBool(), selected);
            // Comparing two booleans checks both ways: the selected entry must be white and the
            // others must not be.
            QCOMPARE(item->property("arkaPlan").value<QColor>() == QColor(Qt::white), selected);
        }
        for (const QString &text : kRouteButtons) {
            auto *b = findItem(menu.get(), QStringLiteral("RotaButonu:") + text);
            QVERIFY2(b, qPrintable(text));
            QVERIFY2(b->isVisible(), qPrintable(text));
            const QColor expected = text == button ? QColor(Qt::white) : QColor(Qt::transparent);
            // Retried, so a background that takes a moment to settle still passes, while the
            // entries above must be right at once.
            QTRY_COMPARE(backgroundOf(b), expected);
        }
        // Nobody is logged in: no super administrator, so no "Admin Paneli" entry.
        QVERIFY(!findItem(menu.get(), QStringLiteral("SolMenuItem:Admin Paneli"))->isVisible());
        QCOMPARE(findItem(menu.get(), QStringLiteral("IsimSatiri"))->property("text").toString(), QStringLiteral(" "));
    }

    void tappingAnEntryGoesToItsTarget()
    {
        std::unique_ptr<QQuickItem> menu(makeMenu());
        QVERIFY(menu);
        // Starts from another address, so reaching the target can only come from the click.
        Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa"));
        auto *item = findItem(menu.get(), QStringLiteral("SolMenuItem:Stoklar"));
        QVERIFY(item);
        // Before layout the width is zero and the centre computed below would miss the entry.
        QTRY_VERIFY(item->isVisible() && item->width() > 0);
        // Scene coordinates are also the window's, which the mouse functions expect. The point is
        // reused to the end of the test, so the entry must not move.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        // The entry leads to the section's home page, yet it is also selected for other pages of
        // the section, such as /liste in the table above.
        QTRY_COMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/uye/stoklar/ana-sayfa"));
        QVERIFY(item->property("isSelected").toBool());

        // A selected entry stays white while pressed; an unselected one takes the shade.
        const QColor white(Qt::white);
        QTest::mousePress(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(item->property("isPressed").toBool());
        QCOMPARE(item->property("arkaPlan").value<QColor>(), white);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre.toPoint());
        // Moves the selection away so that the next press meets an unselected entry.
        Router::instance()->go(QStringLiteral("/keral/uye/pdks"));
        QTest::mousePress(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(item->property("isPressed").toBool());
        QCOMPARE(item->property("arkaPlan").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.05));
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre.toPoint());
        // Releasing over the entry completes the tap and goes back to its target.
        QTRY_COMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/uye/stoklar/ana-sayfa"));

        // Pressed and dragged away: the shade goes, the address stays.
        Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa"));
        QTest::mousePress(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(item->property("isPressed").toBool());
        // Moves in steps of 5 down to 80 pixels, so the item sees a drag leaving it and not a
        // single jump.
        for (int dy = 5; dy <= 80; dy += 5)
            QTest::mouseMove(window, centre.toPoint() + QPoint(0, dy));
        QTRY_VERIFY(!item->property("isPressed").toBool());
        // Released where the drag ended. A release back at the centre could count as a tap and
        // change the address.
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre.toPoint() + QPoint(0, 80));
        QCOMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/uye/ana-sayfa"));
    }

    void chipsFollowTotalsEvents()
    {
        std::unique_ptr<QQuickItem> menu(makeMenu());
        QVERIFY(menu);
        SolMenuState *state = stateOf(menu.get());
        QVERIFY(state && state->dinliyor());
        // Added after the menu has subscribed, so this listener runs last and a raised counter
        // means the menu has handled the event.
        auto unsubscribe = socket->on(SolMenuState::kToplamlarOlayi, [this](const Json &) { ++totalsDelivered; });
        // Also runs when a failed check returns early. A listener left behind would go on raising
        // the counter in later tests.
        auto guard = qScopeGuard([&] { unsubscribe(); });

        QCOMPARE(chipText(menu.get(), 3), QStringLiteral(" (0)"));
        QCOMPARE(chipText(menu.get(), 4), QStringLiteral(" (0)"));

        // A chip's theme gives its font size and background only: the corners are the
        // button's fallback, and nothing pads the label.
        for (int n = 1; n <= 6; ++n) {
            auto *chip = findItem(menu.get(), QStringLiteral("Cip%1").arg(n));
            QVERIFY(chip);
            const QVariantMap look = chip->property("resolved").toMap();
            const QVariantMap radii = look.value(QStringLiteral("radii")).toMap();
            for (const char *corner : {"topLeft", "topRight", "bottomLeft", "bottomRight"})
                QCOMPARE(radii.value(QLatin1String(corner)).toDouble(), 15.0);
            QCOMPARE(look.value(QStringLiteral("fontSize")).toDouble(), 11.0);
            const QVariantMap labelPadding = look.value(QStringLiteral("labelPadding")).toMap();
            // An absent side counts as zero padding, so an empty map passes.
            for (const QVariant &side : labelPadding)
                QCOMPARE(side.toDouble(), 0.0);
        }

        // One event and what must hold after it. The steps build on each other: a refused event
        // has to leave the texts of the step before.
        struct Step
        {
            const char *what;
            Json args;
            QString desktop, mobile;
            int refreshes; // deviceCountsChanged signals the event causes
        };
        // An accepted map replaces the old counts instead of merging: {"mobile":9} takes desktop
        // from 1 to 0. One bad count refuses the whole event: with {"desktop":"7","mobile":1}
        // mobile stays 2 and does not become 1.
        const std::vector<Step> steps{
            {"only desktop", Json::parse(R"([{"desktop":3}])"), " (3)", " (0)", 1},
            {"all kinds", Json::parse(R"([{"desktop":1,"machine":4,"mobile":2,"tablet":5,"tv":6}])"), " (1)", " (2)",
             1},
            {"the same again still refreshes",
             Json::parse(R"([{"desktop":1,"machine":4,"mobile":2,"tablet":5,"tv":6}])"), " (1)", " (2)", 1},
            {"no first element", Json::array(), " (1)", " (2)", 0},
            {"first element a text", Json::parse(R"(["desktop"])"), " (1)", " (2)", 0},
            {"first element a list", Json::parse(R"([[1,2]])"), " (1)", " (2)", 0},
            {"a count that is text", Json::parse(R"([{"desktop":"7","mobile":1}])"), " (1)", " (2)", 0},
            {"a count with a fraction", Json::parse(R"([{"desktop":2.5}])"), " (1)", " (2)", 0},
            {"a null count", Json::parse(R"([{"mobile":null}])"), " (1)", " (2)", 0},
            {"kinds absent are dropped", Json::parse(R"([{"mobile":9,"other":1}])"), " (0)", " (9)", 1},
            {"an empty map", Json::parse(R"([{}])"), " (0)", " (0)", 1},
        };
        for (const Step &s : steps) {
            // A new spy for each step, so its size counts the signals of this event alone.
            QSignalSpy refreshed(state, &SolMenuState::deviceCountsChanged);
            QVERIFY2(sendTotals(s.args), s.what);
            // Zero signals can be checked without a further wait, because sendTotals returns only
            // after the menu's listener has run.
            QVERIFY2(refreshed.size() == s.refreshes, s.what);
            QVERIFY2(chipText(menu.get(), 3) == s.desktop, s.what);
            QVERIFY2(chipText(menu.get(), 4) == s.mobile, s.what);
            // Chips 5 and 6 stay at 0 even when machine, tablet and tv counts arrive.
            QVERIFY2(chipText(menu.get(), 5) == QStringLiteral(" (0)"), s.what);
            QVERIFY2(chipText(menu.get(), 6) == QStringLiteral(" (0)"), s.what);
        }
        QCOMPARE(state->deviceCounts(), (QVariantMap{}));

        // The strip stays inside the menu, with one-digit counts and with long ones.
        auto *strip = findItem(menu.get(), QStringLiteral("DurumSeridi"));
        QVERIFY(strip);
        auto fits = [&](const char *what) {
            // Mapping into the menu takes in any scale on the strip, so the rectangle is the size
            // as shown, while width() alone would give the unscaled one.
            const QRectF shown = strip->mapRectToItem(menu.get(), QRectF(0, 0, strip->width(), strip->height()));
            QVERIFY2(shown.left() >= 0 && shown.right() <= menu->width(), qPrintable(QStringLiteral("%1: %2..%3 of %4")
                                                                                         .arg(what)
                                                                                         .arg(shown.left())
                                                                                         .arg(shown.right())
                                                                                         .arg(menu->width())));
            // In a menu 200 wide, for example, the strip must take up more than 120.
            QVERIFY2(shown.width() > menu->width() * 0.6, what); // shrunk, not hidden
        };
        QTRY_VERIFY(strip->implicitWidth() > 0);
        fits("one-digit counts");
        // A failed QVERIFY2 in the lambda returns from the lambda only, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        const qreal narrow = strip->implicitWidth();
        QVERIFY(sendTotals(Json::parse(R"([{"desktop":123456,"mobile":7890123}])")));
        // Waits for the wider layout; measuring earlier would check the old, narrow strip a second
        // time.
        QTRY_VERIFY(strip->implicitWidth() > narrow + 20); // laid out anew
        fits("long counts");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(sendTotals(Json::parse(R"([{}])")));

        // The socket chip follows the connection flag.
        auto *chip2 = findItem(menu.get(), QStringLiteral("Cip2"));
        // The flag is set by hand, so the chip's colour is tested without breaking the real
        // connection.
        NorvikCoreService::state()->setWsBagli(true);
        QTRY_COMPARE(chip2->property("renk").value<QColor>(), QColor("#4CAF50"));
        NorvikCoreService::state()->setWsBagli(false);
        QTRY_COMPARE(chip2->property("renk").value<QColor>(), QColor("#F44336"));
    }

    void startAnnouncesAndRemovalUnsubscribes()
    {
        // Reports so far are skipped, so an announcement made by an earlier menu or by the first
        // connection cannot satisfy the wait below.
        const qsizetype from = server.reports().size();
        std::unique_ptr<QQuickItem> menu(makeMenu());
        QVERIFY(menu);
        const auto announcement =
            server.waitFor(SocketIoFixture::isEvent("Norvik.sistem.io.cihaz.baglandi"), kWait, from);
        QVERIFY(announcement.has_value());
        QCOMPARE_JSON((*announcement)["args"][0], Json::object());

        // Becomes null when the state is destroyed, which is how the end of its life is seen
        // below.
        QPointer<SolMenuState> state = stateOf(menu.get());
        QVERIFY(state && state->dinliyor());
        bool stoppedWhileAlive = false;
        // Runs while the menu is being destroyed and records that the state stopped listening when
        // its object could still send signals.
        connect(state.data(), &SolMenuState::dinliyorChanged, this, [&] { stoppedWhileAlive = !state->dinliyor(); });
        QSignalSpy refreshed(state.data(), &SolMenuState::deviceCountsChanged);
        // With the menu gone, this listener is what lets sendTotals see that the event arrived.
        auto unsubscribe = socket->on(SolMenuState::kToplamlarOlayi, [this](const Json &) { ++totalsDelivered; });
        auto guard = qScopeGuard([&] { unsubscribe(); });

        menu.reset();
        QVERIFY(stoppedWhileAlive);
        QVERIFY(state.isNull());
        // An event after the removal: a subscription left on the socket would be called here with
        // its state already gone.
        QVERIFY(sendTotals(Json::parse(R"([{"desktop":3}])")));
        QVERIFY(refreshed.isEmpty());

        // A state ended by hand stays ended.
        SolMenuState kept;
        // Called by hand because no QML engine creates this object; this is the step that starts
        // the listening.
        kept.componentComplete();
        QVERIFY(kept.dinliyor());
        kept.bitir();
        QVERIFY(!kept.dinliyor());
        QSignalSpy keptRefreshed(&kept, &SolMenuState::deviceCountsChanged);
        // The listener added above is still in place, so a true result means that the event did
        // come in and the ended state ignored it.
        QVERIFY(sendTotals(Json::parse(R"([{"desktop":3}])")));
        QVERIFY(keptRefreshed.isEmpty());
        // A missing key reads as 0, so this holds with an empty map too; a count of 3 would mean
        // that the event got through.
        QCOMPARE(kept.deviceCounts().value(QStringLiteral("desktop")).toInt(), 0);
    }
};

// A window needs a GUI application object, which the guiless main of the codec test does not
// create.
QTEST_MAIN(TstSolMenu)
#include "tst_sol_menu.moc"
