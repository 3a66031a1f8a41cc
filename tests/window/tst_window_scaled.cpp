// The application's window as the start-up shows it on a small, high-density screen:
// the offscreen platform's 800x800 screen at a scale factor of 2 leaves 400x400 logical
// pixels, less than the window asks for.
#include "route_shell.h"
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <uygulama.h>

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using norvik::NorvikCoreService;
using norvik::router::Router;
using namespace route_shell;

class TstWindowScaled : public QObject
{
    Q_OBJECT
    QQuickWindow *m_window = nullptr;

    // The item's rectangle in window coordinates.
    static QRectF inWindow(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        NorvikCoreService::setServiceSettings(norvik::sistem::uygulamaAyarlari());
        QCoro::waitFor(NorvikCoreService::uygulamaCalistir());
        m_window = qobject_cast<QQuickWindow *>(QGuiApplication::topLevelWindows().value(0));
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void fitsTheScreenAndIsCentred()
    {
        // Less room than the 1200x760 the window asks for, in both directions.
        const QRect room = m_window->screen()->availableGeometry();
        QVERIFY(room.width() < 1200 && room.height() < 760);
        QCOMPARE(m_window->geometry(), room);
        QVERIFY(m_window->minimumSize().width() <= room.width());
        QVERIFY(m_window->minimumSize().height() <= room.height());
        // The title bar, the only way to move or close the window, is on the screen.
        QQuickItem *bar = findItem(m_window->contentItem(), QStringLiteral("WindowsUygulamaBaslik"));
        QVERIFY(bar);
        const QRectF shown = inWindow(bar).translated(m_window->position());
        QVERIFY(QRectF(room).contains(shown));
        QQuickItem *close = findItem(bar, QStringLiteral("closeButton"));
        QVERIFY(QRectF(room).contains(inWindow(close).translated(m_window->position())));
    }

    // The start-up hands the window the keyboard: the user-name box has it at once.
    void theUserNameBoxHasTheFocus()
    {
        QQuickItem *box = findItem(m_window->contentItem(), QStringLiteral("KullaniciAdiKutusu"));
        QVERIFY(box);
        QTRY_VERIFY(m_window->activeFocusItem() && m_window->activeFocusItem()->parentItem() == box);
    }

    // The pages keep inside the narrower window: the log-in card, the member menu with a
    // dashboard beside it (its header scaled down), the stocks strip.
    void pagesReflow_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("inside");
        QTest::newRow("log-in") << "/keral/kisi/ana-sayfa" << QStringList{"GirisKarti"};
        QTest::newRow("member home") << "/keral/uye/ana-sayfa" << QStringList{"SolMenu", "sutun", "baslikBlogu"};
        QTest::newRow("stocks") << "/keral/uye/stoklar/liste" << QStringList{"bolumMenusu", "sutun"};
        QTest::newRow("kit log-in") << "/norvik-login" << QStringList{"GirisKarti"};
    }
    void pagesReflow()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, inside);
        Router::instance()->go(address);
        const qreal width = m_window->width();
        for (const QString &name : inside) {
            QQuickItem *item = findItem(m_window->contentItem(), name);
            QVERIFY2(item, qPrintable(name));
            QTRY_VERIFY2(inWindow(item).width() > 0, qPrintable(name));
            // Scaled items count at their shown size.
            const QRectF r = item->mapRectToScene(item->boundingRect());
            QVERIFY2(r.left() >= -0.5 && r.right() <= width + 0.5,
                     qPrintable(QStringLiteral("%1: %2..%3 in %4").arg(name).arg(r.left()).arg(r.right()).arg(width)));
        }
    }
};

QTEST_MAIN(TstWindowScaled)
#include "tst_window_scaled.moc"
