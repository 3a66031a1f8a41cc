// The user service against the development server: the totals and list requests as the
// server counts them, what they bring, the busy flag's one-second tail, and requests
// that fail leaving the values as they were.
#include "dev_server.h"
#include "server_connection.h"
#include "test_home.h"
#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>
#include <router/router.h>
#include <routes.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>

using norvik::sistem::KeralService;
using norvik::sistem::KullaniciListesiModeli;
using norvik::sistem::KullaniciService;
using Engine = norvik::request_manager::NorvikRequestEngine;

namespace {
constexpr int kWait = 20000;
const QString kListe = QStringLiteral("/keral/admin/kullanicilar/liste");
const QString kToplamlar = QStringLiteral("/keral/admin/kullanicilar/toplamlar");
} // namespace

class TstKullaniciService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    DevServer m_server;
    KullaniciService *m_service = nullptr;

    // Waits until the engine's busy flag has gone on and off again; returns how long it
    // stayed on after `since` was started (-1 when it did not).
    static qint64 busyRun(Engine *engine, QSignalSpy &busy, const QElapsedTimer *endedAt = nullptr)
    {
        while (busy.size() < 2 || engine->busy()) {
            if (!busy.wait(kWait))
                return -1;
        }
        return endedAt ? endedAt->elapsed() : 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        test_home::useHome(m_home, QStringLiteral("tst_kullanici_service"));
        const QString started =
            m_server.start({QStringLiteral("--log-requests"), QStringLiteral("--seed-users"), QStringLiteral("30")});
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(norvik::test::connectToServer(m_server.url()));

        norvik::router::RouterConfig config;
        config.routes = norvik::sistem::routes();
        config.initialLocation = QStringLiteral("/keral/kisi/ana-sayfa");
        norvik::router::Router::instance()->configure(std::move(config));

        KeralService *keral = KeralService::instance();
        QSignalSpy loggedIn(keral, &KeralService::aktifKullaniciChanged);
        keral->girisYap(QStringLiteral("admin"), m_server.adminPassword());
        QVERIFY(loggedIn.wait(kWait));
        QVERIFY(keral->superYonetici());
        m_service = keral->kullaniciService();
        // The log-in reconnects the socket, which then announces the admin's device.
        const QString adminId = QString::fromStdString(keral->aktifKullanici()["_id"].get<std::string>());
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_server.rows(QStringLiteral("SELECT 1 FROM cihazlar WHERE kullanici_kimlik = '%1'").arg(adminId))
                 .isEmpty(),
            kWait);
        QTRY_VERIFY_WITH_TIMEOUT(norvik::NorvikCoreService::state()->wsBagli(), kWait);
    }

    // One request per call, and the map as the server counts.
    void totals()
    {
        const int before = m_server.requests(kToplamlar);
        QSignalSpy changed(m_service, &KullaniciService::toplamlarChanged);
        m_service->toplamlariAl();
        QVERIFY(changed.wait(kWait));
        QTRY_COMPARE(m_server.requests(kToplamlar), before + 1);

        const auto &t = m_service->toplamlar();
        const QStringList counts =
            m_server.rows(QStringLiteral("SELECT COUNT(*), SUM(aktif = 0), SUM(EXISTS (SELECT 1 FROM "
                                         "json_each(yetkiler) WHERE value = 'Süper Yönetici')) "
                                         "FROM kullanicilar"));
        QCOMPARE(counts,
                 QStringList{QStringLiteral("31|0|2")}); // the admin, 30 generated (one of them a super administrator)
        QCOMPARE(
            QString::fromStdString(t.dump()),
            QStringLiteral(
                R"({"kullanici":31,"aktif_kullanici":1,"deaktif_kullanici":0,"sistem_kullanici":2,"soket_sayisi":1})"));
    }

    // One request through the queue; the list as the server keeps it, in its order;
    // busy from the start of the run until a second after its end.
    void listAndBusyTail()
    {
        Engine *istek = m_service->listeIstek();
        const int before = m_server.requests(kListe);
        QSignalSpy busy(istek, &Engine::busyChanged);
        QSignalSpy changed(m_service, &KullaniciService::kullanicilarChanged);
        QElapsedTimer endedAt;
        connect(m_service, &KullaniciService::kullanicilarChanged, this, [&] {
            QVERIFY(istek->busy());
            endedAt.start();
        });
        m_service->kullanicilariAl();
        QVERIFY(!istek->busy()); // the queue starts the run on a later turn
        const qint64 tail = busyRun(istek, busy, &endedAt);
        disconnect(m_service, &KullaniciService::kullanicilarChanged, this, nullptr);
        QCOMPARE(changed.size(), 1);
        QVERIFY2(tail >= 990 && tail < 1800, qPrintable(QString::number(tail)));
        QCOMPARE(m_server.requests(kListe), before + 1);

        const QStringList rows = m_server.rows(QStringLiteral(
            "SELECT id, isim, soy_isim, EXISTS (SELECT 1 FROM json_each(yetkiler) WHERE value = 'Süper Yönetici') "
            "FROM kullanicilar ORDER BY olusturma, id"));
        const auto &liste = m_service->kullanicilar();
        QStringList got;
        for (qsizetype i = 0; i < liste.size(); ++i)
            got << liste.id(i).value_or(QString()) + u'|' + liste.isim(i) + u'|' + liste.soyIsim(i) + u'|'
                       + (liste.superYonetici(i) ? u'1' : u'0');
        QCOMPARE(got, rows);

        // The model over it, as the page's cards read it.
        KullaniciListesiModeli *model = m_service->kullaniciModeli();
        QCOMPARE(model->rowCount(), int(liste.size()));
        const QModelIndex first = model->index(0);
        QCOMPARE(model->data(first, KullaniciListesiModeli::IsimSatiri).toString(),
                 QStringLiteral("Sistem Yöneticisi"));
        QCOMPARE(model->data(first, KullaniciListesiModeli::SuperYonetici).toBool(), true);
        QCOMPARE(model->data(first, KullaniciListesiModeli::ProfilResmi).toString(),
                 KeralService::profilResmiAdresiOf(KeralService::instance()->aktifKullanici()));
    }

    // Last: stops the server. Failed runs keep both values; busy ends a second after the
    // last attempt.
    void failuresKeepTheValues()
    {
        const QString totals = QString::fromStdString(m_service->toplamlar().dump());
        const qsizetype users = m_service->kullanicilar().size();
        QVERIFY(users > 0);
        m_server.kill();

        QSignalSpy toplamlarChanged(m_service, &KullaniciService::toplamlarChanged);
        QSignalSpy kullanicilarChanged(m_service, &KullaniciService::kullanicilarChanged);
        QSignalSpy listBusy(m_service->listeIstek(), &Engine::busyChanged);
        QSignalSpy totalsBusy(m_service->toplamlarIstek(), &Engine::busyChanged);
        QElapsedTimer timer;
        timer.start();
        m_service->toplamlariAl();
        m_service->kullanicilariAl();
        QVERIFY(busyRun(m_service->listeIstek(), listBusy) >= 0);
        QVERIFY(busyRun(m_service->toplamlarIstek(), totalsBusy) >= 0);
        // Three attempts 300 ms apart, then the second of the tail.
        QVERIFY2(timer.elapsed() >= 1600, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(toplamlarChanged.size(), 0);
        QCOMPARE(kullanicilarChanged.size(), 0);
        QCOMPARE(QString::fromStdString(m_service->toplamlar().dump()), totals);
        QCOMPARE(m_service->kullanicilar().size(), users);
    }
};

QTEST_MAIN(TstKullaniciService)
#include "tst_kullanici_service.moc"
