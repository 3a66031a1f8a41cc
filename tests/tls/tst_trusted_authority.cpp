// The baked authority is trusted besides the system's, never instead of them: giving Qt
// a CA list turns off its own lookup in the system store.
#include <tls/trusted_authority.h>

#include <QPromise>
#include <QSslConfiguration>
#include <QTest>
#include <QThread>

#include <memory>

using namespace norvik;

class TstTrustedAuthority : public QObject
{
    Q_OBJECT

    static bool holdsAll(const QList<QSslCertificate> &list, const QList<QSslCertificate> &wanted, QString *missing)
    {
        for (const QSslCertificate &c : wanted) {
            if (!list.contains(c)) {
                *missing = c.subjectDisplayName();
                return false;
            }
        }
        return true;
    }

private Q_SLOTS:
    // Runs first: the baked authority is not yet trusted, so its arrival can be seen.
    void trustReadLaterReachesOnlyTheWaitersStillThere()
    {
        const QList<QSslCertificate> baked = tls::bakedAuthorities();
        QVERIFY(!baked.isEmpty());
        QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(baked.first()));

        QPromise<QList<QSslCertificate>> read;
        read.start();
        QFuture<void> trusted = tls::trustWhenRead(read.future());
        QVERIFY(!tls::trustReady().isFinished());
        QVERIFY(tls::trustWhenRead(QtFuture::makeReadyFuture(QList<QSslCertificate>{})).isFinished());

        // Several waiters (the socket, the first requests), the last one gone before the
        // read ends: each still there is called once, on its own thread; the gone one never.
        QObject first;
        QObject second;
        QList<QObject *> called;
        QList<QThread *> calledOn;
        for (QObject *waiter : {&first, &second}) {
            tls::whenTrusted(waiter, [&called, &calledOn, waiter] {
                called.append(waiter);
                calledOn.append(QThread::currentThread());
            });
        }
        auto *gone = new QObject;
        bool goneCalled = false;
        tls::whenTrusted(gone, [&goneCalled] { goneCalled = true; });
        delete gone;
        QVERIFY(called.isEmpty());

        // Finished on a thread of its own, as the start-up's read is on the pool's.
        std::unique_ptr<QThread> reader(QThread::create([&read, &baked] {
            read.addResult(baked);
            read.finish();
        }));
        reader->start();
        QVERIFY(reader->wait(30000));
        QVERIFY(tls::trustReady().isFinished());
        QVERIFY(trusted.isFinished());
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().contains(baked.first()));
        QTRY_COMPARE(called.size(), 2);
        QVERIFY(called.contains(&first) && called.contains(&second));
        QCOMPARE(calledOn, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));

        // Once the trust is in, a new waiter goes on at once, and nobody is called twice.
        bool calledAtOnce = false;
        tls::whenTrusted(&first, [&calledAtOnce] { calledAtOnce = true; });
        QVERIFY(calledAtOnce);
        QTest::qWait(50);
        QCOMPARE(called.size(), 2);
        QVERIFY(!goneCalled);
    }

    // The start-up's check of the baked authority reads PEM with OpenSSL alone; it must
    // count what Qt would read of the same text.
    void pemIsReadAsQtReadsIt_data()
    {
        QTest::addColumn<QByteArray>("pem");
        QTest::addColumn<int>("readable");
        const QByteArray baked =
            QByteArray(tls::detail::bakedPemText().data(), qsizetype(tls::detail::bakedPemText().size()));
        QVERIFY(baked.contains("-----BEGIN CERTIFICATE-----"));
        const qsizetype body = baked.indexOf('\n', baked.indexOf("-----BEGIN")) + 1;
        QByteArray corrupt = baked;
        corrupt[body + 40] = '!';
        QTest::newRow("the baked authority") << baked << 1;
        QTest::newRow("twice, text around it") << ("a comment\n" + baked + "\n" + baked + "\nend\n") << 2;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("not PEM") << QByteArray("not a certificate at all") << 0;
        QTest::newRow("cut short") << baked.left(baked.size() / 2) << 0;
        QTest::newRow("a wrong character inside") << corrupt << 0;
        QTest::newRow("only the armour") << QByteArray("-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n") << 0;
    }
    void pemIsReadAsQtReadsIt()
    {
        QFETCH(QByteArray, pem);
        QFETCH(int, readable);
        QCOMPARE(tls::readablePemCertificates(std::string_view(pem.constData(), size_t(pem.size()))), readable);
        QCOMPARE(int(QSslCertificate::fromData(pem, QSsl::Pem).size()), readable);
    }

    void bakedAndSystemAuthoritiesAreTrusted()
    {
        // The test builds bake the development authority in.
        QVERIFY(tls::hasBakedAuthority());
        const QList<QSslCertificate> baked = tls::bakedAuthorities();
        QCOMPARE(baked.size(), 1);
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        if (system.isEmpty())
            QSKIP("this machine has no system certificate store");

        // Read in the background as the start-up does, then installed twice: no duplicates.
        QFuture<QList<QSslCertificate>> future = tls::authoritiesToTrustInBackground();
        QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
        tls::trust(future.result());
        QVERIFY(tls::installTrustedAuthority());

        const QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        const QList<QSslCertificate> trusted = config.caCertificates();
        QString missing;
        QVERIFY2(holdsAll(trusted, baked, &missing), qPrintable(missing));
        QVERIFY2(holdsAll(trusted, system, &missing), qPrintable(QStringLiteral("system authority ") + missing));
        QCOMPARE(trusted.count(baked.first()), 1);
        QCOMPARE(config.peerVerifyMode(), QSslSocket::VerifyPeer);
    }

    void nothingToTrustChangesNothing()
    {
        const QList<QSslCertificate> before = QSslConfiguration::defaultConfiguration().caCertificates();
        tls::trust({});
        QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates(), before);
    }
};

QTEST_MAIN(TstTrustedAuthority)
#include "tst_trusted_authority.moc"
