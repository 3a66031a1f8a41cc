// The baked authority is trusted besides the system's, never instead of them: giving Qt
// a CA list turns off its own lookup in the system store.
#include "trusted_authority.h"

#include <QSslConfiguration>
#include <QTest>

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
