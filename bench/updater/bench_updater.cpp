// The updater's speed beside a reference, in the same run, on the same files:
//
//   digest     BLAKE2b-512 of one buffer: QCryptographicHash against OpenSSL, one thread
//              each (the updater uses the faster);
//   hashing    the check's comparison of a release folder's files with "hashes.json"
//              (every file read and hashed) against `b2sum` over the same files, with
//              the same parallelism on both sides: the updater on one thread against one
//              `b2sum`, and the updater on its threads (the machine's cores, at most four)
//              against as many `b2sum` processes at once, each given a share of the files
//              balanced by size;
//   download   the updater's download of the whole release from the development server
//              (written, hashed and verified as it arrives, four files at once) against
//              `curl -Z --parallel-max 4 --parallel-immediate` fetching the same
//              addresses; the two take turns at going first, and each side's CPU
//              seconds per GB (user and system) are printed beside its rate. curl only
//              stores what it receives while the updater also digests every byte, so
//              the CPU of `b2sum` over curl's files is printed too: curl and b2sum
//              together do the updater's work, and that ratio is printed beside the goal's.
//
// Goals: hashing at least 1.0x b2sum's throughput at each parallelism; download at least
// 1.0x curl's rate at no more than 1.1x its CPU per GB.
//
//   bench_updater [--megabytes N (300)] [--rounds R (3)] [--only digest|hashing|download]
#include <tls/trusted_authority.h>
#include <updater/blake2b.h>
#include <updater/hash_list.h>
#include <updater/installed_files.h>
#include <updater/update_check.h>
#include <updater/update_download.h>
#include <updater/update_host.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace norvik::updater;

namespace {

const QString kSource = QStringLiteral(NORVIK_SOURCE_DIR);

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Runs the event loop until `done` or `ms` have passed. The loop sleeps between events:
// a waiting thread that spun would take a core from what it measures.
void waitFor(const std::function<bool()> &done, int ms)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A release of about `megabytes`: one large program, a few large libraries, and many
// middle-sized and small files, random (incompressible) bytes.
QStringList makeRelease(const QString &root, int megabytes)
{
    struct Kind
    {
        const char *pattern;
        double share; // of the whole
        qint64 size;  // bytes per file
    };
    const Kind kinds[] = {{"norvik-keral", 0.20, 0},
                          {"lib/libbig%1.so", 0.40, 30 << 20},
                          {"lib/mid/libmid%1.so", 0.17, 5 << 20},
                          {"data/assets/a%1.bin", 0.13, 300 << 10},
                          {"data/small/s%1.dat", 0.10, 100 << 10}};
    const qint64 total = qint64(megabytes) << 20;
    QStringList files;
    QRandomGenerator random(7);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (const Kind &kind : kinds) {
        const qint64 budget = qint64(double(total) * kind.share);
        const qint64 size = kind.size > 0 ? kind.size : budget;
        for (qint64 made = 0, n = 0; made + size <= budget || (made == 0 && n == 0); made += size, ++n) {
            QString relative = QString::fromLatin1(kind.pattern);
            if (relative.contains(QLatin1String("%1")))
                relative = relative.arg(n);
            const QString path = root + QLatin1Char('/') + relative;
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(path));
            for (qint64 left = size; left > 0;) {
                random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
                const qint64 n2 = std::min<qint64>(left, chunk.size());
                f.write(chunk.constData(), n2);
                left -= n2;
            }
            files << relative;
        }
    }
    return files;
}

qint64 sizeOf(const QString &root, const QStringList &files)
{
    qint64 sum = 0;
    for (const QString &f : files)
        sum += QFileInfo(root + QLatin1Char('/') + f).size();
    return sum;
}

// Runs `b2sum` over each share at once; the wall time until the last one ends.
double b2sumShards(const QList<QStringList> &shards)
{
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer t;
    t.start();
    for (const QStringList &shard : shards) {
        auto &p = running.emplace_back(std::make_unique<QProcess>());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QStringLiteral("b2sum"), shard);
    }
    for (auto &p : running) {
        if (!p->waitForFinished(600000) || p->exitCode() != 0)
            qFatal("b2sum failed");
    }
    return double(t.nsecsElapsed()) / 1e9;
}

