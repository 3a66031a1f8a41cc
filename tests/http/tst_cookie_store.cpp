// The persistent cookie jar over a real folder: what survives a restart, what does not,
// file modes, and a damaged store.
#include <http/persistent_cookie_jar.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using norvik::http::PersistentCookieJar;

// Outside the test class: moc takes "struct stat" in a class body for a declaration.
static int modeOf(const QString &path)
{
    struct stat st
    {};
    // -1 equals no real mode, so a path that cannot be examined fails the comparison in the test.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
    // 0100600 becomes 0600.
    return int(st.st_mode & 07777);
}

class TstCookieStore : public QObject
{
    Q_OBJECT

private:
    const QUrl m_site{QStringLiteral("https://127.0.0.1:9000/keral/")};

    // Without an expiry the cookie stays a session cookie, because an invalid date is not set.
    static QNetworkCookie cookie(const QByteArray &name, const QByteArray &value, const QDateTime &expiry = {})
    {
        QNetworkCookie c(name, value);
        if (expiry.isValid())
            c.setExpirationDate(expiry);
        return c;
    }

    // Gives sorted "name=value" texts, so the tests do not depend on the order in which the jar
    // hands out its cookies.
    static QStringList names(const QList<QNetworkCookie> &cookies)
    {
        QStringList out;
        for (const auto &c : cookies)
            out << QString::fromLatin1(c.name() + '=' + c.value());
        out.sort();
        return out;
    }

private Q_SLOTS:
    // Three lifetimes are covered: "oturum" has no expiry, "uzun" lives three days and "kisa" two
    // seconds. The quotes, space and equals sign in the first value check that the store's format
    // brings such characters back unchanged.
    void keepsSessionAndLiveCookiesAcrossARestart()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/docs/.cookies/");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        {
            // The block destroys this jar before the next one opens the same folder, as the end of
            // a run would.
            PersistentCookieJar jar(folder);
            QVERIFY2(jar.open(), qPrintable(jar.errorString()));
            QVERIFY(jar.setCookiesFromUrl({cookie("oturum", "\"a b=c\""), cookie("uzun", "1", now.addDays(3)),
                                           cookie("kisa", "2", now.addSecs(2))},
                                          m_site));
            QVERIFY(!jar.cookiesForUrl(m_site).isEmpty());
        }
        // A fresh jar over the same folder is the next run of the client.
        PersistentCookieJar next(folder);
        QVERIFY(next.open());
        // Has to be reached within two seconds of `now`, while "kisa" is still alive. The expected
        // list is in the sorted order of names().
        QCOMPARE(names(next.cookiesForUrl(m_site)),
                 QStringList({QStringLiteral("kisa=2"), QStringLiteral("oturum=\"a b=c\""), QStringLiteral("uzun=1")}));
        // Scope survives too: the cookies are not sent to another host.
        QVERIFY(next.cookiesForUrl(QUrl(QStringLiteral("https://example.invalid/"))).isEmpty());

        // "kisa" expires while the client is not running: the run after that leaves it out.
        QTest::qWait(2100);
        // The wait of 2100 ms is longer than the two seconds "kisa" was given, so it has expired
        // however quickly the steps above ran.
        PersistentCookieJar later(folder);
        QVERIFY(later.open());
        QCOMPARE(names(later.cookiesForUrl(m_site)),
                 QStringList({QStringLiteral("oturum=\"a b=c\""), QStringLiteral("uzun=1")}));
    }

    // Every attribute the server gave a cookie comes back after a restart as it was.
    void attributesSurviveARestart()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/c");
        // Parsing the text of a Set-Cookie header gives the attributes the form a server would
        // send. No domain is named, so the check below expects the host the cookie came from.
        const QList<QNetworkCookie> sent = QNetworkCookie::parseCookies(
            "oturum=s3cr3t; path=/keral/; secure; HttpOnly; SameSite=Strict; expires=Fri, 01-Jan-2100 10:00:00 GMT");
        QCOMPARE(sent.size(), 1);
        {
            PersistentCookieJar jar(folder);
            QVERIFY(jar.open());
            QVERIFY(jar.setCookiesFromUrl(sent, m_site));
        }
        PersistentCookieJar next(folder);
        QVERIFY(next.open());
        const QList<QNetworkCookie> back = next.cookiesForUrl(m_site);
        QCOMPARE(back.size(), 1);
        const QNetworkCookie &c = back.first();
        QCOMPARE(c.value(), QByteArray("s3cr3t"));
        QCOMPARE(c.path(), QStringLiteral("/keral/"));
        QCOMPARE(c.domain(), m_site.host());
        QVERIFY(c.isSecure());
        QVERIFY(c.isHttpOnly());
        QCOMPARE(c.sameSitePolicy(), QNetworkCookie::SameSite::Strict);
        QCOMPARE(c.expirationDate(), QDateTime(QDate(2100, 1, 1), QTime(10, 0), Qt::UTC));
        // Outside its path it is not sent.
        QVERIFY(next.cookiesForUrl(QUrl(QStringLiteral("https://127.0.0.1:9000/baska/"))).isEmpty());
    }

    // The deletion is an ordinary cookie of the same name whose expiry lies a day in the past.
    void aDeletionByTheServerIsStored()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/c");
        {
            PersistentCookieJar jar(folder);
            QVERIFY(jar.open());
            jar.setCookiesFromUrl({cookie("oturum", "x")}, m_site);
            // Log-out: the server expires the cookie.
            jar.setCookiesFromUrl({cookie("oturum", "", QDateTime::currentDateTimeUtc().addDays(-1))}, m_site);
            // Checked in the running jar first and then in a new one: a deletion that stayed in
            // memory would bring the session back at the next start.
            QVERIFY(jar.cookiesForUrl(m_site).isEmpty());
        }
        PersistentCookieJar next(folder);
        QVERIFY(next.open());
        QVERIFY(next.cookiesForUrl(m_site).isEmpty());
    }

    void folderAndFileAreTheOwnersOnly()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/c");
        QVERIFY(QDir().mkpath(folder));
        // The folder exists with a wider mode before open(), so the jar must tighten what it finds
        // and not just create new folders correctly.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0); // left open by someone
        PersistentCookieJar jar(folder);
        QVERIFY(jar.open());
        jar.setCookiesFromUrl({cookie("oturum", "x")}, m_site);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(jar.storePath()), 0600);
        // Still so after a rewrite.
        jar.setCookiesFromUrl({cookie("oturum", "y")}, m_site);
        // A rewrite may put a new file in place of the old one; if that one got the default mode,
        // it would show here.
        QCOMPARE(modeOf(jar.storePath()), 0600);
    }

    // Each row is a file content that open() must refuse to load as a whole. The rows range from
    // bytes that are no text format to entries with a single bad field.
    void damagedStoreIsSetAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray::fromHex("00ff7b7b7b20676172626167");
        QTest::newRow("truncated") << QByteArray("{\"format\":1,\"cookies\":[{\"name\":\"b3R1cnVt\",\"val");
        QTest::newRow("other format") << QByteArray("{\"format\":7,\"cookies\":[]}");
        QTest::newRow("entry without name")
            << QByteArray("{\"format\":1,\"cookies\":[{\"value\":\"eA==\",\"domain\":\"x\",\"path\":\"/\"}]}");
        QTest::newRow("bad expiry") << QByteArray("{\"format\":1,\"cookies\":[{\"name\":\"eA==\",\"value\":\"eA==\","
                                                  "\"domain\":\"x\",\"path\":\"/\",\"expires\":\"soon\"}]}");
        // A parser that recurses once per bracket without a depth limit would run out of stack on
        // this row.
        QTest::newRow("deeply nested") << QByteArray(200000, '[');
        // The second line looks like a usable cookie, yet it must not be loaded: one bad line sets
        // the whole file aside.
        QTest::newRow("a line that is no cookie") << QByteArray("norvik-cookies 2\noturum=x; path=/\n=; ;\n");
    }
    void damagedStoreIsSetAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/c");
        QVERIFY(QDir().mkpath(folder));
        // The file must carry the name the jar itself looks for, otherwise open() would just find
        // an empty folder.
        const QString store = QDir(folder).filePath(QString::fromLatin1(PersistentCookieJar::kFileName));
        {
            // Leaving the block closes the file, so the content is on disk before the jar reads
            // it.
            QFile f(store);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        PersistentCookieJar jar(folder);
        QVERIFY(jar.open()); // a damaged file is no reason to fail
        QVERIFY(jar.cookiesForUrl(m_site).isEmpty());
        // The damaged content is kept, under another name, not lost.
        QVERIFY(!jar.setAsidePath().isEmpty());
        QFile aside(jar.setAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);
        // Setting aside frees the store's name; a new store appears there with the next cookie.
        QVERIFY(!QFile::exists(store));
        // And the replacement works.
        jar.setCookiesFromUrl({cookie("oturum", "yeni")}, m_site);
        PersistentCookieJar next(folder);
        QVERIFY(next.open());
        QCOMPARE(names(next.cookiesForUrl(m_site)), QStringList(QStringLiteral("oturum=yeni")));
        // An empty path shows that the replacement was read as a sound store and not set aside in
        // turn.
        QVERIFY(next.setAsidePath().isEmpty());
    }

    // A plain file occupies the folder's path. Unlike a damaged store this must make open() fail,
    // with a text that names the cause.
    void aFileWhereTheFolderShouldBeIsAnError()
    {
        QTemporaryDir tmp;
        const QString path = tmp.path() + QStringLiteral("/.cookies");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The jar gets the path with a trailing slash, while the file was made without one; both
        // mean the same place.
        PersistentCookieJar jar(path + QLatin1Char('/'));
        QVERIFY(!jar.open());
        QVERIFY(jar.errorString().contains(QStringLiteral("not a folder")));
    }
};

QTEST_GUILESS_MAIN(TstCookieStore)
#include "tst_cookie_store.moc"
