// Where the window first appears, and its edges and corners resizing it as a frame's do.
#include <window/window_placement.h>
#include <window/window_resize_frame.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using norvik::window::firstPlacement;
using norvik::window::WindowResizeFrame;

// Tests the placement and resize arithmetic directly from tables, then the resize frame in a real
// window driven by simulated mouse events. Each window test calls openWindow, which puts the frame
// over an item that counts the presses reaching it; the count tells whether the frame took a press
// or let it through. The window owns both items, and cleanup deletes it after each test or table
// row, so m_frame and m_below are valid only from openWindow to the end of that row.
class TstWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickWindow> m_window;
    WindowResizeFrame *m_frame = nullptr;
    QQuickItem *m_below = nullptr; // stands for the pages under the frame
    int m_pressesBelow = 0;

    class Below : public QQuickItem
    {
    public:
        // An item that accepts no buttons gets no mouse presses, and the count would stay 0
        // whatever the frame did.
        explicit Below(int *presses) : m_presses(presses) { setAcceptedMouseButtons(Qt::LeftButton); }

    protected:
        void mousePressEvent(QMouseEvent *event) override
        {
            ++*m_presses;
            event->accept();
        }

    private:
        // Points at the test object's counter, which outlives the window and this item.
        int *m_presses;
    };

    // `from` is in window coordinates, `by` in screen distance. For a press at (1, 200) in a
    // window at 100,100 and a drag of -30, the target is (71, 300) on the screen: (-29, 200) in
    // the window at first, but (1, 200) once it has moved to x = 70. So the target is fixed before
    // the move and mapped again for the release.
    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, from);
        // The window moves under the pointer while it resizes: follow in window terms.
        const QPoint globalTarget = m_window->mapToGlobal(from) + by;
        QTest::mouseMove(m_window.get(), m_window->mapFromGlobal(globalTarget));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, m_window->mapFromGlobal(globalTarget));
    }

    // A frameless 600x400 window at 100,100 (at least 300x200) with the frame over a page.
    void openWindow()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->setFlags(Qt::Window | Qt::FramelessWindowHint);
        // The same minimum as in the resizedGeometry table; the "past the minimum" row depends on
        // it.
        m_window->setMinimumSize(QSize(300, 200));
        m_window->setGeometry(100, 100, 600, 400);
        // One test object serves all rows, so the count must start again with each window.
        m_pressesBelow = 0;
        m_below = new Below(&m_pressesBelow);
        m_below->setParentItem(m_window->contentItem());
        m_below->setParent(m_window.get()); // a visual parent alone does not delete it
        m_below->setSize(QSizeF(600, 400));
        m_frame = new WindowResizeFrame(m_window->contentItem());
        m_frame->setSize(QSizeF(600, 400));
        // Keeps the frame above the page whatever the order of creation, so it is offered the
        // pointer first.
        m_frame->setZ(10);
        m_window->show();
        // A failed QVERIFY returns only from this helper, not from the test that called it;
        // callers therefore check currentTestFailed() before they use the window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_frame->active());
    }