// The files dealt into `count` shares of about equal size: the largest first, each to
// the share that holds least so far.
QList<QStringList> balancedShards(const QString &root, const QStringList &files, int count)
{
    QStringList bySize = files;
    std::sort(bySize.begin(), bySize.end(), [&](const QString &a, const QString &b) {
        return QFileInfo(root + QLatin1Char('/') + a).size() > QFileInfo(root + QLatin1Char('/') + b).size();
    });
    QList<QStringList> shards(count);
    QList<qint64> sizes(count, 0);
    for (const QString &f : bySize) {
        const auto least = std::min_element(sizes.begin(), sizes.end()) - sizes.begin();
        shards[least] << root + QLatin1Char('/') + f;
        sizes[least] += QFileInfo(root + QLatin1Char('/') + f).size();
    }
    return shards;
}

// The hashing rows: for each parallelism the updater's comparison and `b2sum` over the
// same files, the side that goes first alternating from round to round.
void hashing(const QString &release, const QStringList &files, const QList<ReleaseFile> &listed, double mb, int rounds)
{
    const int threads = hashingThreads();
    std::printf("\nhashing   %-10s %8s %14s %14s %8s   %s\n", "", "threads", "updater MB/s", "b2sum MB/s", "ratio",
                "goal");
    for (const int parallel : {1, threads}) {
        const QList<QStringList> shards = balancedShards(release, files, parallel);
        b2sumShards(shards); // the same warm page cache for both
        QList<double> ours, b2sum;
        for (int r = 0; r < rounds; ++r) {
            const auto updater = [&] {
                QElapsedTimer t;
                t.start();
                const QList<ReleaseFile> changed = changedFiles(AppFolder(release), listed, parallel);
                ours << mb / (double(t.nsecsElapsed()) / 1e9);
                if (!changed.isEmpty())
                    qFatal("%d files hashed wrong", int(changed.size()));
            };
            if (r % 2 == 0)
                updater();
            b2sum << mb / b2sumShards(shards);
            if (r % 2 == 1)
                updater();
        }
        const double ratio = median(ours) / median(b2sum);
        std::printf("hashing   %-10s %8d %14.0f %14.0f %7.2fx   >= 1.0x, %s\n",
                    parallel == 1 ? "one thread" : "all cores", parallel, median(ours), median(b2sum), ratio,
                    ratio >= 1.0 ? "met" : "missed");
        if (parallel == threads)
            break; // a one-core machine has one row
    }
}

// CPU seconds (user and system) this process, or its waited-for children, used so far.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double run(const QString &program, const QStringList &args, const QString &dir = {})
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return double(t.nsecsElapsed()) / 1e9;
}

void digests()
{
    QByteArray data(256 << 20, Qt::Uninitialized);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    QList<double> qt, openssl;
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer t;
        t.start();
        QCryptographicHash q(QCryptographicHash::Blake2b_512);
        q.addData(data);
        const QByteArray a = q.result();
        qt << double(data.size() >> 20) / (double(t.nsecsElapsed()) / 1e9);
        t.restart();
        Blake2b o;
        o.add(data);
        const QByteArray b = o.result();
        openssl << double(data.size() >> 20) / (double(t.nsecsElapsed()) / 1e9);
        if (a != b)
            qFatal("the two BLAKE2b-512 digests differ");
    }
    std::printf("digest    QCryptographicHash %6.0f MB/s   OpenSSL %6.0f MB/s   (one thread, 256 MB in memory)\n",
                median(qt), median(openssl));
}

struct Server
{
    QProcess process;
    QString url;
    QTemporaryDir data;

