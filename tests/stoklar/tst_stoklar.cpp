// The stocks section inside the member area, as the router builds it.
#include "route_shell.h"
#include <router/router.h>
#include <uygulama.h>

#include <QTest>

using norvik::router::Router;
using namespace route_shell;

namespace {

// Drives the router through one real window and reads the result back from the item tree by object
// name. The window is mounted once, before the tests, and it and the router singleton keep their
// state from one test to the next, so each test first goes to the address it needs. The button
// texts serve both as labels and as part of the names the buttons are found by.
const QString kAnaSayfa = QStringLiteral("🏠 Ana Sayfa");
const QString kListe = QStringLiteral("🧬 Stok Listesi");
const QColor kSari(0xFF, 0xEA, 0x00);

} // namespace

class TstStoklar : public QObject
{
    Q_OBJECT
    QQmlApplicationEngine m_engine;
    // Null until initTestCase has mounted the window; the lookups by name start at m_root or at a
    // page found below it.
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;

    QQuickItem *button(const QString &text) const { return findItem(m_root, QStringLiteral("BolumButonu:") + text); }
    static QColor background(QQuickItem *button)
    {
        // A missing entry gives an invalid colour, which equals neither the yellow nor
        // transparent, so it fails the comparison instead of passing as unmarked.
        return button->property("resolved").toMap().value(QStringLiteral("backgroundColor")).value<QColor>();
    }

private Q_SLOTS:
    // Runs once before the tests; if a check fails here, Qt Test skips all of them, so they can
    // use the window and root without checking.
    void initTestCase()
    {
        m_window = mount(m_engine, norvik::sistem::uygulamaAyarlari().appSettings);
        QVERIFY(m_window);
        m_root = rootOutlet(m_window);
        m_window->resize(1200, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void markFollowsTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("yellow");
        QTest::newRow("home") << "/keral/uye/stoklar/ana-sayfa"
                              << QStringList{"BaseWindow", "Uye", "Stoklar", "StoklarAnaSayfa"} << kAnaSayfa;
        QTest::newRow("list") << "/keral/uye/stoklar/liste"
                              << QStringList{"BaseWindow", "Uye", "Stoklar", "StoklarListe"} << kListe;
        // The query must not affect the match: chain and mark are the same as in the plain home
        // row.
        QTest::newRow("home with a query")
            << "/keral/uye/stoklar/ana-sayfa?x=1" << QStringList{"BaseWindow", "Uye", "Stoklar", "StoklarAnaSayfa"}
            << kAnaSayfa;
    }
    void markFollowsTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, chain);
        QFETCH(QString, yellow);
        Router::instance()->go(address);
        // Compared without waiting, so go() has to have built the whole chain by the time it
        // returns.
        QCOMPARE(shownChain(m_root), chain);
        // Both buttons are checked, so a mark left behind also fails: in the list row the list
        // button must be yellow and the home button transparent.
        for (const QString &text : {kAnaSayfa, kListe}) {
            QQuickItem *b = button(text);
            QVERIFY(b);
            QCOMPARE(background(b), text == yellow ? kSari : QColor(Qt::transparent));
            QCOMPARE(b->property("resolved").toMap().value(QStringLiteral("fontSize")).toDouble(), 12.0);
        }
    }

    // A person presses the other button: the page changes under the strip, which stays,
    // and the mark moves with it.
    void pressingGoesToTheTarget()
    {
        // Starting at home makes both presses real changes: first to the list, then back.
        Router::instance()->go(QStringLiteral("/keral/uye/stoklar/ana-sayfa"));
        QQuickItem *layout = findItem(m_root, QStringLiteral("Stoklar"));
        QVERIFY(layout);
        for (const auto &[text, address] : {std::pair{kListe, QStringLiteral("/keral/uye/stoklar/liste")},
                                            std::pair{kAnaSayfa, QStringLiteral("/keral/uye/stoklar/ana-sayfa")}}) {
            QQuickItem *b = button(text);
            QVERIFY(b);
            // A route button takes its action once made: a turn of the event loop later.
            QTRY_VERIFY(b->property("etkin").toBool());
            // Before layout the width may still be 0, and the click would land on the button's
            // edge instead of its middle.
            QTRY_VERIFY(b->isVisible() && b->width() > 0);
            QTest::mouseClick(m_window, Qt::LeftButton, {},
                              b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
            QTRY_COMPARE(Router::instance()->currentPath(), address);
            // Compares the pointer taken before the first press: an equal but rebuilt section
            // would fail.
            QCOMPARE(findItem(m_root, QStringLiteral("Stoklar")), layout);
            QCOMPARE(background(button(text)), kSari);
        }
    }

    // The strip: 10 below the top of the section, 22 high, its first button right at the
    // content frame's left edge, the two buttons 5 apart.
    void stripGeometry()
    {
        Router::instance()->go(QStringLiteral("/keral/uye/stoklar/liste"));
        QQuickItem *strip = findItem(m_root, QStringLiteral("bolumSeridi"));
        QVERIFY(strip);
        QCOMPARE(strip->y(), 10.0);
        QCOMPARE(strip->height(), 22.0);
        QQuickItem *home = button(kAnaSayfa);
        QQuickItem *list = button(kListe);
        // Left edge of the second minus right edge of the first: a home button at 0 and 100 wide
        // puts the list button at 105.
        QCOMPARE(list->x() - (home->x() + home->width()), 5.0);
        QVERIFY(home->height() <= 22.0);
        QQuickItem *frame = findItem(m_root, QStringLiteral("contentFrame"));
        QVERIFY(frame);
        // The two items need not share a parent, so their left edges are compared in scene
        // coordinates.
        QCOMPARE(home->mapToScene(QPointF(0, 0)).x(), frame->mapToScene(QPointF(0, 0)).x());
    }

    void listPageShowsItsFixedLine()
    {
        Router::instance()->go(QStringLiteral("/keral/uye/stoklar/liste"));
        QQuickItem *page = findItem(m_root, QStringLiteral("StoklarListe"));
        QVERIFY(page);
        QQuickItem *picture = findItem(page, QStringLiteral("resim"));
        QCOMPARE(picture->property("source").toUrl(), QUrl(QStringLiteral("qrc:/assets/keral/stok-liste.png")));
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(findItem(page, QStringLiteral("baslik"))->property("text").toString(), QStringLiteral("Stok Listesi"));
        QCOMPARE(findItem(page, QStringLiteral("durum0"))->property("text").toString(),
                 QStringLiteral("🔴 5 Adet Azalan Stoğuuz Mevcuttur"));
        // The status lines are numbered from 0, so a missing durum1 means there is just one.
        QVERIFY(!findItem(page, QStringLiteral("durum1")));
        QQuickItem *heading = findItem(page, QStringLiteral("onerilerBasligi"));
        QCOMPARE(heading->property("text").toString(), QStringLiteral("Stok Listesi"));
        QCOMPARE(heading->property("resolved").toMap().value(QStringLiteral("fontSize")).toDouble(), 18.0);
        // No details button, no card, and nothing on the page that reacts.
        QVERIFY(!findItem(page, QStringLiteral("baslikAyrintilar"))->isVisible());
        // Unlike durum1, this item exists and is only hidden.
        QVERIFY(!findItem(page, QStringLiteral("oneriKarti"))->isVisible());
        const auto items = page->findChildren<QQuickItem *>();
        for (QQuickItem *item : items) {
            // An item without the property reads as false, and hidden controls are allowed to be
            // live.
            if (item->isVisible() && item->property("etkin").toBool())
                QFAIL(qPrintable(QStringLiteral("a live control on the list page: ") + item->objectName()));
        }
        // At most 760 wide and centred in the content frame.
        QQuickItem *column = findItem(page, QStringLiteral("sutun"));
        QVERIFY(column->width() <= 760.0);
        // Centres must agree: on a page 900 wide, a 760 column starts at 70, and 70 + 380 = 450.
        QCOMPARE(column->x() + column->width() / 2, page->width() / 2);
    }
};

QTEST_MAIN(TstStoklar)
#include "tst_stoklar.moc"
