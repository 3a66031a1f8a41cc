// The shell's nesting of layouts and page, its entry animation and its hooks, on the
// real route tree and the real QML views.
#include "norvik_core_service.h"
#include "norvik_themes.h"
#include "router.h"
#include "routes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

using norvik::NorvikCoreService;
using norvik::router::Router;

namespace {

bool isOutlet(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String("RouteOutlet"));
}

QQuickItem *firstOutletBelow(QQuickItem *item)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (isOutlet(child))
            return child;
    }
    for (QQuickItem *child : children) {
        if (QQuickItem *found = firstOutletBelow(child))
            return found;
    }
    return nullptr;
}

// The object names of the views from the outermost layout to the page.
QStringList shownChain(QQuickItem *outlet)
{
    QStringList out;
    while (outlet) {
        auto *view = outlet->property("view").value<QQuickItem *>();
        if (!view)
            break;
        out.append(view->objectName());
        outlet = firstOutletBelow(view);
    }
    return out;
}

QQuickItem *innermostOutlet(QQuickItem *outlet)
{
    for (;;) {
        auto *view = outlet->property("view").value<QQuickItem *>();
        QQuickItem *next = view ? firstOutletBelow(view) : nullptr;
        if (!next)
            return outlet;
        outlet = next;
    }
}

} // namespace

class TstRouteShell : public QObject
{
    Q_OBJECT
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;
    QStringList m_entered;

private slots:
    void initTestCase()
    {
        norvik::NorvikServiceSettings settings;
        settings.appSettings.routes = norvik::sistem::routes();
        settings.appSettings.title = QStringLiteral("Norvik Sistem");
        settings.appSettings.firstRouteUrl = QStringLiteral("/keral/kisi/ana-sayfa");
        settings.appSettings.afterRouteTransition = [this](const QString &path) { m_entered.append(path); };
        NorvikCoreService::setServiceSettings(std::move(settings));

        m_engine = new QQmlApplicationEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
        QVERIFY(!m_engine->rootObjects().isEmpty());
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        m_root = m_window->findChild<QQuickItem *>(QStringLiteral("rootOutlet"));
        QVERIFY(m_root);
    }

    void opensTheFirstAddress()
    {
        QCOMPARE(Router::instance()->currentPath(), QStringLiteral("/keral/kisi/ana-sayfa"));
        QCOMPARE(shownChain(m_root), (QStringList{"BaseWindow", "Kisi", "AnaSayfa"}));
        QVERIFY(m_entered.contains(QStringLiteral("/keral/kisi/ana-sayfa")));
        QCOMPARE(m_window->title(), QStringLiteral("Norvik Sistem"));
        QVERIFY(!m_window->isVisible()); // shown only by the start-up, once ready
    }

    void nestsLayoutsAroundThePage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("stock list") << "/keral/uye/stoklar/liste"
                                    << QStringList{"BaseWindow", "Uye", "Stoklar", "StoklarListe"};
        QTest::newRow("users beside member menu") << "/keral/uye/admin/kullanicilar"
                                                  << QStringList{"BaseWindow", "Uye", "AdminKullanicilar"};
        QTest::newRow("users beside admin menu") << "/keral/admin/kullanicilar"
                                                 << QStringList{"BaseWindow", "Admin", "AdminKullanicilar"};
        QTest::newRow("unknown shows no window layout") << "/keral/uye/stoklar" << QStringList{"BilinmeyenRota"};
        QTest::newRow("back to the log-in page") << "/keral/kisi/ana-sayfa" << QStringList{"BaseWindow", "Kisi", "AnaSayfa"};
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
        QTest::failOnWarning(QRegularExpression(QStringLiteral(
            "qrc:/.*(is not a type|is not installed|unavailable|ReferenceError|TypeError|Cannot assign|Unable to assign)")));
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
        auto *uyeOutlet = firstOutletBelow(m_root->property("view").value<QQuickItem *>());
        QVERIFY(uyeOutlet);
        auto *uyeBefore = uyeOutlet->property("view").value<QQuickItem *>();

        m_entered.clear();
        Router::instance()->go(QStringLiteral("/keral/uye/projeler"));
        QCOMPARE(uyeOutlet->property("view").value<QQuickItem *>(), uyeBefore); // the member layout stays
        QCOMPARE(m_entered, QStringList{QStringLiteral("/keral/uye/projeler")});

        // The new page starts 25 px low and transparent, then settles.
        QQuickItem *pageOutlet = innermostOutlet(m_root);
        auto *container = pageOutlet->property("view").value<QQuickItem *>()->parentItem()->parentItem();
        QVERIFY(container);
        QVERIFY(container->opacity() < 0.2);
        QVERIFY(container->y() > 20);
        QTRY_COMPARE_WITH_TIMEOUT(container->y(), 0.0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(container->opacity(), 1.0, 2000);
    }
};

QTEST_MAIN(TstRouteShell)
#include "tst_route_shell.moc"