    void start()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("node"),
                      {kSource + QStringLiteral("/dev_server/src/main.js"), QStringLiteral("--port"),
                       QStringLiteral("0"), QStringLiteral("--data"), data.path()});
        const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        QString out;
        waitFor(
            [&] {
                out += QString::fromUtf8(process.readAllStandardOutput());
                return listening.match(out).hasMatch();
            },
            60000);
        url = listening.match(out).captured(1);
        if (url.isEmpty())
            qFatal("the development server did not start");
        // Its per-request lines are not wanted here.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { process.readAllStandardOutput(); });
    }
    // CPU seconds (user and system, all its threads) the server used so far.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The fields after the name, which ends at the last ')': utime and stime are the
        // 12th and 13th of them, in clock ticks.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    ~Server()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

std::optional<UpdateOffer> checkAll(const QString &address)
{
    std::optional<UpdateOffer> offer;
    bool done = false;
    [](QUrl url, std::optional<UpdateOffer> *out, bool *finished) -> QCoro::Task<> {
        try {
            *out = co_await checkForUpdate(url, UpdateHost::checkContext());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "check failed: %s\n", e.what());
        }
        *finished = true;
    }(QUrl(address), &offer, &done);
    waitFor([&] { return done; }, 120000);
    return offer;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int megabytes = 300;
    int rounds = 3;
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--megabytes"))
            megabytes = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    const auto wanted = [&](const char *part) { return only.isEmpty() || only == QLatin1String(part); };
    if (!norvik::tls::installTrustedAuthority())
        qFatal("the baked authority cannot be read");

    QTemporaryDir work;
    const QString release = work.filePath(QStringLiteral("release"));
    const QStringList files = makeRelease(release, megabytes);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double mb = double(sizeOf(release, files)) / (1 << 20);
    std::printf("release   %d files, %.0f MB; %d cores; %d rounds, medians\n", int(files.size()), mb,
                QThread::idealThreadCount(), rounds);
    if (wanted("digest"))
        digests();
    if (!wanted("hashing") && !wanted("download"))
        return 0;

    // The development server publishes the folder: its "hashes.json" is the list both sides use.
    Server server;
    server.start();
    QProcess publish;
    publish.setProcessChannelMode(QProcess::ForwardedChannels);
    publish.start(QStringLiteral("node"),
                  {kSource + QStringLiteral("/dev_server/src/publish.js"), QStringLiteral("--data"), server.data.path(),
                   QStringLiteral("--from"), release, QStringLiteral("--version"), QStringLiteral("1.0.0"),
                   QStringLiteral("--short-version"), QStringLiteral("100")});
    if (!publish.waitForFinished(600000) || publish.exitCode() != 0)
        qFatal("publishing failed");
    QFile hashesFile(server.data.filePath(QStringLiteral("releases/windows/100/hashes.json")));
    if (!hashesFile.open(QIODevice::ReadOnly))
        qFatal("no hashes.json");
    const QByteArray hashesText = hashesFile.readAll();
    const auto entries = parseHashList(std::string_view(hashesText.constData(), std::size_t(hashesText.size())));
    const AppFolder installed(release);
    const auto confined = confineToFolder(installed, entries.value());
    if (!confined)
        qFatal("%s", confined.error().c_str());

    // Hashing: every file of the folder, as the check reads the installed files.
    if (wanted("hashing"))
        hashing(release, files, confined.value(), mb, rounds);

    // Download: into an empty application folder, against curl fetching the same files
    // four at a time; odd rounds let curl go first.
    QList<double> download, curl, downloadCpu, curlCpu, b2sumCpu, downloadServerCpu, curlServerCpu;
    const QString ca = kSource + QStringLiteral("/.dev-certs/ca.pem");
    const double gb = mb / 1024.0;
    for (int r = 0; r < (wanted("download") ? rounds : 0); ++r) {
        const QString app = work.filePath(QStringLiteral("app%1").arg(r));
        QDir().mkpath(app);
        UpdateHost host(BuildVersion{QStringLiteral("0"), 0}, app + QStringLiteral("/norvik-keral"));
        const std::optional<UpdateOffer> offer =
            checkAll(server.url + QStringLiteral("/fapiv1/keral.Norvik.sistem.windows.guncelleme.bilgi"));
        if (!offer || offer->files.size() != files.size())
            qFatal("the check did not offer every file");

        const auto updaterSide = [&] {
            UpdateDownload d;
            bool ok = false, failed = false;
            QObject::connect(&d, &UpdateDownload::succeeded, [&] { ok = true; });
            QObject::connect(&d, &UpdateDownload::failed, [&](DownloadWorker::Failure, const QString &why) {
                std::fprintf(stderr, "download failed: %s\n", qPrintable(why));
                failed = true;
            });
            const double cpu = cpuSeconds(RUSAGE_SELF);
            const double serverCpu = server.cpuSeconds();
            QElapsedTimer t;
            t.start();
            d.start(host.applicationFolder(), offer->folder, offer->files);
            waitFor([&] { return ok || failed; }, 600000);
            if (!ok)
                qFatal("the download did not finish");
            download << mb / (double(t.nsecsElapsed()) / 1e9);
            downloadCpu << (cpuSeconds(RUSAGE_SELF) - cpu) / gb;
            downloadServerCpu << (server.cpuSeconds() - serverCpu) / gb;
            QDir(app + QStringLiteral("/update")).removeRecursively();
        };
        const auto curlSide = [&] {
            const QString target = work.filePath(QStringLiteral("curl%1").arg(r));
            // With -Z, curl 7.88 draws its progress meter in spite of -s: turned off, as the
            // updater draws none here.
            QStringList curlArgs{QStringLiteral("--cacert"), ca,
                                 QStringLiteral("-sS"),      QStringLiteral("--no-progress-meter"),
                                 QStringLiteral("--fail"),   QStringLiteral("--create-dirs"),
                                 QStringLiteral("-Z"),       QStringLiteral("--parallel-max"),
                                 QStringLiteral("4"),        QStringLiteral("--parallel-immediate")};
            for (const ReleaseFile &f : offer->files)
                curlArgs << QStringLiteral("-o") << target + QLatin1Char('/') + f.relative
                         << DownloadWorker::fileUrl(offer->folder, f.relative).toString(QUrl::FullyEncoded);
            const double cpu = cpuSeconds(RUSAGE_CHILDREN);
            const double serverCpu = server.cpuSeconds();
            curl << mb / run(QStringLiteral("curl"), curlArgs);
            curlCpu << (cpuSeconds(RUSAGE_CHILDREN) - cpu) / gb;
            curlServerCpu << (server.cpuSeconds() - serverCpu) / gb;
            QStringList stored;
            for (const ReleaseFile &f : offer->files)
                stored << target + QLatin1Char('/') + f.relative;
            const double hashCpu = cpuSeconds(RUSAGE_CHILDREN);
            run(QStringLiteral("b2sum"), stored);
            b2sumCpu << (cpuSeconds(RUSAGE_CHILDREN) - hashCpu) / gb;
            QDir(target).removeRecursively();
        };
        if (r % 2 == 0) {
            updaterSide();
            curlSide();
        } else {
            curlSide();
            updaterSide();
        }
        QDir(app).removeRecursively();
    }
    if (wanted("download")) {
        const double rate = median(download) / median(curl);
        const double cpu = median(downloadCpu) / median(curlCpu);
        std::printf("download  updater %6.0f MB/s %5.2f CPU s/GB   curl -Z %6.0f MB/s %5.2f CPU s/GB   "
                    "rate %.2fx (goal >= 1.0x, %s)   CPU %.2fx (goal <= 1.1x, %s)\n",
                    median(download), median(downloadCpu), median(curl), median(curlCpu), rate,
                    rate >= 1.0 ? "met" : "missed", cpu, cpu <= 1.1 ? "met" : "missed");
        const double withDigest = median(curlCpu) + median(b2sumCpu);
        std::printf(
            "          curl -Z and b2sum of its files %5.2f CPU s/GB (b2sum %5.2f)   updater CPU %.2fx of both\n",
            withDigest, median(b2sumCpu), median(downloadCpu) / withDigest);
        std::printf("          the server's CPU: %5.2f s/GB serving the updater, %5.2f s/GB serving curl -Z\n",
                    median(downloadServerCpu), median(curlServerCpu));
    }
    return 0;
}
