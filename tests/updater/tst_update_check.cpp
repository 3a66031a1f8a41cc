// The check and the download against the development server: the offer and its changed
// files, an up-to-date program, failures, hostile hash lists and links (nothing written
// outside the application's folder), signed release statements, documents without end,
// files fetched once, a download resumed by a range request after a cut, answers of
// every shape and framing, a slow or silent server, a server that is not trusted, and
// served files that do not match "hashes.json"; libcurl loaded only for the first transfer.
#include "dev_server.h"
#include "https_fixture.h"
#include "mapped_library.h"
#include "raw_https_server.h"
#include "release_fixture.h"
#include "signed_release.h"
#include "untrusted_certificate.h"

#include <tls/trusted_authority.h>
#include <updater/blake2b.h>
#include <updater/curl_transfers.h>
#include <updater/file_ops.h>
#include <updater/installer.h>
#include <updater/update_check.h>
#include <updater/update_controller.h>
#include <updater/update_download.h>
#include <updater/update_host.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace norvik::updater;
using release_fixture::Files;

namespace {

constexpr int kWait = 60000;

struct CheckOutcome
{
    std::optional<UpdateOffer> offer;
    QString error; // empty: the check ended without one
    std::optional<ReleaseRefused::Reason> refused;
    bool done = false;
};

// Runs a check to its end on the event loop.
CheckOutcome check(const QString &address)
{
    auto outcome = std::make_shared<CheckOutcome>();
    [](QUrl url, std::shared_ptr<CheckOutcome> out) -> QCoro::Task<> {
        try {
            out->offer = co_await checkForUpdate(url, UpdateHost::checkContext());
        } catch (const ReleaseRefused &e) {
            out->error = QString::fromUtf8(e.what());
            out->refused = e.reason();
        } catch (const std::exception &e) {
            out->error = QString::fromUtf8(e.what());
        }
        out->done = true;
    }(QUrl(address), outcome);
    if (!QTest::qWaitFor([&] { return outcome->done; }, kWait))
        outcome->error = QStringLiteral("the check did not end");
    return *outcome;
}

struct DownloadOutcome
{
    bool succeeded = false;
    std::optional<DownloadWorker::Failure> failure;
    QString detail;
    QList<quint64> progress;
};

DownloadOutcome download(const AppFolder &folder, const QUrl &releaseFolder, const QList<ReleaseFile> &files,
                         std::chrono::seconds stallTimeout = DownloadWorker::kStallTimeout)
{
    UpdateDownload d;
    d.setStallTimeout(stallTimeout);
    DownloadOutcome out;
    QObject::connect(&d, &UpdateDownload::progressed, [&](quint64 received, quint64) { out.progress << received; });
    QObject::connect(&d, &UpdateDownload::succeeded, [&] { out.succeeded = true; });
    QObject::connect(&d, &UpdateDownload::failed, [&](DownloadWorker::Failure f, const QString &detail) {
        out.failure = f;
        out.detail = detail;
    });
    d.start(folder, releaseFolder, files);
    if (!QTest::qWaitFor([&] { return out.succeeded || out.failure; }, kWait))
        out.detail = QStringLiteral("the download neither ended nor failed in time");
    return out;
}

DownloadOutcome download(const AppFolder &folder, const UpdateOffer &offer)
{
    return download(folder, offer.folder, offer.files);
}

// A file of a release as "hashes.json" would list it.
ReleaseFile listed(const QString &name, const QByteArray &content)
{
    Blake2b hash;
    hash.add(content);
    return ReleaseFile{name, name, hash.result().toBase64(), std::uint64_t(content.size())};
}

// What the fixture answers with `content`, by length.
nlohmann::json answerWith(const QByteArray &content)
{
    return {
        {"status", 200}, {"headers", {{"content-type", "application/octet-stream"}}}, {"body", content.toStdString()}};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Scripts on `fixture` an update-info document at "/info" offering version 900 for
// windows from `folder` (a path on the fixture), "hashes.json" there as `hashes` and a
// statement signed with the development key that vouches for it.
void scriptSignedRelease(HttpsFixture &fixture, const QString &folder, const std::string &hashes)
{
    using Json = nlohmann::json;
    const Json item = {{"version", "9.0.0"},   {"shortVersion", 900}, {"changes", Json::array()},
                       {"date", "d"},          {"mandatory", true},   {"url", (fixture.url() + folder).toStdString()},
                       {"platform", "windows"}};
    fixture.script(
        QStringLiteral("/info"),
        Json::array({{{"status", 200},
                      {"body", {{"appName", "Norvik Keral"}, {"descriptipn", "x"}, {"items", Json::array({item})}}}}}));
    const QByteArray statement = signed_release::statement(
        900, QStringLiteral("windows"), QByteArray::fromStdString(hashes), QDateTime::currentDateTimeUtc().addDays(1));
    fixture.script(folder + QStringLiteral("/release.json"),
                   Json::array({{{"status", 200}, {"body", statement.toStdString()}}}));
    fixture.script(folder + QStringLiteral("/release.json.sig"),
                   Json::array({{{"status", 200},
                                 {"body", signed_release::sign(signed_release::devKey(), statement).toStdString()}}}));
    fixture.script(folder + QStringLiteral("/hashes.json"), Json::array({{{"status", 200}, {"body", hashes}}}));
}

// The resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

QStringList relativesOf(const QList<ReleaseFile> &files)
{
    QStringList out;
    for (const ReleaseFile &f : files)
        out << f.relative;
    return out;
}

} // namespace

class TstUpdateCheck : public QObject
{
    Q_OBJECT

    DevServer m_server;
    QTemporaryDir m_work;
    std::unique_ptr<UpdateHost> m_host;
    int m_nextVersion = 200;

