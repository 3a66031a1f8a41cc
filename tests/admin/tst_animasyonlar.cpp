// The crown of the administrator menu and the gauges of the server status page by their
// timings, on an animation clock the test moves by hand: the crown's half-second wait,
// its one-second fade and two-second growth and the endless back-and-forth; each gauge's
// one-second elastic opening to its value, again each time the page is made, with the
// percentage text a constant of its own.
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QVariantAnimation>

#include <memory>
#include <optional>

namespace {

// A clock that moves only when told to.
class ElleSurulen : public QAnimationDriver
{
public:
    void ilerle(qint64 ms)
    {
        // In frame-sized steps, as the animations would see a real clock.
        for (qint64 kalan = ms; kalan > 0; kalan -= 16) {
            // Animations made since the last step begin on a later turn of the loop.
            QCoreApplication::processEvents();
            m_zaman += std::min<qint64>(16, kalan);
            advance();
        }
    }
    // Time since the driver last started, as the animation system expects: it starts
    // and stops the driver as animations come and go.
    qint64 elapsed() const override { return m_zaman; }

protected:
    void start() override
    {
        m_zaman = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_zaman = 0;
};

QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (root->objectName() == name)
        out << root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        out << named(child, name);
    return out;
}

} // namespace

class TstAnimasyonlar : public QObject
{
    Q_OBJECT

    ElleSurulen m_saat;
    QVariantAnimation m_nabiz;
    QQmlEngine m_engine;

    std::unique_ptr<QQuickItem> make(const QByteArray &qml)
    {
        QQmlComponent component(&m_engine);
        component.setData(qml, QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qWarning() << component.errors();
        return std::unique_ptr<QQuickItem>(item);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_saat.install();
        // Keeps the clock running between animations: a restarted clock would begin
        // again from the wall clock's time.
        m_nabiz.setStartValue(0.0);
        m_nabiz.setEndValue(1.0);
        m_nabiz.setDuration(1000);
        m_nabiz.setLoopCount(-1);
        m_nabiz.start();
    }

    // Times from when the crown is made; the opacity and the size at each.
    void crown_data()
    {
        QTest::addColumn<QList<int>>("zamanlar");
        QTest::addColumn<QList<double>>("opakliklar");
        QTest::addColumn<QList<double>>("boyutlar");
        QTest::newRow("waits half a second at 40 %")
            << QList<int>{0, 250, 490} << QList<double>{0.4, 0.4, 0.4} << QList<double>{1, 1, 1};
        QTest::newRow("fades in a second, grows in two")
            << QList<int>{1000, 1500, 2000, 2500} << QList<double>{0.7, 1, 1, 1}
            << QList<double>{1.025, 1.05, 1.075, 1.1};
        QTest::newRow("backwards: holds, then fades out, shrinking throughout")
            << QList<int>{3000, 3500, 4000, 4500} << QList<double>{1, 1, 0.7, 0.4}
            << QList<double>{1.075, 1.05, 1.025, 1};
        QTest::newRow("forwards again, and again")
            << QList<int>{5000, 5500, 6500, 8500, 10500} << QList<double>{0.7, 1, 1, 0.4, 1}
            << QList<double>{1.025, 1.05, 1.1, 1, 1.1};
    }
    void crown()
    {
        QFETCH(QList<int>, zamanlar);
        QFETCH(QList<double>, opakliklar);
        QFETCH(QList<double>, boyutlar);
        auto tac = make("import Norvik.Sistem\nTacButonu {}");
        QVERIFY(tac);
        QCoreApplication::processEvents();
        qint64 simdi = 0;
        for (qsizetype i = 0; i < zamanlar.size(); ++i) {
            m_saat.ilerle(zamanlar[i] - simdi);
            simdi = zamanlar[i];
            const QByteArray at = QByteArray::number(simdi) + " ms";
            QVERIFY2(qAbs(tac->opacity() - opakliklar[i]) < 0.02,
                     at + ": opacity " + QByteArray::number(tac->opacity()));
            QVERIFY2(qAbs(tac->scale() - boyutlar[i]) < 0.004, at + ": scale " + QByteArray::number(tac->scale()));
        }
    }

    // Six gauges at their values, the percentage texts apart from them; each opening
    // starts at 0, follows the elastic ease-out for a second and overshoots.
    void gauges()
    {
        const QList<double> degerler{20, 42, 24, 4, 4, 1};
        const QStringList yuzdeler{"54%", "54%", "24%", "4%", "4%", "1%"};
        const QEasingCurve elastik = [] {
            QEasingCurve c(QEasingCurve::OutElastic);
            c.setAmplitude(1);
            c.setPeriod(0.4);
            return c;
        }();
        for (int acilis = 0; acilis < 2; ++acilis) {
            auto sayfa = make("import Norvik.Sistem\nAdminSunucuDurumu { width: 800 }");
            QVERIFY(sayfa);
            QCoreApplication::processEvents();
            const auto gostergeler = named(sayfa.get(), QStringLiteral("gosterge"));
            QCOMPARE(gostergeler.size(), 6);
            for (QQuickItem *g : gostergeler)
                QCOMPARE(g->property("shownValue").toDouble(), 0.0);
            // The opening follows the curve frame by frame, from whichever frame it
            // began on.
            double enYuksek = 0;
            std::optional<int> fark;
            for (int t = 16; t <= 1200; t += 16) {
                m_saat.ilerle(16);
                const double cpu = gostergeler[0]->property("shownValue").toDouble();
                const auto egri = [&](int ms) {
                    return 20 * (ms >= 1000 ? 1.0 : ms <= 0 ? 0.0 : elastik.valueForProgress(ms / 1000.0));
                };
                if (!fark) {
                    for (int f : {0, 16, -16, 32, -32})
                        if (qAbs(cpu - egri(t + f)) < 1e-6)
                            fark = f;
                    QVERIFY2(fark, QByteArray::number(t) + " ms: " + QByteArray::number(cpu));
                }
                QVERIFY2(qAbs(cpu - egri(t + *fark)) < 1e-6, QByteArray::number(t) + " ms: " + QByteArray::number(cpu));
                enYuksek = std::max(enYuksek, cpu);
            }
            QVERIFY2(enYuksek > 20 * 1.2, QByteArray::number(enYuksek));
            for (qsizetype i = 0; i < gostergeler.size(); ++i) {
                QQuickItem *g = gostergeler[i];
                QCOMPARE(g->property("shownValue").toDouble(), degerler[i]);
                auto *dial = named(g, QStringLiteral("dial")).value(0);
                QVERIFY(dial);
                QCOMPARE(dial->property("needleAngle").toDouble(), 180 * degerler[i] / 100);
                QCOMPARE(named(g->parentItem(), QStringLiteral("yuzde")).value(0)->property("text").toString(),
                         yuzdeler[i]);
            }
        }
    }
};

QTEST_MAIN(TstAnimasyonlar)
#include "tst_animasyonlar.moc"
