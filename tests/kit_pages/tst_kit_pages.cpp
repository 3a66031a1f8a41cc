// The kit's pages as a person uses them: the log-in page's buttons lead where they
// should, and the sign-up page sends what was typed, ticked and picked, in the form the
// server receives it.
#include "http_test_support.h"
#include "route_shell.h"
#include <device/object_id.h>
#include <pages/norvik_login/sign_up_controller.h>
#include <router/router.h>
#include <uygulama.h>

#include <QImage>
#include <QStandardPaths>

using norvik::SignUpController;
using norvik::router::Router;
using namespace route_shell;
using Json = nlohmann::json; // what the fixture reports
using Body = norvik::Json;   // a request body, in the order it was sent

namespace {

const QString kUyeOl = QStringLiteral("/fapiv1/keral.Norvik.sistem.Uye.Ol");
constexpr int kWait = 20000;

} // namespace

class TstKitPages : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    HttpsFixture m_server;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_root = nullptr;
    QString m_picture; // the one picture in the Pictures folder
    QByteArray m_pictureBytes;

    QQuickItem *page() const { return viewOf(innermostOutlet(m_root)); }

    // The form of the sign-up page on screen, or null when none is.
    SignUpController *controller() const
    {
        QQuickItem *shown = page();
        return shown && shown->objectName() == QLatin1String("NorvikSignUpScreen")
                   ? shown->property("controller").value<SignUpController *>()
                   : nullptr;
    }

    QQuickItem *item(const QString &name) const
    {
        QQuickItem *found = findItem(page(), name);
        if (!found)
            qWarning() << "no item" << name << "on" << page()->objectName();
        return found;
    }

    void click(QQuickItem *target) const
    {
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    void type(const QString &box, const QByteArray &text) const
    {
        QQuickItem *field = findItem(item(box), QStringLiteral("field"));
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char c : text)
            QTest::keyClick(m_window, c);
    }

    // The sign-up requests the fixture has received.
    QList<Json> signUps()
    {
        QList<Json> out;
        for (const Json &r : m_server.received())
            if (r.value("path", "") == kUyeOl.toStdString())
                out.append(r);
        return out;
    }

    // Presses "📨 Gönder" and returns the request as the server received it.
    Json send()
    {
        const qsizetype before = signUps().size();
        QSignalSpy finished(controller(), &SignUpController::sendFinished);
        click(item(QStringLiteral("Gonder")));
        if (!finished.wait(kWait) && finished.isEmpty())
            return {};
        const QList<Json> all = signUps();
        return all.size() == before + 1 ? all.constLast() : Json();
    }

    // A member of the request body as text: a text as it is, anything else as JSON.
    static QString text(const Body &body, const char *key)
    {
        const Body v = body.contains(key) ? body.at(key) : Body("<absent>");
        return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
    }

    static Json part(const Json &request, const std::string &name)
    {
        for (const Json &p : request["parts"])
            if (p.value("name", "") == name)
                return p;
        return {};
    }

    // Opens the picker with "📸 Resim Seç" and presses the keys in the dialog's list.
    void pickWith(const QList<Qt::Key> &keys)
    {
        click(item(QStringLiteral("ResimSec")));
        QTRY_VERIFY_WITH_TIMEOUT(fileListReady(m_window->contentItem()), kWait);
        for (const Qt::Key key : keys)
            QTest::keyClick(m_window, key);
        QTRY_VERIFY(!fileListShown(m_window->contentItem()));
    }

    // Shown as a person sees it ready for keys: the pictures folder listed (Qt's dialog may
    // list the working folder for a moment while it opens), the picture highlighted and
    // the keyboard's focus in the list.
    bool fileListReady(QQuickItem *item) const
    {
        if (item->objectName() == QLatin1String("fileDialogListView") && item->isVisible()) {
            const auto *current = item->property("currentItem").value<QQuickItem *>();
            return item->hasActiveFocus() && current && current->property("fileUrl").toUrl().toLocalFile() == m_picture;
        }
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(),
                           [this](QQuickItem *child) { return fileListReady(child); });
    }
    static bool fileListShown(QQuickItem *item)
    {
        if (item->objectName() == QLatin1String("fileDialogListView") && item->isVisible())
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), fileListShown);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QStandardPaths::setTestModeEnabled(false);
        const QString started = m_server.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(http_test::setUpClient(m_server.url(), QStringLiteral("/fapiv1/keral."), m_home));
        norvik::NorvikCoreService::setSocket(http_test::idleSocket());

        // A real picture, where the picker opens.
        const QDir pictures(m_home.filePath(QStringLiteral("home/Pictures")));
        QVERIFY(pictures.mkpath(QStringLiteral(".")));
        m_picture = pictures.filePath(QStringLiteral("profil.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(0x19, 0x76, 0xD2));
        QVERIFY(image.save(m_picture));
        QFile file(m_picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_pictureBytes = file.readAll();

        m_window = mount(m_engine, norvik::sistem::uygulamaAyarlari().appSettings);
        QVERIFY(m_window);
        m_root = rootOutlet(m_window);
        m_window->resize(1200, 1100); // the whole sign-up card without scrolling
        m_window->show();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void cleanupTestCase() { m_server.stop(); }

    void loginPageLeadsWhereItSays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("🔓 Giriş Yap") << "GirisButonu"
                                     << "/"
                                     << "BilinmeyenRota";
        QTest::newRow("Aramıza Katılmaya Ne Dersin?") << "UyeOlButonu"
                                                      << "/norvik-signup"
                                                      << "NorvikSignUpScreen";
        QTest::newRow("Kiosk Paneli Olarak Ayarla") << "KioskButonu"
                                                    << "/screen-1/intro"
                                                    << "BilinmeyenRota";
    }
    void loginPageLeadsWhereItSays()
    {
        QFETCH(QString, button);
        QFETCH(QString, address);
        QFETCH(QString, shown);
        Router::instance()->go(QStringLiteral("/norvik-login"));
        QCOMPARE(shownChain(m_root), (QStringList{"BaseWindow", "NorvikLoginScreen"}));
        // Typing into the boxes changes nothing else.
        type(QStringLiteral("KullaniciAdiKutusu"), "ada");
        type(QStringLiteral("ParolaKutusu"), "gizli");
        QCOMPARE(Router::instance()->currentPath(), QStringLiteral("/norvik-login"));
        click(item(button));
        QTRY_COMPARE(Router::instance()->currentPath(), address);
        QCOMPARE(shownChain(m_root), (QStringList{"BaseWindow", shown}));
    }

    void untouchedFormIsSentAsItIs()
    {
        Router::instance()->go(QStringLiteral("/norvik-signup"));
        QTRY_VERIFY(controller());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^sign-up answer: \\{\"ok\":true\\}$")));
        const Json request = send();
        QVERIFY2(!request.is_null(), "the server received no sign-up request");
        QCOMPARE(request["parts"].size(), size_t(1)); // "req_body" only, no file part
        const Body body = Body::parse(part(request, "req_body").value("data", "null"));
        QCOMPARE(
            QString::fromStdString(body.dump()),
            QStringLiteral(
                R"({"kullaniciAdi":"","ePosta":"","parola":"","parolaTekrar":"","isim":"","soyIsim":"","profilResmi":null,"anlasma":false})"));
    }

    void pictureTypedValuesAndAgreementAreSent()
    {
        Router::instance()->go(QStringLiteral("/norvik-signup"));
        type(QStringLiteral("Kutu:isim"), "Ada");
        type(QStringLiteral("Kutu:soyIsim"), "Kaya");
        type(QStringLiteral("Kutu:kullaniciAdi"), "ada.kaya");
        type(QStringLiteral("Kutu:ePosta"), "ada@example.com");
        type(QStringLiteral("Kutu:parola"), "s1r");
        type(QStringLiteral("Kutu:parolaTekrar"), "s2r"); // not checked here: sent as typed
        click(item(QStringLiteral("Anlasma")));
        QTRY_VERIFY(item(QStringLiteral("Anlasma"))->property("checked").toBool());

        QVERIFY(item(QStringLiteral("ProfilEmojisi"))->isVisible());
        pickWith({Qt::Key_Return});
        SignUpController *form = controller();
        QCOMPARE(form->pickedImage(), m_picture);
        QTRY_VERIFY(item(QStringLiteral("ResimSil"))->isVisible());
        QVERIFY(!item(QStringLiteral("ResimSec"))->isVisible());
        QVERIFY(!item(QStringLiteral("ProfilEmojisi"))->isVisible());
        QTRY_COMPARE(item(QStringLiteral("ProfilResmiGorseli"))->property("status").toInt(), 2); // Ready
        // The 40 x 30 picture at its natural size, centred on the inner disc, not scaled to it:
        // its colour at the centre, the disc's own colour just beyond its right edge.
        QQuickItem *picture = item(QStringLiteral("ProfilResmiGorseli"));
        QCOMPARE(picture->property("paintedSize").toSizeF(), QSizeF(40, 30));
        QCOMPARE(picture->size(), QSizeF(108, 108));
        // The page may still be settling (the focus coming back to the picture's buttons can
        // scroll it), so the centre is taken again with every grab, not once before them.
        QPointF centre;
        QImage shot;
        QTRY_VERIFY([&] {
            centre = picture->mapToScene(QPointF(54, 54));
            shot = m_window->grabWindow();
            return shot.pixelColor(centre.toPoint()) == QColor(0x19, 0x76, 0xD2);
        }());
        QCOMPARE(item(QStringLiteral("ProfilResmi"))->mapToScene(QPointF(64, 64)), centre);
        QVERIFY(shot.pixelColor((centre + QPointF(25, 0)).toPoint()) != QColor(0x19, 0x76, 0xD2));
        QVERIFY(shot.pixelColor((centre + QPointF(0, 20)).toPoint()) != QColor(0x19, 0x76, 0xD2));

        const Json request = send();
        QVERIFY2(!request.is_null(), "the server received no sign-up request");
        const Body body = Body::parse(part(request, "req_body").value("data", "null"));
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"kullaniciAdi", "ePosta", "parola", "parolaTekrar", "isim", "soyIsim",
                                    "profilResmi", "anlasma"}));
        QCOMPARE(text(body, "isim"), QStringLiteral("Ada"));
        QCOMPARE(text(body, "soyIsim"), QStringLiteral("Kaya"));
        QCOMPARE(text(body, "kullaniciAdi"), QStringLiteral("ada.kaya"));
        QCOMPARE(text(body, "ePosta"), QStringLiteral("ada@example.com"));
        QCOMPARE(text(body, "parola"), QStringLiteral("s1r"));
        QCOMPARE(text(body, "parolaTekrar"), QStringLiteral("s2r"));
        QCOMPARE(text(body, "anlasma"), QStringLiteral("true"));
        // One file part, named with the identifier "profilResmi" gives, holding the file.
        QVERIFY(body.at("profilResmi").is_string());
        const QString id = QString::fromStdString(body.at("profilResmi").get<std::string>());
        QVERIFY2(norvik::device::isObjectIdText(id), qPrintable(id));
        QCOMPARE(request["parts"].size(), size_t(2));
        const Json file = part(request, id.toStdString());
        QCOMPARE(QString::fromStdString(file.value("filename", "")), id);
        QCOMPARE(file["size"].get<qsizetype>(), m_pictureBytes.size());
        QCOMPARE(QString::fromStdString(file["headers"].value("content-type", "")), QStringLiteral("image/png"));
    }

    // Continues on the same page: the picture is still there.
    void removingThePictureSendsNone()
    {
        QVERIFY(item(QStringLiteral("ResimSil"))->isVisible());
        click(item(QStringLiteral("ResimSil")));
        QTRY_VERIFY(item(QStringLiteral("ResimSec"))->isVisible());
        QVERIFY(!item(QStringLiteral("ResimSil"))->isVisible());
        QVERIFY(item(QStringLiteral("ProfilEmojisi"))->isVisible());
        const Json request = send();
        QVERIFY2(!request.is_null(), "the server received no sign-up request");
        QCOMPARE(request["parts"].size(), size_t(1));
        const Body body = Body::parse(part(request, "req_body").value("data", "null"));
        QVERIFY(body.at("profilResmi").is_null());
        QCOMPARE(text(body, "isim"), QStringLiteral("Ada")); // the rest of the form stays
    }

    void cancellingThePickerLeavesNoPicture()
    {
        pickWith({Qt::Key_Escape});
        QTest::qWait(50);
        QCOMPARE(controller()->pickedImage(), QString());
        QVERIFY(item(QStringLiteral("ResimSec"))->isVisible());
    }

    // The form lives with the page: leaving it deletes it, coming back starts afresh.
    void reopenedPageStartsAfresh()
    {
        auto *before = controller();
        QVERIFY(before);
        QPointer<SignUpController> old(before);
        Router::instance()->go(QStringLiteral("/norvik-login"));
        QTRY_VERIFY(!old);
        QVERIFY(!controller());
        Router::instance()->go(QStringLiteral("/norvik-signup"));
        QTRY_VERIFY(controller());
        auto *fresh = controller();
        QCOMPARE(
            QString::fromStdString(fresh->form().dump()),
            QStringLiteral(
                R"({"kullaniciAdi":"","ePosta":"","parola":"","parolaTekrar":"","isim":"","soyIsim":"","profilResmi":null,"anlasma":false})"));
        QCOMPARE(findItem(item(QStringLiteral("Kutu:isim")), QStringLiteral("field"))->property("text").toString(),
                 QString());
    }
};

QTEST_MAIN(TstKitPages)
#include "tst_kit_pages.moc"
