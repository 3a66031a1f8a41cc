// The shell's nesting of layouts and page, its entry animation, the focus inside routed
// pages and its hooks, on the real route tree and the real QML views.
#include "route_shell.h"
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <ui/themes/norvik_themes.h>
#include <uygulama.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>

using norvik::NorvikCoreService;
using norvik::router::Router;
using namespace route_shell;

class TstRouteShell : public QObject
{
    Q_OBJECT
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;
    QStringList m_entered;

    // The views that are still coming in, and how far below their place they are in all.
    QStringList comingIn(qreal *offset = nullptr) const
    {
        QStringList out;
        qreal sum = 0;
        for (QQuickItem *outlet : outlets(m_root)) {
            QQuickItem *container = entryContainer(outlet);
            sum += container->y();
            if (container->y() > 0.01 || container->opacity() < 0.99)
                out.append(viewOf(outlet)->objectName());
        }
        if (offset)
            *offset = sum;
        return out;
    }

    void settle() { QTRY_VERIFY_WITH_TIMEOUT(comingIn().isEmpty(), 3000); }

private Q_SLOTS:
    void initTestCase()
    {
        norvik::NorvikAppSettings app = norvik::sistem::uygulamaAyarlari().appSettings;
        app.afterRouteTransition = [this](const QString &path) { m_entered.append(path); };
        m_engine = new QQmlApplicationEngine(this);
        m_window = mount(*m_engine, std::move(app));
        QVERIFY(m_window);
        m_root = rootOutlet(m_window);
        QVERIFY(m_root);
    }

    void opensTheFirstAddress()
    {
        QCOMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/kisi/ana-sayfa"));
        QCOMPARE(shownChain(m_root), (QStringList{"BaseWindow", "Kisi", "AnaSayfa"}));
        QVERIFY(m_entered.contains(QStringLiteral("/keral/kisi/ana-sayfa")));
        QCOMPARE(m_window->title(), QStringLiteral("Norvik Sistem"));
        QVERIFY(!m_window->isVisible()); // shown only by the start-up, once ready
        // The first page comes in once, with the window layout around it: one fade and
        // one 25 px move, not one per nested view.
        qreal offset = 0;
        QCOMPARE(comingIn(&offset), QStringList{"BaseWindow"});
        QCOMPARE(offset, 25.0);
        settle();
    }

