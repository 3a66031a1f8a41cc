// Log-in and log-out against the development server: outcome, toasts, the device
// announcement the server stored, the last answer deciding, a failed log-out; the
// super-administrator test and the profile picture address.
#include "dev_server.h"
#include "server_connection.h"
#include "test_home.h"
#include <apps/keral/core/services/keral_service.h>
#include <apps/keral/core/services/kullanici_service.h>
#include <migration/shared_http_client.h>
#include <router/router.h>
#include <routes.h>
#include <services/norvik_core_service.h>
#include <toast/toast_service.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using norvik::Json;
using norvik::NorvikCoreService;
using norvik::sistem::KeralService;
using norvik::toast::ToastService;

namespace {
// Milliseconds, as an upper limit: a wait ends as soon as its condition holds, so only a failing
// check takes the full 20 seconds.
constexpr int kWait = 20000;

// Returns the whole file trimmed at both ends, not just one line; parola() does the splitting. A
// file that cannot be opened gives an empty string.
QString readLine(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}
} // namespace

// The tests run in the order they are declared and share one server, one service and one router,
// so the order matters. The failed log-in comes before any successful one because it expects the
// extras to have no user key yet, and the failed log-out comes last because it kills the server. A
// new test should go between them and must allow for whoever the previous test left logged in.
class TstKeralService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    DevServer m_server;
    KeralService *m_service = nullptr;

    // The administrator's password comes from the server object, the others from a file in the
    // server's data directory. An unknown user gives an empty string, which callers notice as a
    // failed log-in or check for themselves.
    QString parola(const QString &user) const
    {
        if (user == QLatin1String("admin"))
            return m_server.adminPassword();
        // "name password" or "name: password" lines.
        const QStringList lines = readLine(m_server.dataPath() + QStringLiteral("/demo-passwords.txt")).split('\n');
        for (const QString &line : lines) {
            // Runs of blanks, colons and equals signs count as one separator, so "ada: x1" and
            // "ada x1" both give {"ada", "x1"}. The last part is taken as the password, so a
            // password must not contain any of these characters.
            const QStringList parts = line.split(QRegularExpression(QStringLiteral("[\\s:=]+")), Qt::SkipEmptyParts);
            if (parts.size() >= 2 && parts[0] == user)
                return parts.last();
        }
        return {};
    }

    // The user the server stored for this device's last announcement ("" for null).
    QString storedUser() const
    {
        // A default QSettings depends on the application's identity, so the test identity must be
        // set before this can find the device's own id.
        const QString deviceId = QSettings().value(QStringLiteral("device_id")).toString();
        return m_server.rows(QStringLiteral("SELECT kullanici_kimlik FROM cihazlar WHERE cihaz_kimlik = ?"), {deviceId})
            .value(0, QStringLiteral("<none>"));
    }

    // Looks at one kind only, so a stray toast of another kind goes unnoticed here; the tests
    // compare the model's count as well to rule that out.
    QStringList toastTitles(ToastService::Kind kind) const
    {
        QStringList out;
        for (const norvik::toast::Toast &t : ToastService::instance()->model()->toasts())
            if (t.kind == kind)
                out << t.title;
        return out;
    }

    // Null, a non-object and a record without "_id" all give an empty string. An "_id" that is not
    // text makes get() throw.
    static QString id(const Json &user)
    {
        return user.is_object() && user.contains("_id") ? QString::fromStdString(user["_id"].get<std::string>())
                                                        : QString();
    }

    // The spy is attached before the request so that the signal cannot be missed. A refused log-in
    // emits nothing, so false comes back only after the full kWait.
    bool logIn(const QString &user)
    {
        QSignalSpy changed(m_service, &KeralService::aktifKullaniciChanged);
        m_service->girisYap(user, parola(user));
        return changed.wait(kWait);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        test_home::useHome(m_home, QStringLiteral("tst_keral_service"));
        // The demo users are needed by the tests that log in as "ayse.demir", whose password
        // parola() looks up in the server's data directory.
        const QString started = m_server.start({QStringLiteral("--demo-users")});
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(norvik::test::connectToServer(m_server.url()));

        norvik::router::RouterConfig config;
        config.routes = norvik::sistem::routes();
        config.initialLocation = QStringLiteral("/keral/kisi/ana-sayfa");
        norvik::router::Router::instance()->configure(std::move(config));

        // Both arguments are null: the service is created without any QML engine, and the next
        // test checks that an engine created later gets this same object.
        m_service = KeralService::create(nullptr, nullptr);
        QVERIFY(m_service);
    }

    // Also runs after the last test has killed the server, so stop() is called on a process that
    // is already gone.
    void cleanupTestCase() { m_server.stop(); }

    // One instance whoever asks, QML included (a page and the side menu must see the same
    // user), and KeralService brought its user service with built engines.
    void oneInstanceForEverybody()
    {
        QCOMPARE(KeralService::instance(), m_service);
        QCOMPARE(KeralService::create(nullptr, nullptr), m_service);
        {
            // The inner block destroys the engine before the checks that follow it. Within the
            // block, the created object is declared last and so goes first, before its component
            // and engine.
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData(
                "import QtQml\nimport Norvik.Sistem\n"
                "QtObject { property QtObject giris: KeralService; property QtObject kullanici: KullaniciService }",
                QUrl());
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(component.errorString()));
            // Compares addresses, not contents: a second instance with equal values would fail
            // here.
            QCOMPARE(object->property("giris").value<QObject *>(), m_service);
            QCOMPARE(object->property("kullanici").value<QObject *>(), m_service->kullaniciService());
        }
        // The engine's end leaves the services alive: they live for the process.
        QCOMPARE(KeralService::instance(), m_service);
        auto *users = m_service->kullaniciService();
        QVERIFY(users);
        QCOMPARE(norvik::sistem::KullaniciService::instance(), users);
        QVERIFY(users->listeIstek() && users->toplamlarIstek() && users->ekleIstek());
        QCOMPARE(users->listeIstek()->path, QStringLiteral("/keral/admin/kullanicilar/liste"));
        // Compares the dumped text, so the order of the keys counts too. It is not alphabetical,
        // so Json has to keep the order of insertion. All counters are zero because no totals have
        // been fetched yet.
        QCOMPARE(
            QString::fromStdString(users->toplamlar().dump()),
            QStringLiteral(
                R"({"kullanici":0,"aktif_kullanici":0,"deaktif_kullanici":0,"sistem_kullanici":0,"soket_sayisi":0})"));
    }

    void failedLogInChangesNothing()
    {
        auto *toasts = ToastService::instance();
        toasts->show(ToastService::Info, QStringLiteral("önceki"));
        m_service->girisYap(QStringLiteral("admin"), QStringLiteral("yanlış-parola"));
        // A failed log-in gives no signal, so the error toast is polled for; the checks after it
        // rely on the answer having been handled.
        QTRY_COMPARE_WITH_TIMEOUT(toastTitles(ToastService::Error),
                                  QStringList{QStringLiteral("Girilen Bilgileri Kontrol Ediniz.")}, kWait);
        QCOMPARE(toasts->model()->count(), 1); // the earlier toast was dismissed
        QVERIFY(m_service->aktifKullanici().is_null());
        // The key must be missing altogether, which holds only while no log-in or log-out has
        // succeeded in this process: a log-out leaves it behind with the value null.
        QVERIFY(!NorvikCoreService::serviceSettings().deviceEventExtras.contains("kullanici_kimlik"));
        QCOMPARE(norvik::router::Router::instance()->currentPath(), QStringLiteral("/keral/kisi/ana-sayfa"));
    }

    // Log-in then log-out: the record, the toast, the page, and what the server stored
    // from the announcements that followed.
    void logInThenLogOut()
    {
        QVERIFY(logIn(QStringLiteral("admin")));
        const Json user = m_service->aktifKullanici();
        QVERIFY(!id(user).isEmpty());
        QVERIFY(m_service->superYonetici());
        // The expected title is built from the received record, so the test does not depend on the
        // administrator's name on the server.
        QCOMPARE(toastTitles(ToastService::Success),
                 QStringList{QStringLiteral("Sn. ") + QString::fromStdString(user["isim"].get<std::string>()) + ' '
                             + QString::fromStdString(user["soyIsim"].get<std::string>())
                             + QStringLiteral(" Girişiniz Yapıldı.")});
        QCOMPARE(ToastService::instance()->model()->count(), 1);
        QCOMPARE(norvik::router::Router::instance()->currentPath(), QStringLiteral("/keral/uye/ana-sayfa"));
        QCOMPARE(QString::fromStdString(NorvikCoreService::serviceSettings().deviceEventExtras.dump()),
                 QStringLiteral("{\"kullanici_kimlik\":\"") + id(user) + QStringLiteral("\"}"));
        // The announcement travels to the server separately from the log-in answer, so the stored
        // row may lag behind the signal and has to be polled.
        QTRY_COMPARE_WITH_TIMEOUT(storedUser(), id(user), kWait);

        // A fresh spy, created after the log-in, so that only the log-out's signal can satisfy the
        // wait.
        QSignalSpy changed(m_service, &KeralService::aktifKullaniciChanged);
        m_service->cikisYap();
        QVERIFY(changed.wait(kWait));
        QVERIFY(m_service->aktifKullanici().is_null());
        QCOMPARE(ToastService::instance()->model()->count(), 1);
        QCOMPARE(toastTitles(ToastService::Info), QStringList{QStringLiteral("Çıkışınız Yapıldı.")});
        QCOMPARE(norvik::router::Router::instance()->currentPath(), QStringLiteral("/keral/kisi/ana-sayfa"));
        QCOMPARE(QString::fromStdString(NorvikCoreService::serviceSettings().deviceEventExtras.dump()),
                 QStringLiteral(R"({"kullanici_kimlik":null})"));
        QTRY_COMPARE_WITH_TIMEOUT(storedUser(), QString(), kWait);
    }

    // The member side menu reads the same service: its name line, profile picture and
    // "Admin Paneli" entry follow whoever is logged in.
    void sideMenuFollowsTheUser()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Norvik.Sistem\nSolMenu { height: 700 }", QUrl());
        std::unique_ptr<QObject> menu(component.create());
        QVERIFY2(menu, qPrintable(component.errorString()));
        // Loaders and repeaters make their items children in the item tree only.
        std::function<QQuickItem *(QQuickItem *, const QString &)> findIn = [&](QQuickItem *root, const QString &name) {
            if (root->objectName() == name)
                return root;
            // Searches depth first in child order and returns the first match, so with duplicate
            // object names the earlier item wins.
            for (QQuickItem *child : root->childItems())
                if (QQuickItem *found = findIn(child, name))
                    return found;
            // The cast keeps the lambda's deduced return type the same in all its return
            // statements; a bare nullptr would not compile.
            return static_cast<QQuickItem *>(nullptr);
        };
        auto *root = qobject_cast<QQuickItem *>(menu.get());
        QVERIFY(root);
        // Looks the item up again on each call instead of keeping a pointer, so an item rebuilt
        // after a change of user is still found.
        auto find = [&](const char *name) { return findIn(root, QLatin1String(name)); };
        auto adminEntry = [&] { return find("SolMenuItem:Admin Paneli"); };
        // The rows below dereference these results unchecked. The admin entry has to exist even
        // for users who may not see it, since its visibility is read from a property.
        QVERIFY(find("IsimSatiri") && find("ProfilResmi") && adminEntry());

        struct Row
        {
            QString user, name;
            bool admin;
        };
        // The rows run in order on one menu. The second logs in over the administrator without a
        // log-out between, so the menu must also follow a direct switch. With nobody logged in,
        // the name line is a single space, not empty.
        const std::vector<Row> rows{
            {QStringLiteral("admin"), QStringLiteral("Sistem Yöneticisi"), true},
            {QStringLiteral("ayse.demir"), QStringLiteral("Ayşe Demir"), false},
            {QString(), QStringLiteral(" "), false}, // logged out
        };
        for (const Row &r : rows) {
            if (r.user.isEmpty()) {
                QSignalSpy changed(m_service, &KeralService::aktifKullaniciChanged);
                m_service->cikisYap();
                QVERIFY(changed.wait(kWait));
            } else {
                QVERIFY2(logIn(r.user), qPrintable(r.user));
            }
            const QString who = r.user.isEmpty() ? QStringLiteral("nobody") : r.user;
            QVERIFY2(find("IsimSatiri")->property("text").toString() == r.name, qPrintable(who));
            QVERIFY2(adminEntry()->property("gosterilir").toBool() == r.admin, qPrintable(who));
            const QString picture = find("ProfilResmi")->property("imageUrl").toString();
            const QString idText = r.user.isEmpty() ? QStringLiteral("null") : id(m_service->aktifKullanici());
            // The dots on both sides make the whole id match: an address holding a longer id that
            // merely contains this one would fail.
            QVERIFY2(picture.contains(QStringLiteral(".kullanici.") + idText + QStringLiteral(".profilResmi")),
                     qPrintable(who + QStringLiteral(": ") + picture));
        }
    }

    // Two log-ins started together: each answer is handled, the one handled last decides
    // the user, and only its toast is left.
    void lastAnswerWins()
    {
        // An empty password would mean one refused log-in, and the wait for two signals would then
        // time out without showing why.
        QVERIFY(!parola(QStringLiteral("ayse.demir")).isEmpty());
        QList<QString> seen;
        // Reads the user at the moment of each signal. A signal spy would only count them, and by
        // the end the first user would already be overwritten.
        auto c = connect(m_service, &KeralService::aktifKullaniciChanged, this,
                         [&] { seen << id(m_service->aktifKullanici()); });
        // Neither request waits for the other, so their answers may come in either order. The
        // checks therefore compare with the last entry in seen, not with a fixed user: if the
        // administrator's answer is handled second, the administrator must remain.
        m_service->girisYap(QStringLiteral("admin"), parola(QStringLiteral("admin")));
        m_service->girisYap(QStringLiteral("ayse.demir"), parola(QStringLiteral("ayse.demir")));
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, kWait);
        disconnect(c);
        QVERIFY(seen[0] != seen[1]);
        QCOMPARE(id(m_service->aktifKullanici()), seen.last());
        const Json user = m_service->aktifKullanici();
        QCOMPARE(toastTitles(ToastService::Success),
                 QStringList{QStringLiteral("Sn. ") + QString::fromStdString(user["isim"].get<std::string>()) + ' '
                             + QString::fromStdString(user["soyIsim"].get<std::string>())
                             + QStringLiteral(" Girişiniz Yapıldı.")});
        QTRY_COMPARE_WITH_TIMEOUT(storedUser(), seen.last(), kWait);
    }

    // The right passes only as an exact, case-sensitive text element of a list. Numbers, nulls and
    // objects inside the list must be passed over without an exception, and a null record stands
    // for nobody.
    void superYonetici_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("passes");
        QTest::newRow("the right alone") << R"({"yetkiler":["Süper Yönetici"]})" << true;
        QTest::newRow("among others") << R"({"yetkiler":["Üye", "Süper Yönetici"]})" << true;
        QTest::newRow("lower case") << R"({"yetkiler":["süper yönetici"]})" << false;
        QTest::newRow("plain text, not a list") << R"({"yetkiler":"Süper Yönetici"})" << false;
        QTest::newRow("no yetkiler") << R"({"isim":"A"})" << false;
        QTest::newRow("not a text element") << R"({"yetkiler":[1, null, {"a":"Süper Yönetici"}]})" << false;
        QTest::newRow("nobody") << "null" << false;
    }
    void superYonetici()
    {
        QFETCH(QString, record);
        QFETCH(bool, passes);
        QCOMPARE(KeralService::superYoneticiMi(Json::parse(record.toStdString())), passes);
    }

    void profilResmiAdresi()
    {
        // The value of t is part of the expected text, so the address for a given user must be the
        // same on every call.
        const QString tail = QStringLiteral(".profilResmi?boyut=128x?&t=0.8143431303498987");
        const QString head = m_server.url() + QStringLiteral("/fapiv1/keral.Norvik.sistem.kullanici.");
        QCOMPARE(KeralService::profilResmiAdresiOf(Json{{"_id", "0123456789abcdef01234567"}}),
                 head + QStringLiteral("0123456789abcdef01234567") + tail);
        // A null record and a record without "_id" both put the word "null" where the id belongs,
        // which is also what the side menu test expects after a log-out.
        QCOMPARE(KeralService::profilResmiAdresiOf(Json()), head + QStringLiteral("null") + tail);
        QCOMPARE(KeralService::profilResmiAdresiOf(Json{{"isim", "A"}}), head + QStringLiteral("null") + tail);
    }

    // Last: stops the server. A log-out that cannot reach it keeps the user and the page
    // and shows no toast.
    void failedLogOutKeepsTheUser()
    {
        // The previous log-in test normally leaves a user behind; this covers running the test
        // alone. It has to happen before the server is killed.
        if (m_service->aktifKullanici().is_null())
            QVERIFY(logIn(QStringLiteral("admin")));
        const Json user = m_service->aktifKullanici();
        const QString path = norvik::router::Router::instance()->currentPath();
        m_server.kill(); // a sudden loss, not an orderly stop

        ToastService::instance()->show(ToastService::Info, QStringLiteral("önceki"));
        // Created after the toast is shown, so the toast's own arrival is not counted and the
        // first change seen is its removal.
        QSignalSpy toastsChanged(ToastService::instance()->model(), &norvik::toast::ToastModel::countChanged);
        m_service->cikisYap();
        QVERIFY(toastsChanged.wait(kWait)); // the dismissal
        // The absence of a toast cannot be waited for, so this leaves 200 ms in which a late one
        // would show up before the count is checked.
        QTest::qWait(200);
        QCOMPARE(ToastService::instance()->model()->count(), 0);
        // Comparing the dumps covers the whole record, so a user that was only partly cleared
        // would fail as well.
        QCOMPARE(m_service->aktifKullanici().dump(), user.dump());
        QCOMPARE(norvik::router::Router::instance()->currentPath(), path);
    }
};

QTEST_MAIN(TstKeralService)
#include "tst_keral_service.moc"
