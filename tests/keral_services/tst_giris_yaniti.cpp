// Log-in answers a server may send that the development server never does: only an
// answer carrying a user record logs anybody in; any other shape is a failed log-in
// that changes nothing. Against the HTTPS fixture, which answers as scripted.
#include "http_test_support.h"
#include "test_home.h"
#include <apps/keral/core/services/keral_service.h>
#include <router/router.h>
#include <routes.h>
#include <toast/toast_service.h>

#include <QStandardPaths>

using norvik::Json;
using norvik::NorvikCoreService;
using norvik::sistem::KeralService;
using norvik::toast::ToastService;

namespace {
constexpr int kWait = 20000;
const QString kGiris = QStringLiteral("/fapiv1/keral.Norvik.sistem.giris.yap");
const QString kHata = QStringLiteral("Girilen Bilgileri Kontrol Ediniz.");
} // namespace

// All rows share one fixture, one service and one router, so each row must end with nobody logged
// in. The row that logs in also logs out before it returns; the rows after it count on a null user
// and on being back at "/keral/kisi/ana-sayfa".
class TstGirisYaniti : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    HttpsFixture m_server;
    KeralService *m_service = nullptr;

    // Joins the kind's number and the title, so that one list comparison checks the kind, title,
    // number and order of the toasts.
    static QStringList toastTitles()
    {
        QStringList out;
        for (const norvik::toast::Toast &t : ToastService::instance()->model()->toasts())
            out << QString::number(t.kind) + u'|' + t.title;
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        test_home::useTestIdentity(QStringLiteral("tst_giris_yaniti"));
        // start() returns an error text, empty on success. The client set-up below needs the
        // fixture's address, so the fixture has to be running first.
        const QString started = m_server.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(http_test::setUpClient(m_server.url(), QStringLiteral("/fapiv1/keral."), m_home));
        NorvikCoreService::setSocket(http_test::idleSocket());

        norvik::router::RouterConfig config;
        config.routes = norvik::sistem::routes();
        config.initialLocation = QStringLiteral("/keral/kisi/ana-sayfa");
        norvik::router::Router::instance()->configure(std::move(config));
        m_service = KeralService::instance();
    }

    void cleanupTestCase() { m_server.stop(); }

    // Each reply is a whole envelope that answers() parses as JSON before scripting it. Even the
    // "not JSON" row must therefore be valid JSON on the outside; only its body is plain text.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("reply"); // the fixture's scripted reply
        QTest::addColumn<bool>("logsIn");

        QTest::newRow("a user record") << QByteArray(R"({"body":{"sonuc":{"_id":"u1","isim":"Ada","soyIsim":"Kaya"}}})")
                                       << true;
        QTest::newRow("no sonuc") << QByteArray(R"({"body":{}})") << false;
        QTest::newRow("sonuc null") << QByteArray(R"({"body":{"sonuc":null}})") << false;
        QTest::newRow("sonuc a text") << QByteArray(R"({"body":{"sonuc":"admin"}})") << false;
        QTest::newRow("sonuc a list") << QByteArray(R"({"body":{"sonuc":[{"_id":"u1"}]}})") << false;
        QTest::newRow("a bare list") << QByteArray(R"({"body":[{"_id":"u1"}]})") << false;
        QTest::newRow("not JSON") << QByteArray(R"({"body":"hoş geldiniz"})") << false;
        QTest::newRow("an error envelope")
            << QByteArray(R"({"status":401,"body":{"baslik":"Hata","mesaj":"Yanlış"}})") << false;
    }

    void answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, logsIn);
        // The last check expects exactly one request, so requests from earlier rows must not be
        // counted.
        m_server.reset();
        m_server.script(kGiris, HttpsFixture::Json::array({HttpsFixture::Json::parse(reply.toStdString())}));
        ToastService::instance()->dismissAll();
        // This toast gives both outcomes something to clear: one that left it standing would show
        // two entries instead of one.
        ToastService::instance()->show(ToastService::Info, QStringLiteral("önceki"));
        QSignalSpy userChanged(m_service, &KeralService::aktifKullaniciChanged);

        m_service->girisYap(QStringLiteral("ada"), QStringLiteral("parola"));

        if (logsIn) {
            // wait() returns once control is back in its event loop, so work the service does in
            // the same call after emitting is finished too. The checks below can then read toasts,
            // page and extras without polling.
            QVERIFY(userChanged.wait(kWait));
            QCOMPARE(QString::fromStdString(m_service->aktifKullanici().value("_id", "")), QStringLiteral("u1"));
            QCOMPARE(toastTitles(), QStringList{QString::number(ToastService::Success)
                                                + QStringLiteral("|Sn. Ada Kaya Girişiniz Yapıldı.")});
            QCOMPARE(norvik::router::Router::instance()->currentPath(), QStringLiteral("/keral/uye/ana-sayfa"));
            QCOMPARE(QString::fromStdString(NorvikCoreService::serviceSettings().deviceEventExtras.dump()),
                     QStringLiteral(R"({"kullanici_kimlik":"u1"})"));

            // Logged out again for the next row (the fixture answers the log-out with 200).
            m_service->cikisYap();
            QVERIFY(userChanged.wait(kWait));
            QVERIFY(m_service->aktifKullanici().is_null());
            return;
        }
        // The earlier toast gives way to the error toast; nobody is logged in, the page and
        // the announcement's user stay as they were.
        QTRY_COMPARE_WITH_TIMEOUT(toastTitles(), QStringList{QString::number(ToastService::Error) + u'|' + kHata},
                                  kWait);
        // A failed log-in emits no signal to wait for. The error toast marks the answer as
        // handled, and only after it do these "nothing changed" checks mean anything.
        QVERIFY(userChanged.isEmpty());
        QVERIFY(m_service->aktifKullanici().is_null());
        QCOMPARE(norvik::router::Router::instance()->currentPath(), QStringLiteral("/keral/kisi/ana-sayfa"));
        const Json extras = NorvikCoreService::serviceSettings().deviceEventExtras;
        // The key is absent before the first log-in and null after a log-out; both mean nobody.
        // contains() must come first, because operator[] on a const object may not be used with a
        // missing key.
        QVERIFY(!extras.contains("kullanici_kimlik") || extras["kullanici_kimlik"].is_null());
        QCOMPARE(m_server.received().size(), std::size_t(1));
    }
};

QTEST_MAIN(TstGirisYaniti)
#include "tst_giris_yaniti.moc"