    void nestsLayoutsAroundThePage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("stock list") << "/keral/uye/stoklar/liste"
                                    << QStringList{"BaseWindow", "Uye", "Stoklar", "StoklarListe"};
        QTest::newRow("users beside member menu")
            << "/keral/uye/admin/kullanicilar" << QStringList{"BaseWindow", "Uye", "AdminKullanicilar"};
        QTest::newRow("users beside admin menu")
            << "/keral/admin/kullanicilar" << QStringList{"BaseWindow", "Admin", "AdminKullanicilar"};
        // The window's surface and title bar stay, so the window can still be moved,
        // closed and led elsewhere from its menu.
        QTest::newRow("unknown keeps the window layout")
            << "/keral/uye/stoklar" << QStringList{"BaseWindow", "BilinmeyenRota"};
        QTest::newRow("back to the log-in page")
            << "/keral/kisi/ana-sayfa" << QStringList{"BaseWindow", "Kisi", "AnaSayfa"};
    }
    void nestsLayoutsAroundThePage()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, chain);
        Router::instance()->go(address);
        QCOMPARE(Router::instance()->currentPath(), address);
        QCOMPARE(shownChain(m_root), chain);
    }

    // Every address of the tree opens its layouts and page without a QML error: a view
    // that lacks an import fails only when it is first built.
    void opensEveryAddress()
    {
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("qrc:/.*(is not a type|is not installed|unavailable|ReferenceError|TypeError|Cannot "
                           "assign|Unable to assign)")));
        const QStringList patterns = Router::instance()->tree().patterns();
        QVERIFY(patterns.size() > 10);
        const QRegularExpression parameter(QStringLiteral(":[A-Za-z0-9_]+(\\([^/]*\\))?"));
        for (QString address : patterns) {
            address.replace(parameter, QStringLiteral("x"));
            if (!address.startsWith(QLatin1Char('/')))
                address.prepend(QLatin1Char('/')); // the catch-all
            Router::instance()->go(address);
            QCOMPARE(Router::instance()->currentPath(), address);
            const QStringList chain = shownChain(m_root);
            QVERIFY2(!chain.isEmpty() && !chain.constLast().isEmpty(), qPrintable(address));
        }
    }

    void sideMenuAndUnknownPageContent()
    {
        Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa"));
        QVERIFY(m_window->findChild<QQuickItem *>(QStringLiteral("SolMenu")));
        Router::instance()->go(QStringLiteral("/nowhere"));
        QTRY_VERIFY(!m_window->findChild<QQuickItem *>(QStringLiteral("SolMenu")));
        auto *page = m_window->findChild<QQuickItem *>(QStringLiteral("BilinmeyenRota"));
        QVERIFY(page);
        const QString text = QStringLiteral("Sayfaya Ulaşılamadı");
        bool found = false;
        const auto items = page->findChildren<QQuickItem *>();
        for (QQuickItem *item : items)
            found = found || item->property("text").toString() == text;
        QVERIFY2(found, "the unknown page shows its message");
        // Above it, the title bar with its menu back into the application.
        QQuickItem *bar = findItem(viewOf(m_root), QStringLiteral("WindowsUygulamaBaslik"));
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->property("title").toString(), QStringLiteral("🔎 Norvik Sistem"));
    }

    void followsThePlatformBrightness()
    {
        const QPalette original = QGuiApplication::palette();
        QCOMPARE(norvik::NorvikThemes::instance()->isDark(), false);
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        QGuiApplication::setPalette(dark);
        QTRY_COMPARE(NorvikCoreService::state()->parlaklik(), norvik::NorvikCoreState::Dark);
        QCOMPARE(norvik::NorvikThemes::instance()->isDark(), true);
        QGuiApplication::setPalette(original);
        QTRY_COMPARE(norvik::NorvikThemes::instance()->isDark(), false);
    }

    void keepsLayoutsThatStayAndAnimatesTheNewPage()
    {
        Router::instance()->go(QStringLiteral("/keral/uye/pdks"));
        auto *uyeOutlet = firstOutletBelow(viewOf(m_root));
        QVERIFY(uyeOutlet);
        auto *uyeBefore = viewOf(uyeOutlet);
        settle();

        m_entered.clear();
        Router::instance()->go(QStringLiteral("/keral/uye/projeler"));
        QCOMPARE(viewOf(uyeOutlet), uyeBefore); // the member layout stays
        QCOMPARE(m_entered, QStringList{QStringLiteral("/keral/uye/projeler")});

        // The new page starts 25 px low and transparent, then settles.
        QQuickItem *container = entryContainer(innermostOutlet(m_root));
        QVERIFY(container);
        QVERIFY(container->opacity() < 0.2);
        QVERIFY(container->y() > 20);
        QTRY_COMPARE_WITH_TIMEOUT(container->y(), 0.0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(container->opacity(), 1.0, 2000);
    }

    // Whatever the navigation builds, the outermost new view alone fades and moves.
    void oneEntryAnimationPerNavigation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("animated");
        QTest::newRow("a page in the same layouts") << "/keral/uye/pdks"
                                                    << "/keral/uye/projeler" << QStringList{"Projeler"};
        QTest::newRow("another area") << "/keral/kisi/ana-sayfa"
                                      << "/keral/uye/ana-sayfa" << QStringList{"Uye"};
        QTest::newRow("a new nested layout") << "/keral/uye/ana-sayfa"
                                             << "/keral/uye/stoklar/liste" << QStringList{"Stoklar"};
        QTest::newRow("from the unknown page") << "/nowhere"
                                               << "/keral/admin/ana-sayfa" << QStringList{"Admin"};
    }
    void oneEntryAnimationPerNavigation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, animated);
        Router::instance()->go(from);
        settle();
        Router::instance()->go(to);
        qreal offset = 0;
        QCOMPARE(comingIn(&offset), animated);
        QCOMPARE(offset, 25.0);
        settle();
    }

    // The router's loaders are focus scopes: a box that asks for the focus in a routed
    // page gets it only when each of them passes it on. Keys typed at once go there.
    void routedPageTakesTheFocusItAsksFor()
    {
        Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        for (int round = 0; round < 2; ++round) {
            Router::instance()->go(QStringLiteral("/keral/kisi/ana-sayfa"));
            QQuickItem *box = findItem(viewOf(m_root), QStringLiteral("KullaniciAdiKutusu"));
            QVERIFY(box);
            QTRY_VERIFY(m_window->activeFocusItem() && m_window->activeFocusItem()->parentItem() == box);
            for (const char key : {'a', 'd', 'a'})
                QTest::keyClick(m_window, key);
            QQuickItem *page = viewOf(innermostOutlet(m_root));
            QCOMPARE(page->property("kullaniciAdi").toString(), QStringLiteral("ada"));
            Router::instance()->go(QStringLiteral("/keral/uye/ana-sayfa")); // and back again
        }
        m_window->hide();
    }

    // The entry animation runs on the clock from its start: a frame drawn late shows the
    // page as far as it has come by then (Qt's own animations start their clock only
    // when the event loop is back, and would draw it transparent and 25 px low), and the
    // page is in place once 300 ms (the move) and 500 ms (the fade) have passed, never
    // before, with its opacity rising frame by frame.
    void entryAnimationRunsOnTheClock()
    {
        QQuickWindow window;
        window.resize(100, 100);
        auto *page = new QQuickItem(window.contentItem());
        page->setSize(QSizeF(100, 100));
        QQmlComponent component(m_engine, norvik::defaultRouteTransition());
        std::unique_ptr<QObject> animation(
            component.createWithInitialProperties({{QStringLiteral("sayfa"), QVariant::fromValue(page)}}));
        QVERIFY2(animation, qPrintable(component.errorString()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        struct Frame
        {
            qint64 ms;
            qreal opacity, y;
        };
        QList<Frame> frames;
        QElapsedTimer clock;
        // Read while the frame is synchronised: the GUI thread waits meanwhile.
        connect(
            &window, &QQuickWindow::beforeSynchronizing, this,
            [&] {
                frames.append({clock.elapsed(), page->opacity(), page->y()});
            },
            Qt::DirectConnection);
        clock.start();
        QVERIFY(QMetaObject::invokeMethod(animation.get(), "start"));
        QCOMPARE(page->opacity(), 0.0);
        QCOMPARE(page->y(), 25.0);
        QThread::msleep(100); // busy: no frame and no event meanwhile
        QTRY_VERIFY(!frames.isEmpty());
        QVERIFY2(frames.first().opacity >= 0.19, qPrintable(QString::number(frames.first().opacity)));
        QVERIFY2(frames.first().y <= 25 * (1 - 0.09 / 0.3), qPrintable(QString::number(frames.first().y)));

        QTRY_COMPARE_WITH_TIMEOUT(page->opacity(), 1.0, 3000);
        QVERIFY(clock.elapsed() >= 499);
        QCOMPARE(page->y(), 0.0);
        for (qsizetype i = 1; i < frames.size(); ++i) {
            QVERIFY(frames[i].opacity >= frames[i - 1].opacity);
            QVERIFY(frames[i].y <= frames[i - 1].y);
            // A frame drawn before the end shows the page on its way (1 ms for the
            // millisecond clock of the animation).
            if (frames[i].ms < 499)
                QVERIFY2(frames[i].opacity < 1, qPrintable(QString::number(frames[i].ms)));
        }
    }
};

QTEST_MAIN(TstRouteShell)
#include "tst_route_shell.moc"
