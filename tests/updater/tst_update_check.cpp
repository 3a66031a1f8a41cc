// The check and the download against the development server: the offer and its changed
// files, an up-to-date program, failures, hostile hash lists and links (nothing written
// outside the application's folder), files fetched once, a download resumed by a range
// request after a cut, answers of every shape, a silent server, a server that is not
// trusted, and served files that do not match "hashes.json".
#include "dev_server.h"
#include "https_fixture.h"
#include "release_fixture.h"
#include "untrusted_certificate.h"

#include "blake2b.h"
#include "file_ops.h"
#include "installer.h"
#include "trusted_authority.h"
#include "update_check.h"
#include "update_download.h"
#include "update_host.h"

#include <QCoro/QCoroTask>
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
    bool done = false;
};

// Runs a check to its end on the event loop.
CheckOutcome check(const QString &address)
{
    auto outcome = std::make_shared<CheckOutcome>();
    [](QUrl url, std::shared_ptr<CheckOutcome> out) -> QCoro::Task<> {
        try {
            out->offer = co_await checkForUpdate(url, UpdateHost::checkContext());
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
                         std::chrono::milliseconds stallTimeout = DownloadWorker::kStallTimeout)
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
    return {{"status", 200}, {"headers", {{"content-type", "application/octet-stream"}}}, {"body", content.toStdString()}};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        m_host = std::make_unique<UpdateHost>(BuildVersion{QStringLiteral("test"), running}, app + QStringLiteral("/norvik-keral"));
        return app;
    }

    // Publishes `files` as a new windows release; its short version.
    int publish(const Files &files, const QStringList &extra = {})
    {
        const QString from = m_work.filePath(QStringLiteral("release%1").arg(m_nextVersion));
        release_fixture::writeAll(from, files);
        const QString error = m_server.publish(from, QStringLiteral("%1.0.0").arg(m_nextVersion / 100), m_nextVersion, extra);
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
        QCOMPARE(out.offer->changeMessages, (QStringList{QStringLiteral("Giriş düzeltildi"), QStringLiteral("Yeni tema")}));
        QCOMPARE(out.offer->folder.toString(), m_server.url() + QStringLiteral("/guncellemeler/windows/%1").arg(version));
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
        QTest::newRow("one level up") << "{}/r" << "..\\outside.txt" << "refused path";
        QTest::newRow("climbing out") << "{}/r" << "..\\..\\outside.txt" << "refused path";
        QTest::newRow("absolute") << "{}/r" << "/tmp/outside.txt" << "refused path";
        QTest::newRow("drive") << "{}/r" << "C:\\outside.txt" << "refused path";
        QTest::newRow("UNC") << "{}/r" << "\\\\host\\share\\x" << "refused path";
        QTest::newRow("into the update folder") << "{}/r" << "update\\norvik-keral" << "refused path";
        QTest::newRow("a release folder over plain http") << "http://127.0.0.1:9/r" << "x" << "not an https address";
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
        const Json item = {{"version", "9.0.0"}, {"shortVersion", 900}, {"changes", Json::array()}, {"date", "d"},
                           {"mandatory", true}, {"url", folderUrl.toStdString()}, {"platform", "windows"}};
        fixture.script(QStringLiteral("/info"), Json::array({{{"status", 200},
                                                              {"body", {{"appName", "Norvik Keral"}, {"descriptipn", "x"},
                                                                        {"items", Json::array({item})}}}}}));
        fixture.script(QStringLiteral("/r/hashes.json"),
                       Json::array({{{"status", 200},
                                     {"body", Json::array({{{"path", "norvik-keral"}, {"calculatedHash", "A"}, {"length", 1}},
                                                           {{"path", hashPath.toStdString()}, {"calculatedHash", "A"}, {"length", 1}}})}}}));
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
                    QVERIFY(m_server.start(port.toInt()).isEmpty());
                QSKIP("the download outran the server's end; nothing was cut");
            }
            QCOMPARE(*failure, DownloadWorker::Failure::Network);
        }
        const QStringList resumed = m_server.releaseRequests();
        QVERIFY2(resumed.contains(QStringLiteral("/guncellemeler/windows/%1/data/big.bin bytes=%2-").arg(version).arg(firstCut)),
                 qPrintable(resumed.join(QLatin1Char('\n'))));
        const qint64 secondCut = QFileInfo(partial).size();
        QVERIFY2(secondCut > firstCut && secondCut < bigSize, qPrintable(QString::number(secondCut)));

        // 3. The server is back: the rest comes with a range request and the file is right.
        QVERIFY(m_server.start(port.toInt()).isEmpty());
        const DownloadOutcome d = download(folder, *out.offer);
        QVERIFY2(d.succeeded, qPrintable(d.detail));
        const QStringList last = m_server.releaseRequests();
        QVERIFY2(last.contains(QStringLiteral("/guncellemeler/windows/%1/data/big.bin bytes=%2-").arg(version).arg(secondCut)),
                 qPrintable(last.join(QLatin1Char('\n'))));
        const auto digest = hashFile(folder.stagedPath(big.relative));
        QVERIFY(digest);
        QCOMPARE(digest->base64(), big.calculatedHash);
        QVERIFY(!files::present(partial));
    }

    // A kept-alive connection the server closes as the next request goes out: the
    // request is sent again on a new connection, and the download goes on.
    void closedKeptAliveConnectionIsTriedAgain()
    {
        HttpsFixture fixture;
        const QString started = fixture.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        using Json = nlohmann::json;
        // More files than connections: the last one goes over a connection used before.
        QList<ReleaseFile> files;
        QList<QByteArray> contents;
        for (int i = 0; i < 5; ++i) {
            const QByteArray content = release_fixture::bytes(quint32(70 + i), 50000).toBase64();
            const QString name = QStringLiteral("f%1.bin").arg(i);
            fixture.script(QStringLiteral("/r/") + name, i == 4 ? Json::array({{{"destroy", true}}, answerWith(content)})
                                                                : Json::array({answerWith(content)}));
            files << listed(name, content);
            contents << content;
        }
        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const DownloadOutcome d = download(folder, QUrl(fixture.url() + QStringLiteral("/r")), files);
        QVERIFY2(d.succeeded, qPrintable(d.detail));
        QCOMPARE(readFile(folder.stagedPath(files[4].relative)), contents[4]);
        int asked = 0;
        for (const auto &request : fixture.received())
            asked += request["path"] == "/r/f4.bin" ? 1 : 0;
        QCOMPARE(asked, 2);
    }

    // A transfer that goes silent fails and keeps what came for the next attempt; one
    // that is slow but never silent for long is not cut.
    void silenceFailsTheTransfer_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("gapMs"); // before every piece but the first
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("silent after the first piece") << 2 << 20000 << false;
        QTest::newRow("slow but steady") << 6 << 250 << true;
    }

    void silenceFailsTheTransfer()
    {
        QFETCH(int, pieces);
        QFETCH(int, gapMs);
        QFETCH(bool, succeeds);
        HttpsFixture fixture;
        const QString started = fixture.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        using Json = nlohmann::json;
        constexpr int kPiece = 1000;
        QByteArray content;
        Json chunks = Json::array();
        for (int i = 0; i < pieces; ++i) {
            const std::string piece(kPiece, char('a' + i));
            content += QByteArray::fromStdString(piece);
            chunks.push_back({{"data", piece}, {"delayMs", i == 0 ? 0 : gapMs}});
        }
        fixture.script(QStringLiteral("/r/data.bin"),
                       Json::array({{{"status", 200},
                                     {"headers", {{"content-type", "application/octet-stream"},
                                                  {"content-length", std::to_string(content.size())}}},
                                     {"chunks", chunks}}}));
        const ReleaseFile file = listed(QStringLiteral("data.bin"), content);
        install(release1(), 100);
        const AppFolder folder = m_host->applicationFolder();
        const DownloadOutcome out =
            download(folder, QUrl(fixture.url() + QStringLiteral("/r")), {file}, std::chrono::milliseconds(1000));
        QVERIFY2(out.succeeded == succeeds, qPrintable(out.detail));
        if (succeeds) {
            QCOMPARE(readFile(folder.stagedPath(file.relative)), content);
        } else {
            QCOMPARE(*out.failure, DownloadWorker::Failure::Network);
            QCOMPARE(QFileInfo(DownloadWorker::partialPath(folder, file)).size(), qint64(kPiece));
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
            replies.push_back({{"status", 200}, {"headers", {{"content-type", "application/octet-stream"}}}, {"chunks", chunks}});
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

        const QList<ReleaseFile> files{listed(QStringLiteral("data.bin"), first), listed(QStringLiteral("second.bin"), second)};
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
