// The shared HTTP client against the HTTPS fixture: URL forming, headers, bodies, the
// time limits, cookies across requests and across a restart of the client, and
// redirects.
#include "http_test_support.h"
#include <http/persistent_cookie_jar.h>

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpServer>

using Json = nlohmann::json;
using norvik::HttpOutcome;
using norvik::HttpTransfer;
using norvik::NorvikFilePart;
using norvik::NorvikFormData;
using norvik::SharedHttpClient;

// Compares a JSON value the fixture recorded with the expected text (strings as they
// are, other values as JSON text).
static QString js(const Json &v)
{
    // A recorded number 10 becomes "10" and a null "null", while a string loses its JSON quotes.
    return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
}
static QString qs(const char *t)
{
    return QString::fromUtf8(t);
}
// Second overload, for expected values that are std::string, such as the header constant; literals
// take the one above.
static QString qs(const std::string &t)
{
    return QString::fromStdString(t);
}
// A macro and not a function, so that QCOMPARE reports the line of the test and its return leaves
// the test itself.
#define JCOMPARE(actual, expected) QCOMPARE(js(actual), qs(expected))

// All tests use one process-wide client and its cookie jar, while init() resets just the fixtures.
// Cookies stored by one test are therefore still there in the next, which makes the order of the
// slots matter.
class TstHttpClient : public QObject
{
    Q_OBJECT

    HttpsFixture m_server;
    HttpsFixture m_other; // another origin: the same host on another port
    QTemporaryDir m_home;

    // Blocks until the transfer reports finished() and returns its outcome. The outcome is copied
    // by a slot connected before the spy, so it is filled in by the time the spy ends the wait.
    // After 20 s without the signal, a default outcome comes back with just the description set.
    static HttpOutcome wait(HttpTransfer *transfer)
    {
        HttpOutcome outcome;
        QObject::connect(transfer, &HttpTransfer::finished, transfer, [&] { outcome = transfer->outcome(); });
        // The signal has to come from the event loop after post() has returned, since nothing is
        // connected earlier. That holds for refused requests too.
        QSignalSpy done(transfer, &HttpTransfer::finished);
        if (!done.wait(20000))
            outcome.description = QStringLiteral("test: no finished() within 20 s");
        return outcome;
    }

    // Sends "fsid: null" unless a test gives its own headers; those replace the default list, they
    // are not added to it.
    HttpOutcome post(SharedHttpClient &client, const QString &path, const norvik::NorvikRequestBody &body,
                     QList<QPair<QByteArray, QByteArray>> headers = {{"fsid", "null"}})
    {
        return wait(client.post(path, body, headers));
    }

