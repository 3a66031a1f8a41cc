// The sign-up request against the development server itself: a filled form with a
// picture creates the member with that picture, an untouched one is refused; the answer
// goes to the console only.
#include "http_test_support.h"
#include "object_id.h"
#include "sign_up_controller.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using norvik::SignUpController;

class TstSignUpServer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_data;
    QProcess m_server;

    // One column of the server's stored user of that name ("" when there is none).
    QString stored(const char *column, const QString &user)
    {
        QProcess node;
        node.setWorkingDirectory(QStringLiteral(NORVIK_SOURCE_DIR "/dev_server"));
        node.start(QStringLiteral("node"),
                   {QStringLiteral("-e"),
                    QStringLiteral("const D=require('better-sqlite3');const db=new D(process.argv[1],{readonly:true});"
                                   "const r=db.prepare('SELECT %1 v FROM kullanicilar WHERE kullanici_adi=?')"
                                   ".get(process.argv[2]);process.stdout.write(r?String(r.v ?? ''):'')")
                        .arg(QLatin1String(column)),
                    m_data.filePath(QStringLiteral("norvik.sqlite")), user});
        node.waitForFinished(10000);
        return QString::fromUtf8(node.readAllStandardOutput());
    }

    static bool sendAndWait(SignUpController &form, bool *answered)
    {
        QSignalSpy finished(&form, &SignUpController::sendFinished);
        if (!form.sendForm() || !finished.wait(20000))
            return false;
        *answered = finished.constFirst().constFirst().toBool();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_data.isValid());
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral("node"),
                       {QStringLiteral(NORVIK_SOURCE_DIR "/dev_server/src/main.js"), QStringLiteral("--port"),
                        QStringLiteral("0"), QStringLiteral("--data"), m_data.path(), QStringLiteral("--cert"),
                        QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs/server.pem"), QStringLiteral("--key"),
                        QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs/server.key")});
        QVERIFY(m_server.waitForStarted());
        const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        QString out;
        QVERIFY(QTest::qWaitFor([&] {
            out += QString::fromUtf8(m_server.readAllStandardOutput());
            return listening.match(out).hasMatch();
        }, 60000));
        QVERIFY(http_test::setUpClient(listening.match(out).captured(1), QStringLiteral("/fapiv1/keral."), m_home));
        norvik::NorvikCoreService::setSocket(http_test::idleSocket());
    }

    void cleanupTestCase()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }

    void untouchedFormIsRefused()
    {
        SignUpController form;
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
        const QList<QPair<const char *, const char *>> values{
            {"kullaniciAdi", "yeni.uye"}, {"ePosta", "yeni@example.com"}, {"parola", "Gizli-Parola-1"},
            {"parolaTekrar", "Gizli-Parola-1"}, {"isim", "Yeni"}, {"soyIsim", "Üye"}};
        for (const auto &[key, value] : values)
            form.setFormValue(QLatin1String(key), QString::fromUtf8(value));
        form.setFormValue(QStringLiteral("anlasma"), true);
        form.setPickedImage(picture);

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^sign-up answer: .*\"yeni.uye\"")));
        bool answered = false;
        QVERIFY(sendAndWait(form, &answered));
        QVERIFY(answered);
        const QString id = QString::fromStdString(form.form()["profilResmi"].get<std::string>());
        QVERIFY(norvik::device::isObjectIdText(id));
        QCOMPARE(stored("isim", QStringLiteral("yeni.uye")), QStringLiteral("Yeni"));
        QCOMPARE(stored("profil_resmi", QStringLiteral("yeni.uye")), id);
    }
};

QTEST_MAIN(TstSignUpServer)
#include "tst_sign_up_server.moc"