private Q_SLOTS:
    void firstPlace_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QSize>("minimum");
        // Asked for: 1200x760, at least 480x360.
        QTest::newRow("roomy screen") << QRect(0, 0, 1920, 1080) << QRect(360, 160, 1200, 760) << QSize(480, 360);
        // Centred in the free area, not the whole screen: x = (1280 - 1200) / 2 = 40, y = 32 +
        // (768 - 760) / 2 = 36.
        QTest::newRow("panel at the top") << QRect(0, 32, 1280, 768) << QRect(40, 36, 1200, 760) << QSize(480, 360);
        // Too small both ways, so the window fills it; 640x400 still exceeds the minimum, which
        // stays.
        QTest::newRow("1280x800 at scale 2") << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400) << QSize(480, 360);
        // Each direction is fitted by itself: the width is cut to 1024, the height stays 760 and
        // is centred at (1280 - 760) / 2 = 260.
        QTest::newRow("narrow, tall") << QRect(0, 0, 1024, 1280) << QRect(0, 260, 1024, 760) << QSize(480, 360);
        // The area's own origin counts: x = 1920 + 40.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QRect(1960, 132, 1200, 760) << QSize(480, 360);
        // The minimum shrinks with the screen; left at 480x360 it would push the window past the
        // 400x300 available.
        QTest::newRow("screen below the minimum") << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300) << QSize(400, 300);
    }
    void firstPlace()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, geometry);
        QFETCH(QSize, minimum);
        const auto p = firstPlacement(QSize(1200, 760), QSize(480, 360), available);
        QCOMPARE(p.geometry, geometry);
        QCOMPARE(p.minimumSize, minimum);
        QVERIFY(available.contains(p.geometry));
    }

    // A movement across an edge's direction is ignored: the right edge dragged by (50, 30) only
    // widens the window.
    void resizedGeometry_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        // From 100,100 600x400, at least 300x200.
        QTest::newRow("right wider") << int(Qt::RightEdge) << QPoint(50, 30) << QRect(100, 100, 650, 400);
        // The opposite side stays put: x goes to 50 and the width to 650, so the right side
        // remains at 700.
        QTest::newRow("left wider moves") << int(Qt::LeftEdge) << QPoint(-50, 0) << QRect(50, 100, 650, 400);
        QTest::newRow("bottom taller") << int(Qt::BottomEdge) << QPoint(10, 40) << QRect(100, 100, 600, 440);
        QTest::newRow("top-left corner") << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(20, 30)
                                         << QRect(120, 130, 580, 370);
        QTest::newRow("bottom-right corner")
            << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(-20, 10) << QRect(100, 100, 580, 410);
        // 500 to the right would leave a width of 100. The left edge halts at 700 - 300 = 400, so
        // the window does not slide along once it is at its minimum.
        QTest::newRow("left stops at the minimum") << int(Qt::LeftEdge) << QPoint(500, 0) << QRect(400, 100, 300, 400);
        // Likewise the bottom stays at 500: y stops at 500 - 200 = 300.
        QTest::newRow("top stops at the minimum") << int(Qt::TopEdge) << QPoint(0, 900) << QRect(100, 300, 600, 200);
        QTest::newRow("right stops at the minimum")
            << int(Qt::RightEdge) << QPoint(-900, 0) << QRect(100, 100, 300, 400);
    }
    void resizedGeometry()
    {
        QFETCH(int, edges);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        QCOMPARE(WindowResizeFrame::resized(QRect(100, 100, 600, 400), Qt::Edges(edges), delta, QSize(300, 200)),
                 expected);
    }

    void cleanup() { m_window.reset(); }

    void edgesAndCornersResize_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<int>("cursor");
        QTest::newRow("right edge") << QPoint(597, 200) << QPoint(40, 25) << QRect(100, 100, 640, 400)
                                    << int(Qt::SizeHorCursor);
        QTest::newRow("left edge") << QPoint(1, 200) << QPoint(-30, 0) << QRect(70, 100, 630, 400)
                                   << int(Qt::SizeHorCursor);
        QTest::newRow("bottom edge") << QPoint(300, 398) << QPoint(0, 50) << QRect(100, 100, 600, 450)
                                     << int(Qt::SizeVerCursor);
        QTest::newRow("top edge") << QPoint(300, 2) << QPoint(0, -20) << QRect(100, 80, 600, 420)
                                  << int(Qt::SizeVerCursor);
        // A corner band is longer than the border is wide.
        QTest::newRow("bottom-right corner")
            << QPoint(590, 398) << QPoint(30, 20) << QRect(100, 100, 630, 420) << int(Qt::SizeFDiagCursor);
        // 9 pixels down still counts as the corner here, and both directions change: the top rises
        // by 10 to 90 while the width grows to 610.
        QTest::newRow("top-right corner")
            << QPoint(598, 9) << QPoint(10, -10) << QRect(100, 90, 610, 410) << int(Qt::SizeBDiagCursor);
        QTest::newRow("past the minimum")
            << QPoint(1, 200) << QPoint(500, 0) << QRect(400, 100, 300, 400) << int(Qt::SizeHorCursor);
    }
    void edgesAndCornersResize()
    {
        openWindow();
        if (QTest::currentTestFailed())
            return;
        QFETCH(QPoint, press);
        QFETCH(QPoint, by);
        QFETCH(QRect, expected);
        QFETCH(int, cursor);
        QTest::mouseMove(m_window.get(), press);
        // The cursor follows the hover event, which may be handled later, so it is polled; the new
        // geometry below is polled for the same reason.
        QTRY_COMPARE(int(m_frame->cursor().shape()), cursor);
        drag(press, by);
        QTRY_COMPARE(m_window->geometry(), expected);
        // The frame must keep the press that starts a resize, or the page beneath would react to
        // it too.
        QCOMPARE(m_pressesBelow, 0);
    }

    // Inside the band's edge the page gets the pointer as if the frame were not there.
    void innerPointsReachThePage()
    {
        openWindow();
        if (QTest::currentTestFailed())
            return;
        // The centre, then points 10 pixels from the left and from the bottom edge, just inside
        // the border. The unchanged geometry shows that no click began a resize.
        for (const QPoint p : {QPoint(300, 200), QPoint(10, 200), QPoint(300, 390)}) {
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, p);
        }
        QCOMPARE(m_pressesBelow, 3);
        QCOMPARE(m_window->geometry(), QRect(100, 100, 600, 400));
    }

    void maximisedWindowHasNoEdges()
    {
        openWindow();
        if (QTest::currentTestFailed())
            return;
        m_window->showMaximized();
        QTRY_VERIFY(!m_frame->active());
        // The point where the "left edge" row starts its drag; when the frame does not contain it,
        // the press goes to the page.
        QVERIFY(!m_frame->contains(QPointF(1, 200)));
        m_window->showNormal();
        QTRY_VERIFY(m_frame->active());
        QVERIFY(m_frame->contains(QPointF(1, 200)));
    }
};

QTEST_MAIN(TstWindow)
#include "tst_window.moc"
