// The radial gauge is drawn at the screen's own pixels: at a scale factor of 3 its edges
// are as sharp as at 1 (a picture drawn at 1 and stretched would blur them over three
// pixels); and its parts stand where the settings put them.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// How many pixels of a column are neither the background nor the track: the edge's
// blur, in device pixels.
int blurredPixels(const QImage &image, int x, int fromY, int toY, QRgb track)
{
    int n = 0;
    for (int y = fromY; y < toY; ++y) {
        const QRgb c = image.pixel(x, y) | 0xFF000000;
        const auto near = [&](QRgb a) {
            return qAbs(qRed(c) - qRed(a)) < 8 && qAbs(qGreen(c) - qGreen(a)) < 8 && qAbs(qBlue(c) - qBlue(a)) < 8;
        };
        if (!near(0xFFFFFFFF) && !near(track))
            ++n;
    }
    return n;
}

} // namespace

class TstGauge : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    std::unique_ptr<QQuickWindow> show(int value)
    {
        QQmlComponent component(&m_engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Norvik.Gauge\n"
                                            "Window { width: 200; height: 120; color: 'white'; visible: true\n"
                                            "  RadialGaugeItem { objectName: 'dial'; x: 40; y: 20; value: ")
                              + QByteArray::number(value) + " } }",
                          QUrl());
        auto *window = qobject_cast<QQuickWindow *>(component.create());
        if (!window)
            qWarning() << component.errors();
        return std::unique_ptr<QQuickWindow>(window);
    }

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void sharpAtTheScreensScale()
    {
        auto window = show(0);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const qreal dpr = window->devicePixelRatio();
        QCOMPARE(dpr, 3.0);
        const QImage image = window->grabWindow();
        QCOMPARE(image.width(), int(200 * dpr));
        auto *dial = window->findChild<QQuickItem *>(QStringLiteral("dial"));
        QVERIFY(dial);
        QCOMPARE(dial->width(), 110.0);
        QCOMPARE(dial->height(), 60.0);
        const QRgb track = 0xFFDFE2EC;
        // The top of the arc: its outer edge at y 20 and its inner edge at y 30.
        const int x = int((40 + 55) * dpr);
        QCOMPARE(image.pixel(x, int(25 * dpr)) | 0xFF000000, track);
        QVERIFY2(blurredPixels(image, x, int(17 * dpr), int(23 * dpr), track) <= 2, "outer edge");
        QVERIFY2(blurredPixels(image, x, int(27 * dpr), int(33 * dpr), track) <= 2, "inner edge");
    }

    // The bar runs from the left end to the value; the needle points at it.
    void barAndNeedle_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("angle");
        QTest::newRow("0") << 0 << 0.0;
        QTest::newRow("50") << 50 << 90.0;
        QTest::newRow("100") << 100 << 180.0;
        QTest::newRow("past the end") << 130 << 234.0;
    }
    void barAndNeedle()
    {
        QFETCH(int, value);
        QFETCH(double, angle);
        auto window = show(value);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *dial = window->findChild<QQuickItem *>(QStringLiteral("dial"));
        QCOMPARE(dial->property("needleAngle").toDouble(), angle);
        const QImage image = window->grabWindow();
        const qreal dpr = window->devicePixelRatio();
        const QRgb bar = 0xFF183CCA;
        // On the arc's centre line at the left end (the bar starts there when the value
        // is above the minimum) and at the right end (reached only at the maximum).
        const QPointF centre(40 + 55, 20 + 55);
        auto at = [&](QPointF p) { return image.pixel(int(p.x() * dpr), int(p.y() * dpr)) | 0xFF000000; };
        QCOMPARE(at(centre + QPointF(-50, -8)) == bar, value > 5);
        QCOMPARE(at(centre + QPointF(50, -8)) == bar, value >= 100);
        // The needle's colour along its direction, 30 from the pivot (past the end it
        // points below the arc, out of the gauge's place).
        if (angle <= 180) {
            const double a = qDegreesToRadians(angle);
            QCOMPARE(at(centre + QPointF(-std::cos(a), -std::sin(a)) * 30), QRgb(0xFF193663));
        }
    }
};

int main(int argc, char **argv)
{
    // A screen three times denser than the layout's pixels.
    qputenv("QT_SCALE_FACTOR", "3");
    QGuiApplication app(argc, argv);
    TstGauge test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gauge.moc"