    // A fresh application folder with `installed` in it, and a host of version
    // `running` whose program lies there.
    QString install(const Files &installed, qint64 running)
    {
        static int n = 0;
        const QString app = m_work.filePath(QStringLiteral("app%1").arg(++n));
        QDir().mkpath(app);
        release_fixture::writeAll(app, installed);
        release_fixture::mark(app);
        m_host.reset();
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("test"), running},
                                              app + QStringLiteral("/norvik-keral"));
        return app;
    }

    // Publishes `files` as a new windows release; its short version.
    int publish(const Files &files, const QStringList &extra = {})
    {
        const QString from = m_work.filePath(QStringLiteral("release%1").arg(m_nextVersion));
        release_fixture::writeAll(from, files);
        const QString error =
            m_server.publish(from, QStringLiteral("%1.0.0").arg(m_nextVersion / 100), m_nextVersion, extra);
        if (!error.isEmpty())
            qWarning().noquote() << error;
        return error.isEmpty() ? m_nextVersion++ : -1;
    }

    static Files release1()
    {
        return {{QStringLiteral("norvik-keral"), release_fixture::bytes(1, 70000)},
                {QStringLiteral("lib/libsame.so"), release_fixture::bytes(2, 4000)},
                {QStringLiteral("lib/libold.so"), release_fixture::bytes(3, 5000)},
                {QStringLiteral("data/empty.dat"), QByteArray()}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(norvik::tls::installTrustedAuthority());
        const QString error = m_server.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanup() { m_host.reset(); }

    // libcurl and what it pulls in are loaded with the first transfer, not with the
    // program: a build that links it again puts it back into every start.
    void libcurlComesWithTheFirstTransfer()
    {
        const auto libcurlMapped = [] { return mapped_library::isMapped("/libcurl.so"); };
        QVERIFY(!libcurlMapped());
        install(release1(), 100);
        check(m_server.infoAddress()); // what it finds is for the tests below
        QVERIFY(libcurlMapped());
    }

    void offerListsChangedFiles()
    {
        Files next = release1();
        next[QStringLiteral("norvik-keral")] = release_fixture::bytes(11, 80000);
        next[QStringLiteral("lib/libold.so")] = release_fixture::bytes(13, 5000); // same length, other bytes
        next[QStringLiteral("lib/sub dir/ğüş.so")] = release_fixture::bytes(14, 3000);
        const int version = publish(next, {QStringLiteral("--change"), QStringLiteral("fix:Giriş düzeltildi"),
                                           QStringLiteral("--change"), QStringLiteral("Yeni tema")});
        QVERIFY(version > 0);

        Files installed = release1();
        installed[QStringLiteral("extra.txt")] = "not in the release";
        const QString app = install(installed, 100);
        const auto before = release_fixture::state(app);

        const CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
        QVERIFY(out.offer);
        QCOMPARE(out.offer->appName, QStringLiteral("Norvik Keral"));
        QCOMPARE(out.offer->version, QStringLiteral("%1.0.0").arg(version / 100));
        QCOMPARE(out.offer->shortVersion, version);
        QVERIFY(!out.offer->mandatory);
        QCOMPARE(out.offer->changeMessages,
                 (QStringList{QStringLiteral("Giriş düzeltildi"), QStringLiteral("Yeni tema")}));
        QCOMPARE(out.offer->folder.toString(),
                 m_server.url() + QStringLiteral("/guncellemeler/windows/%1").arg(version));
        QStringList changed = relativesOf(out.offer->files);
        changed.sort();
        QCOMPARE(changed, (QStringList{QStringLiteral("lib/libold.so"), QStringLiteral("lib/sub dir/ğüş.so"),
                                       QStringLiteral("norvik-keral")}));
        QCOMPARE(out.offer->totalSize, std::uint64_t(80000 + 5000 + 3000));
        QCOMPARE(release_fixture::state(app), before); // a check reads only

        // The same check with a "/" appended, as the page's button asks.
        const CheckOutcome slash = check(m_server.infoAddress() + QLatin1Char('/'));
        QVERIFY2(slash.error.isEmpty(), qPrintable(slash.error));
        QVERIFY(slash.offer && slash.offer->shortVersion == version);
    }

    void upToDateFindsNothing_data()
    {
        QTest::addColumn<int>("ahead"); // running version minus the newest published
        QTest::newRow("equal") << 0;
        QTest::newRow("newer") << 1;
    }

    void upToDateFindsNothing()
    {
        QFETCH(int, ahead);
        const int newest = m_nextVersion - 1;
        install(release1(), newest + ahead);
        const CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.error.isEmpty(), qPrintable(out.error));
        QVERIFY(!out.offer);
    }

    void checkFailures()
    {
        // No host: the running version is unknown.
        m_host.reset();
        QVERIFY(check(m_server.infoAddress()).error.contains(QLatin1String("version number is unknown")));

        install(release1(), 100);
        QVERIFY(!check(HttpsFixture::unreachableUrl() + QStringLiteral("/x")).error.isEmpty());
        // An error page of the server fails as bad JSON.
        const QString errorPage = check(m_server.url() + QStringLiteral("/yok")).error;
        QVERIFY2(errorPage.contains(QLatin1String("\"appName\" is missing")), qPrintable(errorPage));

        // "hashes.json" answered with anything but 200 fails the check.
        const int version = publish(release1());
        QVERIFY(version > 0);
        QVERIFY(QFile::remove(QFileInfo(m_server.releaseFiles(version)).path() + QStringLiteral("/hashes.json")));
        QVERIFY(check(m_server.infoAddress()).error.contains(QLatin1String("status 404")));
        // Keep the newest release a good one for the tests after this.
        QVERIFY(publish(release1()) > 0);
    }

    // Documents the development server never serves, from the scripted HTTPS fixture.
    void hostileDocumentsFailClosed_data()
    {
        QTest::addColumn<QString>("folderUrl"); // "{}" is the fixture's address
        QTest::addColumn<QString>("hashPath");
        QTest::addColumn<QString>("error");
        QTest::newRow("one level up") << "{}/r"
                                      << "..\\outside.txt"
                                      << "refused path";
        QTest::newRow("climbing out") << "{}/r"
                                      << "..\\..\\outside.txt"
                                      << "refused path";
        QTest::newRow("absolute") << "{}/r"
                                  << "/tmp/outside.txt"
                                  << "refused path";
        QTest::newRow("drive") << "{}/r"
                               << "C:\\outside.txt"
                               << "refused path";
        QTest::newRow("UNC") << "{}/r"
                             << "\\\\host\\share\\x"
                             << "refused path";
        QTest::newRow("into the update folder") << "{}/r"
                                                << "update\\norvik-keral"
                                                << "refused path";
        QTest::newRow("a release folder over plain http") << "http://127.0.0.1:9/r"
                                                          << "x"
                                                          << "not an https address";
    }

    void hostileDocumentsFailClosed()
    {
        QFETCH(QString, folderUrl);
        QFETCH(QString, hashPath);
        QFETCH(QString, error);
        HttpsFixture fixture;
        const QString started = fixture.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        folderUrl.replace(QStringLiteral("{}"), fixture.url());
        using Json = nlohmann::json;
        const Json hashes = Json::array({{{"path", "norvik-keral"}, {"calculatedHash", "A"}, {"length", 1}},
                                         {{"path", hashPath.toStdString()}, {"calculatedHash", "A"}, {"length", 1}}});
        // Signed as the release tooling would: the statement does not vet the paths.
        scriptSignedRelease(fixture, QStringLiteral("/r"), hashes.dump());
        if (!folderUrl.startsWith(fixture.url())) {
            const Json item = {{"version", "9.0.0"},   {"shortVersion", 900}, {"changes", Json::array()},
                               {"date", "d"},          {"mandatory", true},   {"url", folderUrl.toStdString()},
                               {"platform", "windows"}};
            fixture.reset();
            fixture.script(
                QStringLiteral("/info"),
                Json::array(
                    {{{"status", 200},
                      {"body", {{"appName", "Norvik Keral"}, {"descriptipn", "x"}, {"items", Json::array({item})}}}}}));
        }
        // The application's folder and everything beside it (where "..\\" leads) stay as they were.
        install(release1(), 100);
        const auto before = release_fixture::state(m_work.path(), {});
        const CheckOutcome out = check(fixture.url() + QStringLiteral("/info"));
        QVERIFY(!out.offer);
        QVERIFY2(out.error.contains(error), qPrintable(out.error));
        QCOMPARE(release_fixture::state(m_work.path(), {}), before);
    }

    // Links inside the application's folder that lead out of it: the check refuses the
    // release and the download refuses to write through them.
    void linksLeadingOutAreRefused()
    {
        const QString outside = m_work.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));

        Files next = release1();
        next[QStringLiteral("plugins/evil.so")] = "evil";
        QVERIFY(publish(next) > 0);

        // A folder of the release is a link to elsewhere.
        QString app = install(release1(), 100);
        QVERIFY(QFile::link(outside, app + QStringLiteral("/plugins")));
        CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.error.contains(QLatin1String("leads outside")), qPrintable(out.error));

        // The update folder is a link to elsewhere.
        app = install(release1(), 100);
        QVERIFY(QFile::link(outside, app + QStringLiteral("/update")));
        out = check(m_server.infoAddress());
        QVERIFY2(out.error.contains(QLatin1String("leads outside")), qPrintable(out.error));

        // The link appears between the check and the download.
        app = install(release1(), 100);
        out = check(m_server.infoAddress());
        QVERIFY2(out.offer, qPrintable(out.error));
        QVERIFY(QFile::link(outside, app + QStringLiteral("/update")));
        const DownloadOutcome d = download(m_host->applicationFolder(), *out.offer);
        QVERIFY(!d.succeeded && d.failure);
        QVERIFY(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // Release statements of every kind against a release folder whose path holds escapes
    // (the statement, "hashes.json" and the files all resolve it the same way). Only
    // the good one is offered; each bad one ends the check with the condition that
    // failed, and no release file is asked for.
    void releaseStatementsAreChecked_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("refused"); // -1: offered; else the ReleaseRefused::Reason
        using R = ReleaseRefused::Reason;
        QTest::newRow("good") << "" << -1;
        QTest::newRow("no release.json") << "no statement" << int(R::Missing);
        QTest::newRow("no signature") << "no signature" << int(R::Missing);
        QTest::newRow("signed by another key") << "other key" << int(R::Signature);
        QTest::newRow("release.json changed after signing") << "statement byte" << int(R::Signature);
        QTest::newRow("hashes.json changed after signing") << "hashes byte" << int(R::OtherHashes);
        QTest::newRow("an older statement with a newer item") << "rollback" << int(R::OtherVersion);
        QTest::newRow("another platform") << "platform" << int(R::OtherPlatform);
        QTest::newRow("expired") << "expired" << int(R::Expired);
        QTest::newRow("signature not Base64") << "bad base64" << int(R::Signature);
        QTest::newRow("signature of a wrong length") << "short signature" << int(R::Signature);
        QTest::newRow("signed text that is not JSON") << "not json" << int(R::Malformed);
        QTest::newRow("expiry in another form") << "expiry form" << int(R::Malformed);
        QTest::newRow("over the size cap") << "too large" << int(R::TooLarge);
    }

    void releaseStatementsAreChecked()
    {
        QFETCH(QString, change);
        QFETCH(int, refused);
        HttpsFixture fixture;
        const QString started = fixture.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        using Json = nlohmann::json;
        const QString folder = QStringLiteral("/rel%2Fx/v%20900");
        const QByteArray content = "the new program";
        const QByteArray hashes = QByteArray::fromStdString(
            Json::array({{{"path", "norvik-keral"},
                          {"calculatedHash", listed("x", content).calculatedHash.toStdString()},
                          {"length", content.size()}}})
                .dump());
        const Json item = {{"version", "9.0.0"},       {"shortVersion", 900},
                           {"changes", Json::array()}, {"date", "d"},
                           {"mandatory", false},       {"url", (fixture.url() + folder).toStdString()},
                           {"platform", "windows"}};
        fixture.script(
            QStringLiteral("/info"),
            Json::array(
                {{{"status", 200},
                  {"body", {{"appName", "Norvik Keral"}, {"descriptipn", "x"}, {"items", Json::array({item})}}}}}));

        qint64 version = 900;
        QString platform = QStringLiteral("windows");
        QDateTime expires = QDateTime::currentDateTimeUtc().addDays(1);
        if (change == QLatin1String("rollback"))
            version = 800;
        else if (change == QLatin1String("platform"))
            platform = QStringLiteral("linux");
        else if (change == QLatin1String("expired"))
            expires = QDateTime::currentDateTimeUtc().addSecs(-60);
        QByteArray statement = signed_release::statement(version, platform, hashes, expires);
        if (change == QLatin1String("not json"))
            statement = "shortVersion=900";
        else if (change == QLatin1String("expiry form"))
            statement.replace(signed_release::utcText(expires).toLatin1(),
                              expires.toString(Qt::RFC2822Date).toLatin1());
        else if (change == QLatin1String("too large"))
            statement.insert(1, "\"pad\": \"" + QByteArray(70 * 1024, 'p') + "\", ");
        QByteArray signature = signed_release::sign(
            change == QLatin1String("other key") ? signed_release::otherKey() : signed_release::devKey(), statement);
        QVERIFY(!signature.isEmpty());
        QByteArray served = hashes;
        if (change == QLatin1String("statement byte"))
            statement.replace("windows", "windowz");
        else if (change == QLatin1String("hashes byte"))
            served.replace("norvik-keral", "norvik-kerax");
        else if (change == QLatin1String("bad base64"))
            signature[3] = '*';
        else if (change == QLatin1String("short signature"))
            signature = QByteArray(32, 'x').toBase64();
        const auto answer = [](int status, const QByteArray &body) {
            return Json::array({{{"status", status}, {"body", body.toStdString()}}});
        };
        fixture.script(folder + QStringLiteral("/release.json"),
                       answer(change == QLatin1String("no statement") ? 404 : 200, statement));
        fixture.script(folder + QStringLiteral("/release.json.sig"),
                       answer(change == QLatin1String("no signature") ? 404 : 200, signature));
        fixture.script(folder + QStringLiteral("/hashes.json"), answer(200, served));
        fixture.script(folder + QStringLiteral("/norvik-keral"), Json::array({answerWith(content)}));

        install(release1(), 100);
        const CheckOutcome out = check(fixture.url() + QStringLiteral("/info"));
        QStringList asked;
        for (const auto &request : fixture.received())
            asked << QString::fromStdString(request["path"].get<std::string>());
        if (refused < 0) {
            QVERIFY2(out.offer, qPrintable(out.error));
            QCOMPARE(relativesOf(out.offer->files), QStringList{QStringLiteral("norvik-keral")});
            // The files come from the same folder as the statement.
            const DownloadOutcome d = download(m_host->applicationFolder(), *out.offer);
            QVERIFY2(d.succeeded, qPrintable(d.detail));
            QVERIFY(fixture.received().back()["path"] == (folder + QStringLiteral("/norvik-keral")).toStdString());
        } else {
            QVERIFY(!out.offer);
            QVERIFY2(out.refused, qPrintable(out.error));
            QCOMPARE(int(*out.refused), refused);
        }
        QVERIFY2(!asked.contains(folder + QStringLiteral("/norvik-keral")), qPrintable(asked.join(u' ')));
        QVERIFY2(asked.contains(folder + QStringLiteral("/release.json")), qPrintable(asked.join(u' ')));
    }

    // The controller of the update page: a release signed by another key is refused with
    // a line the card shows, never offered and never taken for "up to date".
    void refusalReachesTheController()
    {
        QTemporaryDir keys;
        QVERIFY(keys.isValid());
        QVERIFY(release_fixture::write(keys.filePath(QStringLiteral("other.key")), signed_release::otherKey()));
        Files next = release1();
        next[QStringLiteral("norvik-keral")] = release_fixture::bytes(91, 30000);
        QVERIFY(publish(next, {QStringLiteral("--key"), keys.filePath(QStringLiteral("other.key"))}) > 0);
        install(release1(), 100);

        // The lines are the page's: each reason has its own, and one set after the check
        // still shows.
        using R = ReleaseRefused::Reason;
        const std::pair<R, const char *> lines[] = {
            {R::Missing, "refusalMissing"},           {R::TooLarge, "refusalTooLarge"},
            {R::Malformed, "refusalMalformed"},       {R::Signature, "refusalSignature"},
            {R::OtherVersion, "refusalOtherVersion"}, {R::OtherPlatform, "refusalOtherPlatform"},
            {R::Expired, "refusalExpired"},           {R::OtherHashes, "refusalOtherHashes"}};
        UpdateController controller;
        for (const auto &[reason, name] : lines)
            QVERIFY(controller.texts()->setProperty(name, QStringLiteral("line of %1").arg(QLatin1String(name))));
        for (const auto &[reason, name] : lines)
            QCOMPARE(controller.releaseRefusalLine(reason), QStringLiteral("line of %1").arg(QLatin1String(name)));
        QSignalSpy checked(&controller, &UpdateController::checked);
        controller.setAddress(QUrl(m_server.infoAddress()));
        controller.componentComplete();
        QVERIFY(checked.wait(kWait));
        QVERIFY(!controller.updateAvailable());
        QVERIFY(UpdateController::signaturesChecked());
        QVERIFY(controller.refused());
        QCOMPARE(controller.refusal(), QStringLiteral("line of refusalSignature"));
        QSignalSpy offer(&controller, &UpdateController::offerChanged);
        controller.texts()->refusalSignature = QStringLiteral("İmza doğrulanamadı.");
        Q_EMIT controller.texts()->changed();
        QCOMPARE(offer.count(), 1);
        QCOMPARE(controller.refusal(), QStringLiteral("İmza doğrulanamadı."));

        // A release signed with the right key after it is offered, and the refusal is gone.
        QVERIFY(publish(next) > 0);
        controller.startCheck();
        QVERIFY(checked.wait(kWait));
        QVERIFY(controller.updateAvailable());
        QVERIFY(!controller.refused());
        QVERIFY(controller.refusal().isEmpty());
    }

    // A document that never ends fails at its cap, and the memory stays where it was.
    void endlessDocumentFailsAtItsCap_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("update-info") << "/info";
        QTest::newRow("release.json") << "/r/release.json";
        QTest::newRow("hashes.json") << "/r/hashes.json";
    }

    void endlessDocumentFailsAtItsCap()
    {
        QFETCH(QString, path);
        RawHttpsServer server;
        const QString started = server.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const QByteArray statement =
            signed_release::statement(900, QStringLiteral("windows"), "[]", QDateTime::currentDateTimeUtc().addDays(1));
        const QByteArray info =
            QStringLiteral(R"({"appName":"N","descriptipn":"x","items":[{"version":"9","shortVersion":900,)"
                           R"("changes":[],"date":"d","mandatory":false,"url":"%1/r","platform":"windows"}]})")
                .arg(server.url())
                .toUtf8();
        const auto whole = [](const QByteArray &body) {
            return [body](QSslSocket *socket, const QByteArray &) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                              + body);
            };
        };
        server.answer("/info", whole(info));
        server.answer("/r/release.json", whole(statement));
        server.answer("/r/release.json.sig", whole(signed_release::sign(signed_release::devKey(), statement)));
        auto sent = std::make_shared<qint64>(0);
        // Spaces, a quarter of a megabyte at a time whenever the last went out, without end
        // (up to a gigabyte, so that a failing test ends).
        server.answer(path.toLatin1(), [sent](QSslSocket *socket, const QByteArray &) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n");
            const auto more = [socket, sent] {
                if (socket->encryptedBytesToWrite() + socket->bytesToWrite() < (1 << 20) && *sent < (qint64(1) << 30)) {
                    socket->write(QByteArray(256 * 1024, ' '));
                    *sent += 256 * 1024;
                }
            };
            QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
            more();
        });
        install(release1(), 100);
        const qint64 before = residentBytes();
        const CheckOutcome out = check(server.url() + QStringLiteral("/info"));
        const qint64 after = residentBytes();
        QVERIFY(!out.offer);
        QVERIFY2(out.error.contains(QLatin1String("longer than")), qPrintable(out.error));
        QVERIFY2(*sent < (qint64(1) << 30), "the check read on past its cap");
        // The sanitizer build holds freed buffers back in its quarantine and adds an eighth
        // for its shadow memory: still far below what reading on past the cap would take.
        const qint64 bound = (NORVIK_SANITIZERS ? 96 : 32) * 1024 * 1024;
        QVERIFY2(after - before < bound, qPrintable(QStringLiteral("grew by %1 bytes").arg(after - before)));
    }

    void downloadFetchesEachFileOnce()
    {
        Files next = release1();
        next[QStringLiteral("norvik-keral")] = release_fixture::bytes(21, 300000);
        next[QStringLiteral("lib/new/libnew.so")] = release_fixture::bytes(22, 120000);
        const int version = publish(next);
        QVERIFY(version > 0);
        const QString app = install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.offer, qPrintable(out.error));

        m_server.forgetOutput();
        const DownloadOutcome d = download(folder, *out.offer);
        QVERIFY2(d.succeeded, qPrintable(d.detail));
        QVERIFY(!d.progress.isEmpty());
        QCOMPARE(d.progress.last(), quint64(out.offer->totalSize));
        QVERIFY(std::is_sorted(d.progress.cbegin(), d.progress.cend()));
        for (const ReleaseFile &f : out.offer->files) {
            QFile staged(folder.stagedPath(f.relative));
            QVERIFY(staged.open(QIODevice::ReadOnly));
            QCOMPARE(staged.readAll(), next.value(f.relative));
        }
        QCOMPARE(m_server.releaseRequests().size(), out.offer->files.size());
        // The installed program is not touched by a download.
        QCOMPARE(release_fixture::state(app), release_fixture::digests(release1()));

        // Pressed again: the files in the update folder are right, nothing is fetched.
        m_server.forgetOutput();
        const DownloadOutcome again = download(folder, *out.offer);
        QVERIFY2(again.succeeded, qPrintable(again.detail));
        QCOMPARE(again.progress.last(), quint64(out.offer->totalSize));
        QCOMPARE(m_server.releaseRequests(), QStringList());
    }

    // A download cut off in the middle of a file (the program closed, then the server
    // gone) resumes from where the file stopped with a range request.
    void cutDownloadResumesWithRange()
    {
        const qsizetype bigSize = 96 * 1024 * 1024;
        Files next = release1();
        next[QStringLiteral("data/big.bin")] = release_fixture::bytes(31, bigSize);
        const int version = publish(next);
        QVERIFY(version > 0);
        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.offer, qPrintable(out.error));
        ReleaseFile big;
        for (const ReleaseFile &f : out.offer->files) {
            if (f.relative == QLatin1String("data/big.bin"))
                big = f;
        }
        const QString partial = DownloadWorker::partialPath(folder, big);

        // 1. Stopped from this side in the middle of the big file.
        m_server.forgetOutput();
        {
            UpdateDownload d;
            bool ended = false;
            QObject::connect(&d, &UpdateDownload::succeeded, [&] { ended = true; });
            QObject::connect(&d, &UpdateDownload::failed, [&] { ended = true; });
            QObject::connect(&d, &UpdateDownload::progressed, [&](quint64 received, quint64 total) {
                if (received > 0 && received < total && QFileInfo(partial).size() > 0)
                    d.stop();
            });
            d.start(folder, out.offer->folder, out.offer->files);
            QVERIFY(QTest::qWaitFor([&] { return ended || !d.isRunning(); }, kWait));
            QVERIFY(!ended);
        }
        const qint64 firstCut = QFileInfo(partial).size();
        QVERIFY2(firstCut > 0 && firstCut < bigSize, qPrintable(QString::number(firstCut)));

        // 2. Resumed, then the server goes away in the middle.
        m_server.forgetOutput();
        const QString port = QUrl(m_server.url()).port() > 0 ? QString::number(QUrl(m_server.url()).port()) : QString();
        {
            UpdateDownload d;
            std::optional<DownloadWorker::Failure> failure;
            bool succeeded = false;
            QObject::connect(&d, &UpdateDownload::succeeded, [&] { succeeded = true; });
            QObject::connect(&d, &UpdateDownload::failed, [&](DownloadWorker::Failure f) { failure = f; });
            QObject::connect(&d, &UpdateDownload::progressed, [&](quint64 received, quint64 total) {
                if (received > quint64(firstCut) + 1024 * 1024 && received < total)
                    m_server.kill();
            });
            d.start(folder, out.offer->folder, out.offer->files);
            QVERIFY(QTest::qWaitFor([&] { return succeeded || failure; }, kWait));
            if (succeeded) {
                if (!m_server.running())
                    QVERIFY(m_server.start({}, {}, port.toInt()).isEmpty());
                QSKIP("the download outran the server's end; nothing was cut");
            }
            QCOMPARE(*failure, DownloadWorker::Failure::Network);
        }
        const QStringList resumed = m_server.releaseRequests();
        QVERIFY2(resumed.contains(
                     QStringLiteral("/guncellemeler/windows/%1/data/big.bin bytes=%2-").arg(version).arg(firstCut)),
                 qPrintable(resumed.join(QLatin1Char('\n'))));
        const qint64 secondCut = QFileInfo(partial).size();
        QVERIFY2(secondCut > firstCut && secondCut < bigSize, qPrintable(QString::number(secondCut)));

        // 3. The server is back: the rest comes with a range request and the file is right.
        QVERIFY(m_server.start({}, {}, port.toInt()).isEmpty());
        const DownloadOutcome d = download(folder, *out.offer);
        QVERIFY2(d.succeeded, qPrintable(d.detail));
        const QStringList last = m_server.releaseRequests();
        QVERIFY2(last.contains(
                     QStringLiteral("/guncellemeler/windows/%1/data/big.bin bytes=%2-").arg(version).arg(secondCut)),
                 qPrintable(last.join(QLatin1Char('\n'))));
        const auto digest = hashFile(folder.stagedPath(big.relative));
        QVERIFY(digest);
        QCOMPARE(digest->base64(), big.calculatedHash);
        QVERIFY(!files::present(partial));
    }

    // Bytes an answer could leave on its connection for the next request: a second,
    // forged reply sent with the answer or after it, a length with a space before its
    // colon, both a chunked encoding and a length. Connections are kept for later
    // requests, but none of these may answer one: the second request gets its own
    // answer, on a new connection. A clean answer leaves its connection for the next.
    // (A reply the server writes after it has the next request is that request's
    // answer to any HTTP/1.1 client; the digests are what stop it.)
    void strayBytesNeverAnswerTheNextRequest_data()
    {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<bool>("kept"); // the second request goes on the first's connection
        QTest::newRow("clean") << "clean" << true;
        QTest::newRow("forged reply in the same write") << "forged together" << false;
        QTest::newRow("forged reply after the answer") << "forged apart" << false;
        QTest::newRow("space before the colon") << "space" << false;
        QTest::newRow("chunked and a length") << "both" << false;
    }

    void strayBytesNeverAnswerTheNextRequest()
    {
        QFETCH(QString, framing);
        QFETCH(bool, kept);
        RawHttpsServer server;
        const QString started = server.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const QByteArray first = release_fixture::bytes(71, 20000).toBase64();
        const QByteArray second = release_fixture::bytes(72, 30000).toBase64();
        server.answer("/first", [first, framing](QSslSocket *socket, const QByteArray &) {
            const QByteArray length = QByteArray::number(first.size());
            const QByteArray forged = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nforged";
            if (framing == QLatin1String("clean")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n" + first);
            } else if (framing == QLatin1String("forged together")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n" + first + forged);
            } else if (framing == QLatin1String("forged apart")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n" + first);
                socket->flush();
                // After the answer has come whole: it waits on the kept connection.
                QTimer::singleShot(20, socket, [socket, forged] {
                    socket->write(forged);
                    socket->flush();
                });
            } else if (framing == QLatin1String("space")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length : " + length + "\r\n\r\n" + first);
            } else {
                socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n"
                              + QByteArray::number(first.size(), 16) + "\r\n" + first + "\r\n0\r\n\r\n");
            }
        });
        server.answer("/second", [second](QSslSocket *socket, const QByteArray &) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(second.size()) + "\r\n\r\n"
                          + second);
        });

        CurlTransfers network;
        struct Fetched
        {
            QByteArray body;
            QString error;
            bool ended = false;
        };
        const auto fetch = [&](const char *path) {
            auto out = std::make_shared<Fetched>();
            CurlTransfers::Request request;
            request.url = QUrl(server.url() + QLatin1String(path));
            request.lowSpeedTime = std::chrono::seconds(1);
            network.start(request, {[](const CurlTransfers::Head &head) { return head.status == 200; },
                                    [out](const char *data, std::size_t size) {
                                        out->body.append(data, qsizetype(size));
                                        return true;
                                    },
                                    [out](const QString &error) {
                                        out->error = error;
                                        out->ended = true;
                                    }});
            if (!QTest::qWaitFor([&] { return out->ended; }, kWait))
                out->error = QStringLiteral("the transfer did not end");
            return *out;
        };
        const Fetched a = fetch("/first");
        // Read as libcurl frames it, or failed: never anything but the answer's own body.
        QVERIFY2(a.error.isEmpty() ? a.body == first : framing == QLatin1String("space"), qPrintable(a.error));
        QTest::qWait(300); // whatever the server sent after the answer is on the connection now
        const Fetched b = fetch("/second");
        QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
        QCOMPARE(b.body, second);

        const QList<RawHttpsServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].path, QByteArray("/second"));
        QCOMPARE(requests[1].connection == requests[0].connection, kept);
    }

    // The same answers to a download of more files than go at once: each file is taken
    // as served or the download fails; no connection that carried one of them carries
    // a later request.
    void framingCannotShiftAnswers_data()
    {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<bool>("mustSucceed"); // else: succeeding or failing are both fine
        QTest::newRow("forged reply after the body") << "forged" << true;
        QTest::newRow("space before the colon") << "space" << false;
        QTest::newRow("chunked and a length") << "both" << false;
    }

    void framingCannotShiftAnswers()
    {
        QFETCH(QString, framing);
        QFETCH(bool, mustSucceed);
        RawHttpsServer server;
        const QString started = server.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        // More files than transfers at once: later files would go on connections used before.
        QList<ReleaseFile> files;
        QList<QByteArray> contents;
        for (int i = 0; i < 7; ++i) {
            const QByteArray content = release_fixture::bytes(quint32(80 + i), 20000).toBase64();
            const QString name = QStringLiteral("f%1.bin").arg(i);
            files << listed(name, content);
            contents << content;
            server.answer("/r/" + name.toLatin1(), [content, framing](QSslSocket *socket, const QByteArray &) {
                const QByteArray length = QByteArray::number(content.size());
                if (framing == QLatin1String("forged")) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n" + content
                                  + "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nforged");
                } else if (framing == QLatin1String("space")) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length : " + length + "\r\n\r\n" + content);
                } else {
                    socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n"
                                  + QByteArray::number(content.size(), 16) + "\r\n" + content + "\r\n0\r\n\r\n");
                }
            });
        }
        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const DownloadOutcome d =
            download(folder, QUrl(server.url() + QStringLiteral("/r")), files, std::chrono::seconds(1));
        QVERIFY2(d.succeeded || !mustSucceed, qPrintable(d.detail));
        if (d.succeeded) {
            for (int i = 0; i < files.size(); ++i)
                QCOMPARE(readFile(folder.stagedPath(files[i].relative)), contents[i]);
        } else {
            QCOMPARE(*d.failure, DownloadWorker::Failure::Network);
        }
        // Every answer was of this kind: no connection carried a second request.
        QSet<int> connections;
        for (const RawHttpsServer::Request &r : server.requests())
            QVERIFY2(!std::exchange(connections, connections + QSet<int>{r.connection}).contains(r.connection),
                     qPrintable(QStringLiteral("connection %1 was used again for %2")
                                    .arg(r.connection)
                                    .arg(QString::fromLatin1(r.path))));
    }

    // A transfer that goes silent fails and keeps what came for the next attempt; one
    // that is slow but never silent for long is not cut.
    void silenceFailsTheTransfer_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("piece"); // bytes
        QTest::addColumn<int>("gapMs"); // before every piece but the first
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("silent after the first piece") << 2 << 1000 << 20000 << false;
        QTest::newRow("a trickle, never silent for long") << 12 << 10 << 300 << false;
        QTest::newRow("slow but steady") << 6 << 3000 << 250 << true;
    }

    void silenceFailsTheTransfer()
    {
        QFETCH(int, pieces);
        QFETCH(int, piece);
        QFETCH(int, gapMs);
        QFETCH(bool, succeeds);
        HttpsFixture fixture;
        const QString started = fixture.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        using Json = nlohmann::json;
        const int kPiece = piece;
        QByteArray content;
        Json chunks = Json::array();
        for (int i = 0; i < pieces; ++i) {
            const std::string piece(kPiece, char('a' + i));
            content += QByteArray::fromStdString(piece);
            chunks.push_back({{"data", piece}, {"delayMs", i == 0 ? 0 : gapMs}});
        }
        fixture.script(QStringLiteral("/r/data.bin"),
                       Json::array({{{"status", 200},
                                     {"headers",
                                      {{"content-type", "application/octet-stream"},
                                       {"content-length", std::to_string(content.size())}}},
                                     {"chunks", chunks}}}));
        const ReleaseFile file = listed(QStringLiteral("data.bin"), content);
        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const DownloadOutcome out =
            download(folder, QUrl(fixture.url() + QStringLiteral("/r")), {file}, std::chrono::seconds(1));
        QVERIFY2(out.succeeded == succeeds, qPrintable(out.detail));
        if (succeeds) {
            QCOMPARE(readFile(folder.stagedPath(file.relative)), content);
        } else {
            // What came is kept for the next attempt.
            QCOMPARE(*out.failure, DownloadWorker::Failure::Network);
            const QByteArray partial = readFile(DownloadWorker::partialPath(folder, file));
            QVERIFY2(partial.size() >= kPiece && partial.size() < content.size(),
                     qPrintable(QString::number(partial.size())));
            QVERIFY(content.startsWith(partial));
        }
    }

    // Answers of every shape a server may give a file request: the file arrives when
    // the answer carries it, and the download fails otherwise.
    void answersOfEveryShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("by length") << "length" << true;
        QTest::newRow("chunked") << "chunked" << true;
        QTest::newRow("redirected within https") << "redirect" << true;
        QTest::newRow("redirected to http") << "redirect to http" << false;
        QTest::newRow("redirected in a loop") << "redirect loop" << false;
        QTest::newRow("not found") << "missing" << false;
        QTest::newRow("connection closed unanswered") << "destroy" << false;
    }

    void answersOfEveryShape()
    {
        QFETCH(QString, shape);
        QFETCH(bool, succeeds);
        HttpsFixture fixture;
        const QString started = fixture.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        using Json = nlohmann::json;
        // The fixture sends text: the files are text. The second one comes as it always
        // does, beside the first.
        const QByteArray first = release_fixture::bytes(61, 300000).toBase64();
        const QByteArray second = release_fixture::bytes(62, 200000).toBase64();
        Json replies = Json::array();
        if (shape == QLatin1String("length")) {
            replies.push_back(answerWith(first));
        } else if (shape == QLatin1String("chunked")) {
            Json chunks = Json::array();
            for (qsizetype at = 0; at < first.size(); at += 70000)
                chunks.push_back({{"data", first.mid(at, 70000).toStdString()}});
            replies.push_back(
                {{"status", 200}, {"headers", {{"content-type", "application/octet-stream"}}}, {"chunks", chunks}});
        } else if (shape == QLatin1String("redirect")) {
            replies.push_back({{"status", 302}, {"headers", {{"location", "/r/moved/data.bin"}}}});
            fixture.script(QStringLiteral("/r/moved/data.bin"), Json::array({answerWith(first)}));
        } else if (shape == QLatin1String("redirect to http")) {
            replies.push_back({{"status", 302}, {"headers", {{"location", "http://127.0.0.1:9/data.bin"}}}});
        } else if (shape == QLatin1String("redirect loop")) {
            for (int i = 0; i < 10; ++i)
                replies.push_back({{"status", 307}, {"headers", {{"location", "data.bin"}}}});
        } else if (shape == QLatin1String("missing")) {
            replies.push_back({{"status", 404}});
        } else {
            replies.push_back({{"destroy", true}});
        }
        fixture.script(QStringLiteral("/r/data.bin"), replies);
        fixture.script(QStringLiteral("/r/second.bin"), Json::array({answerWith(second)}));

        const QList<ReleaseFile> files{listed(QStringLiteral("data.bin"), first),
                                       listed(QStringLiteral("second.bin"), second)};
        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const DownloadOutcome d = download(folder, QUrl(fixture.url() + QStringLiteral("/r")), files);
        QVERIFY2(d.succeeded == succeeds, qPrintable(d.detail));
        if (succeeds) {
            QCOMPARE(readFile(folder.stagedPath(files[0].relative)), first);
            QCOMPARE(readFile(folder.stagedPath(files[1].relative)), second);
        } else {
            QCOMPARE(*d.failure, DownloadWorker::Failure::Network);
            QVERIFY(!files::present(folder.stagedPath(files[0].relative)));
        }
    }

    // The download verifies TLS: a server whose certificate no trusted authority signed
    // gets no request for a file.
    void untrustedServerIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString written = writeUntrustedCertificate(dir.path());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        HttpsFixture fixture;
        const QString started = fixture.start(dir.filePath("server.pem"), dir.filePath("server.key"));
        QVERIFY2(started.isEmpty(), qPrintable(started));

        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const ReleaseFile file = listed(QStringLiteral("data.bin"), "a file's content");
        const DownloadOutcome d = download(folder, QUrl(fixture.url() + QStringLiteral("/r")), {file});
        QVERIFY(!d.succeeded);
        QVERIFY(d.failure);
        QCOMPARE(*d.failure, DownloadWorker::Failure::Network);
        QVERIFY2(d.detail.contains(QLatin1String("certificate"), Qt::CaseInsensitive), qPrintable(d.detail));
        QCOMPARE(readFile(DownloadWorker::partialPath(folder, file)), QByteArray());
    }

    // A served file that is not what "hashes.json" says is never kept or installed.
    void mismatchedFilesAreNotInstalled_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("other bytes, same length") << "flip";
        QTest::newRow("longer") << "longer";
        QTest::newRow("shorter") << "shorter";
    }

    void mismatchedFilesAreNotInstalled()
    {
        QFETCH(QString, change);
        Files next = release1();
        next[QStringLiteral("norvik-keral")] = release_fixture::bytes(41, 90000);
        const int version = publish(next);
        QVERIFY(version > 0);
        const QString served = m_server.releaseFiles(version) + QStringLiteral("/norvik-keral");
        QByteArray bad = next[QStringLiteral("norvik-keral")];
        if (change == QLatin1String("flip"))
            bad[1000] = char(bad[1000] ^ 0x55);
        else if (change == QLatin1String("longer"))
            bad += "tail";
        else
            bad.chop(10);
        QVERIFY(release_fixture::write(served, bad));

        const QString app = install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.offer, qPrintable(out.error));
        const DownloadOutcome d = download(folder, *out.offer);
        QVERIFY(!d.succeeded);
        QVERIFY(d.failure);
        QCOMPARE(*d.failure, DownloadWorker::Failure::Verification);
        QVERIFY(!files::present(folder.stagedPath(QStringLiteral("norvik-keral"))));
        QVERIFY(QDir(folder.partialFolder()).isEmpty(QDir::Files | QDir::Hidden));
        QCOMPARE(release_fixture::state(app), release_fixture::digests(release1()));

        // Nothing to install: no journal, the old program stays.
        QVERIFY(!Installer(folder).prepare(out.offer->version, out.offer->shortVersion, out.offer->files).isEmpty());
        QVERIFY(!files::present(folder.journalPath()));
        QCOMPARE(m_host->recoverInterruptedInstall(), false);
        QCOMPARE(release_fixture::state(app), release_fixture::digests(release1()));
    }

    // A file changed in the update folder after its download is caught before the
    // install is decided, and deleted.
    void prepareChecksTheDownloadAgain()
    {
        Files next = release1();
        next[QStringLiteral("norvik-keral")] = release_fixture::bytes(51, 60000);
        QVERIFY(publish(next) > 0);
        const QString app = install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const CheckOutcome out = check(m_server.infoAddress());
        QVERIFY2(out.offer, qPrintable(out.error));
        QVERIFY(download(folder, *out.offer).succeeded);
        const QString staged = folder.stagedPath(QStringLiteral("norvik-keral"));
        QByteArray tampered = next[QStringLiteral("norvik-keral")];
        tampered[5] = 'X';
        QVERIFY(release_fixture::write(staged, tampered));

        const QString why = Installer(folder).prepare(out.offer->version, out.offer->shortVersion, out.offer->files);
        QVERIFY2(why.contains(QLatin1String("does not match")), qPrintable(why));
        QVERIFY(!files::present(staged));
        QVERIFY(!files::present(folder.journalPath()));
        QCOMPARE(release_fixture::state(app), release_fixture::digests(release1()));
    }
};

QTEST_GUILESS_MAIN(TstUpdateCheck)
#include "tst_update_check.moc"
