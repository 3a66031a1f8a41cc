// The sign-up request against the development server itself: a filled form with a
// picture creates the member with that picture, an untouched one is refused; the answer
// goes to the console only.
#include "dev_server.h"
#include "http_test_support.h"
#include <device/object_id.h>
#include <pages/norvik_login/sign_up_controller.h>

#include <QImage>

using norvik::SignUpController;

// Sends sign-up forms through SignUpController over HTTP, then reads the server's database to see
// what was kept. initTestCase starts the server on a temporary folder and points the client at it;
// if that fails, Qt Test runs neither case. Both cases send through sendAndWait, which tells a
// request that never finished from one answered with a refusal.
class TstSignUpServer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Declared before m_server, so it is destroyed after it and the folder outlives the server
    // object.
    QTemporaryDir m_data;
    DevServer m_server;

    QString stored(const char *column, const QString &user) const
    {
        // A placeholder can bind only values, so the column name goes into the SQL text and must
        // be a literal; the user is bound.
        return m_server.query(
            QStringLiteral("SELECT %1 FROM kullanicilar WHERE kullanici_adi = ?").arg(QLatin1String(column)), {user});
    }

    static bool sendAndWait(SignUpController &form, bool *answered)
    {
        QSignalSpy finished(&form, &SignUpController::sendFinished);
        // wait() counts only signals emitted after it begins, so sendFinished has to come from the
        // event loop; *answered stays untouched on false.
        if (!form.sendForm() || !finished.wait(20000))
            return false;
        *answered = finished.constFirst().constFirst().toBool();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_data.isValid());
        const QString started = m_server.start({}, m_data.path());
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QVERIFY(http_test::setUpClient(m_server.url(), QStringLiteral("/fapiv1/keral."), m_home));
        norvik::NorvikCoreService::setSocket(http_test::idleSocket());
    }

    void untouchedFormIsRefused()
    {
        SignUpController form;
        // Starts as the opposite of the expected answer, so only the signal can make the check
        // pass.
        bool answered = true;
        QVERIFY(sendAndWait(form, &answered));
        QVERIFY(!answered);
    }

    void filledFormWithAPictureMakesTheMember()
    {
        const QString picture = m_home.filePath(QStringLiteral("profil.png"));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));

        SignUpController form;
        const QList<QPair<const char *, const char *>> values{{"kullaniciAdi", "yeni.uye"},
                                                              {"ePosta", "yeni@example.com"},
                                                              {"parola", "Gizli-Parola-1"},
                                                              {"parolaTekrar", "Gizli-Parola-1"},
                                                              {"isim", "Yeni"},
                                                              {"soyIsim", "Üye"}};
        // The values are UTF-8: "Ü" is two bytes, which Latin-1 would read as two characters.
        for (const auto &[key, value] : values)
            form.setFormValue(QLatin1String(key), QString::fromUtf8(value));
        form.setFormValue(QStringLiteral("anlasma"), true);
        form.setPickedImage(picture);

        // Set before sending; the test fails if no such message arrives.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^sign-up answer: .*\"yeni.uye\"")));
        bool answered = false;
        QVERIFY(sendAndWait(form, &answered));
        QVERIFY(answered);
        // The test sets only the picture's path, never this id.
        const QString id = QString::fromStdString(form.form()["profilResmi"].get<std::string>());
        QVERIFY(norvik::device::isObjectIdText(id));
        QCOMPARE(stored("isim", QStringLiteral("yeni.uye")), QStringLiteral("Yeni"));
        QCOMPARE(stored("profil_resmi", QStringLiteral("yeni.uye")), id);
    }
};

QTEST_MAIN(TstSignUpServer)
#include "tst_sign_up_server.moc"