    Json lastReceived()
    {
        const Json all = m_server.received();
        // back() on an empty list is undefined, so no recorded request gives a null value.
        return all.empty() ? Json() : all.back();
    }

private Q_SLOTS:
    // The order matters: the server's port is known only once it has started, and setUpClient()
    // puts its address into the settings the shared client is created from.
    void initTestCase()
    {
        const QString error = m_server.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_home.isValid());
        QVERIFY(http_test::setUpClient(m_server.url(), QStringLiteral("/api/"), m_home));
        const QString otherError = m_other.start();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    }
    // Runs before each test function and each of its data rows, so the recorded requests a test
    // counts are its own.
    void init()
    {
        m_server.reset();
        m_other.reset();
    }

    void formsUrls_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("prefix and name") << "https://h:9000"
                                         << "/fapiv1/keral.Norvik.sistem.giris.yap"
                                         << "https://h:9000/fapiv1/keral.Norvik.sistem.giris.yap";
        QTest::newRow("base ends in /") << "https://h:3000/"
                                        << "/keral/api/v1Norvik.a"
                                        << "https://h:3000/keral/api/v1Norvik.a";
        // The slashes ending the base and those starting the path melt into one, and a single
        // trailing slash is kept.
        QTest::newRow("runs of /") << "https://h:3000//"
                                   << "///a//b/"
                                   << "https://h:3000/a/b/";
        // "." vanishes and ".." takes "b" with it, leaving "/a/c".
        QTest::newRow("dot segments") << "https://h"
                                      << "/a/./b/../c"
                                      << "https://h/a/c";
        QTest::newRow("dots in a name are no segments") << "https://h"
                                                        << "/x/keral..Norvik.a"
                                                        << "https://h/x/keral..Norvik.a";
        // With nothing left to remove, ".." is dropped, so a path cannot climb out of the host's
        // root.
        QTest::newRow("above the root") << "https://h"
                                        << "/../../etc"
                                        << "https://h/etc";
        // ".." removes "b" but the result still names a folder, hence the final slash.
        QTest::newRow("trailing ..") << "https://h"
                                     << "/a/b/.."
                                     << "https://h/a/";
        // "%2e%2E" counts as ".." in either letter case and removes "a".
        QTest::newRow("encoded dots") << "https://h"
                                      << "/a/%2e%2E/b"
                                      << "https://h/b";
        // The leading "//" is in the path and collapses; the two after the "?" belong to the query
        // and stay.
        QTest::newRow("query left alone") << "https://h"
                                          << "//a?u=https://x//y"
                                          << "https://h/a?u=https://x//y";
    }
    void formsUrls()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(norvik::formUrl(base, path).toString(), url);
    }

    // Checks what reached the server, not what the client meant to send. The fixture records
    // header names in lower case.
    void sendsDefaultHeadersAndJsonBodies()
    {
        SharedHttpClient &client = norvik::sharedHttpClient();
        const HttpOutcome outcome = post(client, QStringLiteral("/json"), norvik::Json::object(), {{"fsid", "abc123"}});
        QVERIFY2(outcome.ok(), qPrintable(outcome.description));
        QCOMPARE(outcome.status, 200);
        Json got = lastReceived();
        JCOMPARE(got["method"], "POST");
        JCOMPARE(got["headers"]["accept"], "application/json");
        JCOMPARE(got["headers"]["zunoak"], SharedHttpClient::kZunoAk.toStdString());
        JCOMPARE(got["headers"]["fsid"], "abc123");
        JCOMPARE(got["headers"]["content-type"], "application/json");
        // An empty object goes out as the two characters "{}", not as an empty body.
        JCOMPARE(got["body"], "{}");

        // Key order of the request object is kept on the wire.
        norvik::Json ordered{{"z", 1}, {"a", "ç"}};
        // The test's own Json type sorts its keys, so this works because the fixture records the
        // body as text; a parsed object would show "a" first whatever was sent.
        QVERIFY(post(client, QStringLiteral("/json"), ordered).ok());
        JCOMPARE(lastReceived()["body"], R"({"z":1,"a":"ç"})");
    }

    void sendsMultipartFormsWithFileParts()
    {
        NorvikFormData form;
        // The id under "profilResmi" is also the field name of the file part, which ties the JSON
        // to the picture.
        form.reqBody = norvik::Json{{"kullaniciAdi", "ayse"}, {"profilResmi", "65a1b2c3d4e5f60718293a4b"}};
        NorvikFilePart picture;
        picture.field = QStringLiteral("65a1b2c3d4e5f60718293a4b");
        picture.fileName = QStringLiteral("65a1b2c3d4e5f60718293a4b");
        // The length is given because the data holds a zero byte: taken as a C string it would end
        // after 8 of its 10 bytes.
        picture.content = QByteArray("\x89PNG\r\n\x1a\n\x00\x01", 10);
        picture.contentType = "image/png";
        picture.headers = {{"X-Resim-Turu", "profil"}};
        form.files.append(picture);

        QVERIFY(post(norvik::sharedHttpClient(), QStringLiteral("/form"), form).ok());
        Json got = lastReceived();
        // Only the start is compared, since the boundary that follows is not fixed.
        QVERIFY(QString::fromStdString(got["headers"]["content-type"])
                    .startsWith(QStringLiteral("multipart/form-data; boundary=")));
        Json parts = got["parts"];
        // The JSON comes first, as a plain field without a file name, and the file part follows.
        QCOMPARE(parts.size(), std::size_t(2));
        JCOMPARE(parts[0]["name"], "req_body");
        QVERIFY(parts[0]["filename"].is_null());
        JCOMPARE(parts[0]["data"], R"({"kullaniciAdi":"ayse","profilResmi":"65a1b2c3d4e5f60718293a4b"})");
        JCOMPARE(parts[1]["name"], "65a1b2c3d4e5f60718293a4b");
        JCOMPARE(parts[1]["filename"], "65a1b2c3d4e5f60718293a4b");
        JCOMPARE(parts[1]["headers"]["content-type"], "image/png");
        JCOMPARE(parts[1]["headers"]["x-resim-turu"], "profil");
        // All ten bytes arrived, including the zero byte and the one after it.
        JCOMPARE(parts[1]["size"], "10");
    }

    void refusesHeaderInjectionWithoutSending_data()
    {
        QTest::addColumn<int>("where");
        QTest::newRow("request header") << 0;
        QTest::newRow("part header") << 1;
        QTest::newRow("file name") << 2;
    }
    // `where` picks the one place that carries a line break, and the other two get ordinary
    // values, so each row tests a single check.
    void refusesHeaderInjectionWithoutSending()
    {
        QFETCH(int, where);
        NorvikFormData form;
        NorvikFilePart file;
        file.field = QStringLiteral("f");
        file.fileName = where == 2 ? QStringLiteral("a\r\nX-Evil: 1") : QStringLiteral("a");
        if (where == 1)
            file.headers = {{"X-A", "1\r\nX-Evil: 1"}};
        form.files.append(file);
        QList<QPair<QByteArray, QByteArray>> headers{{"fsid", where == 0 ? "x\r\nX-Evil: 1" : "null"}};
        const HttpOutcome outcome = post(norvik::sharedHttpClient(), QStringLiteral("/form"), form, headers);
        QCOMPARE(outcome.failure, HttpOutcome::Failure::Invalid);
        // The failure alone would not show when it was noticed; an empty record shows that the
        // request was refused before it went out.
        QVERIFY(m_server.received().empty());
    }

    // The receive limit counts the silence between pieces, not the whole reply.
    void receiveLimitIsBetweenPiecesOfTheReply()
    {
        SharedHttpClient &client = norvik::sharedHttpClient();
        const auto saved = client.receiveTimeout;
        client.receiveTimeout = std::chrono::milliseconds(1500);
        // The limit belongs to the shared client, and a failing QVERIFY returns early; the guard
        // puts the old value back on that path too.
        auto restore = qScopeGuard([&] { client.receiveTimeout = saved; });

        // Six pieces with 500 ms before each make about 3 s in total, twice the limit, while no
        // single gap comes near 1.5 s. Joined they read "[1,1,1,1,1]".
        Json slowButSteady = Json::array();
        for (int i = 0; i < 5; ++i)
            slowButSteady.push_back({{"data", i == 0 ? "[1" : ",1"}, {"delayMs", 500}});
        slowButSteady.push_back({{"data", "]"}, {"delayMs", 500}});
        m_server.script(QStringLiteral("/steady"), Json::array({{{"chunks", slowButSteady}}}));
        QElapsedTimer timer;
        timer.start();
        HttpOutcome outcome = post(client, QStringLiteral("/steady"), norvik::Json::object());
        QVERIFY2(outcome.ok(), qPrintable(outcome.description));
        QVERIFY(timer.elapsed() > 1500); // longer in total than the limit
        QCOMPARE(outcome.body, QByteArray("[1,1,1,1,1]"));

        // The first piece arrives at once and the next would take 4 s, so the limit strikes in the
        // middle of a body.
        m_server.script(
            QStringLiteral("/stalls"),
            Json::array({{{"chunks", Json::array({{{"data", "[1"}}, {{"data", "]"}, {"delayMs", 4000}}})}}}));
        outcome = post(client, QStringLiteral("/stalls"), norvik::Json::object());
        QCOMPARE(outcome.failure, HttpOutcome::Failure::Timeout);
        QVERIFY2(outcome.description.contains(QStringLiteral("sent nothing for 1.5 s")),
                 qPrintable(outcome.description));

        // Here nothing arrives at all: the limit also covers the wait for the start of the reply.
        m_server.script(QStringLiteral("/silent"), Json::array({{{"delayMs", 4000}}}));
        outcome = post(client, QStringLiteral("/silent"), norvik::Json::object());
        QCOMPARE(outcome.failure, HttpOutcome::Failure::Timeout);
    }

    // The shared jar must hold no cookie for this server at the start.
    // redirectsLeaveNothingWithAnotherOrigin() stores "oturum" in it, so that test has to stay
    // below this one.
    void cookiesGoBackOnTheNextRequestAndAfterARestart()
    {
        // The cookie-store step put the store under the documents folder.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/.cookies/");
        // Makes sure the store lies in the temporary home before anything is written, and not in
        // the documents of whoever runs the tests.
        QVERIFY2(folder.startsWith(m_home.path()), qPrintable(folder));

        m_server.script(QStringLiteral("/giris"),
                        Json::array({{{"setCookie", Json::array({"oturum=s3cr3t; Path=/; HttpOnly; Secure",
                                                                 "tema=koyu; Path=/; Max-Age=3600"})}}}));
        SharedHttpClient &client = norvik::sharedHttpClient();
        QVERIFY(post(client, QStringLiteral("/giris"), norvik::Json::object()).ok());
        // The first request goes out without a cookie, so the one seen on the second must come
        // from this reply.
        QVERIFY(!lastReceived()["headers"].contains("cookie"));
        QVERIFY(post(client, QStringLiteral("/liste"), norvik::Json::object()).ok());
        JCOMPARE(lastReceived()["headers"]["cookie"], "oturum=s3cr3t; tema=koyu");
        QVERIFY(QFileInfo::exists(
            QDir(folder).filePath(QString::fromLatin1(norvik::http::PersistentCookieJar::kFileName))));

        // The next run of the client: a new client and a new jar over the same folder.
        norvik::http::PersistentCookieJar jar(folder);
        // The jar is declared before the two clients that get its address, so it outlives them.
        QVERIFY(jar.open());
        SharedHttpClient restarted{QUrl(m_server.url())};
        // The jar alone would not be enough: the last part of this test shows that the cookie
        // manager does nothing for requests without this interceptor.
        restarted.interceptors().add(std::make_shared<norvik::http::WithCredentialsInterceptor>());
        restarted.interceptors().add(std::make_shared<norvik::http::CookieManager>(&jar));
        QVERIFY(post(restarted, QStringLiteral("/liste"), norvik::Json::object()).ok());
        JCOMPARE(lastReceived()["headers"]["cookie"], "oturum=s3cr3t; tema=koyu");

        // Without "withCredentials" the cookie manager neither sends nor stores.
        SharedHttpClient plain{QUrl(m_server.url())};
        // The same filled jar is used, so the missing cookie can only be due to the missing
        // interceptor.
        plain.interceptors().add(std::make_shared<norvik::http::CookieManager>(&jar));
        QVERIFY(post(plain, QStringLiteral("/liste"), norvik::Json::object()).ok());
        QVERIFY(!lastReceived()["headers"].contains("cookie"));
    }

    // The session cookie, "fsid" and a body (a password, at log-in) go only where the
    // request went: a redirect to another host, another port or to plain http is not
    // followed, whatever its status.
    void redirectsLeaveNothingWithAnotherOrigin_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("target");
        // A 302 commonly turns a POST into a GET, while 307 and 308 repeat method and body, so the
        // body is at stake only with the latter two. Three statuses and three targets give nine
        // rows.
        for (const int status : {302, 307, 308}) {
            for (const char *target : {"another host", "another port", "plain http"})
                QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(status).arg(QLatin1String(target))))
                    << status << QString::fromLatin1(target);
        }
    }
    void redirectsLeaveNothingWithAnotherOrigin()
    {
        QFETCH(int, status);
        QFETCH(QString, target);
        // Whatever connects to plain http here is counted.
        QTcpServer plain;
        // The listener speaks no HTTP; a bare connection is enough to be counted.
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        int plainConnections = 0;
        QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = plain.nextPendingConnection()) {
                ++plainConnections;
                s->deleteLater();
            }
        });
        const QUrl own(m_server.url());
        QString location;
        // The name leads to the same server, so a followed redirect would show up as "/sizinti" in
        // m_server's own record.
        if (target == QLatin1String("another host")) // the same server by another name
            location = QStringLiteral("https://localhost:%1/sizinti").arg(own.port());
        else if (target == QLatin1String("another port"))
            location = m_other.url() + QStringLiteral("/sizinti");
        else
            location = QStringLiteral("http://127.0.0.1:%1/sizinti").arg(plain.serverPort());

        // The cookie is stored by an earlier request, so that the redirected one really has a
        // session to lose.
        m_server.script(QStringLiteral("/oturum"),
                        Json::array({{{"setCookie", Json::array({"oturum=s3cr3t; Path=/; Secure"})}}}));
        SharedHttpClient &client = norvik::sharedHttpClient();
        QVERIFY(post(client, QStringLiteral("/oturum"), norvik::Json::object()).ok());
        m_server.script(
            QStringLiteral("/giris"),
            Json::array({{{"status", status}, {"headers", {{"location", location.toStdString()}}}, {"body", ""}}}));
        const HttpOutcome outcome = post(client, QStringLiteral("/giris"), norvik::Json{{"parola", "gizli-parola"}},
                                         {{"fsid", "soket-kimligi"}});
        QVERIFY(!outcome.ok());
        // The text tells this refusal apart from other failures, such as a connection or
        // certificate error at the target.
        QVERIFY2(outcome.description.contains(QStringLiteral("another address")), qPrintable(outcome.description));

        QTest::qWait(300); // a followed redirect would have arrived by now
        // Both fixtures' records are joined, so "/sizinti" would appear in the list whichever of
        // them had received it.
        Json arrived = m_server.received();
        for (const Json &r : m_other.received())
            arrived.push_back(r);
        QStringList paths;
        for (const Json &r : arrived)
            paths << js(r["path"]);
        QCOMPARE(paths, (QStringList{QStringLiteral("/oturum"), QStringLiteral("/giris")}));
        // The last entry is "/giris", as the comparison above has just established; this check
        // must stay after it.
        QVERIFY(arrived.back()["headers"].contains("cookie")); // the request itself had it
        QCOMPARE(plainConnections, 0);
    }

    // Within the origin a redirect is followed as before, relative or absolute.
    void redirectsWithinTheOriginAreFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("absolute");
        QTest::newRow("307 relative") << 307 << false;
        QTest::newRow("308 absolute") << 308 << true;
        QTest::newRow("302 relative") << 302 << false;
    }
    void redirectsWithinTheOriginAreFollowed()
    {
        QFETCH(int, status);
        QFETCH(bool, absolute);
        const QString location = absolute ? m_server.url() + QStringLiteral("/yeni-yer") : QStringLiteral("/yeni-yer");
        // The old address answers with the redirect and the new one with a body of its own, so the
        // body shows which reply the client ended with.
        m_server.script(
            QStringLiteral("/eski-yer"),
            Json::array({{{"status", status}, {"headers", {{"location", location.toStdString()}}}, {"body", ""}}}));
        m_server.script(QStringLiteral("/yeni-yer"), Json::array({{{"body", {{"vardi", true}}}}}));
        const HttpOutcome outcome = post(norvik::sharedHttpClient(), QStringLiteral("/eski-yer"),
                                         norvik::Json{{"a", 1}}, {{"fsid", "soket-kimligi"}});
        QVERIFY2(outcome.ok(), qPrintable(outcome.description));
        QCOMPARE(outcome.body, QByteArray(R"({"vardi":true})"));
        const Json got = lastReceived();
        JCOMPARE(got["path"], "/yeni-yer");
        // Inside the origin the request's own headers travel along, unlike in the test above.
        JCOMPARE(got["headers"]["fsid"], "soket-kimligi");
        // For a 302 the method is left open, because clients may switch to GET there.
        if (status != 302) { // 307 and 308 repeat the request as it was
            JCOMPARE(got["method"], "POST");
            JCOMPARE(got["body"], R"({"a":1})");
        }
    }

    // A redirect loop within the origin ends after a few rounds.
    void redirectLoopsEnd()
    {
        Json loop = Json::array();
        // The script must supply at least kMaxRedirects + 1 redirects, so raising the limit to ten
        // or more needs a longer list here.
        for (int i = 0; i < 10; ++i)
            loop.push_back({{"status", 307}, {"headers", {{"location", "/dongu"}}}, {"body", ""}});
        m_server.script(QStringLiteral("/dongu"), loop);
        const HttpOutcome outcome = post(norvik::sharedHttpClient(), QStringLiteral("/dongu"), norvik::Json::object());
        QCOMPARE(outcome.failure, HttpOutcome::Failure::Status);
        QVERIFY2(
            outcome.description.contains(QStringLiteral("more than %1 times").arg(SharedHttpClient::kMaxRedirects)),
            qPrintable(outcome.description));
        // The first request plus one for each redirect that was followed; the reply that exceeds
        // the limit causes no further request.
        QCOMPARE(m_server.received().size(), std::size_t(SharedHttpClient::kMaxRedirects + 1));
    }

    void cookieStoreThatCannotBeMadeFailsTheStartUp()
    {
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.path() + QStringLiteral("/home/Documents")));
        // A plain file takes the place of the cookie folder, which makes the jar's open() fail
        // inside the start-up step.
        QFile blocker(other.path() + QStringLiteral("/home/Documents/.cookies"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray savedHome = qgetenv("HOME");
        // The documents folder is derived from HOME, so the step run below meets the blocker. The
        // guard restores the value even when a check returns early.
        qputenv("HOME", QFile::encodeName(other.path() + QStringLiteral("/home")));
        auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });
        // Counted before the step, to show at the end that a failed step leaves no cookie manager
        // behind in the shared client.
        const qsizetype interceptors = norvik::sharedHttpClient().interceptors().size();
        QByteArray error;
        // The captures live in the lambda object and not in the coroutine, so the lambda is kept
        // in `step` until waitFor() has returned.
        auto step = [&]() -> QCoro::Task<> {
            try {
                co_await norvik::detail::cerezDeposuKur();
            } catch (const norvik::ServiceError &e) {
                // The text is copied because the exception ends with the handler.
                error = e.what();
            }
        };
        QCoro::waitFor(step());
        QVERIFY2(error.contains("cookie store could not be opened"), error.constData());
        QCOMPARE(norvik::sharedHttpClient().interceptors().size(), interceptors);
    }
};

QTEST_MAIN(TstHttpClient)
#include "tst_http_client.moc"
