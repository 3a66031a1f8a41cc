// Benchmark: a burst of totals events from the reference Socket.IO server, received by
// our client and by the reference Node client (socket.io-client) against the same server
// in the same run. Prints events per second and peak memory side by side.
//
//   bench_socket_events [--events N] [--rounds R]
//   bench_socket_events --client URL --events N     (one measured run of our client)
#include "socketio_client.h"
#include "trusted_authority.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>

using norvik::Json;

namespace {

const QString kSource = QStringLiteral(NORVIK_SOURCE_DIR);
const QString kFixtureDir = kSource + QStringLiteral("/tests/support/socketio");
const QString kCerts = kSource + QStringLiteral("/.dev-certs");

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runOurClient(const QUrl &url, int events)
{
    QLoggingCategory::setFilterRules(QStringLiteral("norvik.socket.info=false"));
    if (!norvik::tls::installTrustedAuthority()) {
        std::fprintf(stderr, "bench: the trusted authority could not be installed\n");
        return 1;
    }
    norvik::socketio::ClientOptions options;
    options.url = url;
    options.reconnection = false;
    options.autoConnect = false;
    norvik::socketio::Client client(options);
    QElapsedTimer clock;
    int count = 0;
    qint64 desktops = 0;
    client.on(QStringLiteral("connect"), [&](const Json &) {
        clock.start();
        client.emitEvent(QStringLiteral("bench.burst"), Json::array({events}));
    });
    client.on(QStringLiteral("connect_error"), [&](const Json &args) {
        std::fprintf(stderr, "bench: connection failed: %s\n", args.dump().c_str());
        QCoreApplication::exit(1);
    });
    client.on(QStringLiteral("Norvik.sistem.cihaz.bağlandı.toplamlar"), [&](const Json &args) {
        desktops += args[0].value("desktop", 0); // touch the payload, as a real listener would
        if (++count == events) {
            const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            const Json result{{"client", "norvik"}, {"events", count}, {"seconds", seconds},
                              {"maxRssKb", maxRssKb()}, {"check", desktops}};
            std::printf("%s\n", result.dump().c_str());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
    client.connectToServer();
    return QCoreApplication::exec();
}

std::optional<Json> runMeasured(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench: %s failed\n", qPrintable(program));
        return std::nullopt;
    }
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    Json result = Json::parse(lines.last().toStdString(), nullptr, false);
    if (result.is_discarded())
        return std::nullopt;
    return result;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

int orchestrate(int events, int rounds)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        std::fprintf(stderr, "bench: node is not on PATH\n");
        return 1;
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(node, {kFixtureDir + QStringLiteral("/fixture.js"), QStringLiteral("--quiet"), QStringLiteral("--cert"),
                        kCerts + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                        kCerts + QStringLiteral("/server.key"), QStringLiteral("--port"), QStringLiteral("0")});
    int port = 0;
    while (port == 0 && server.waitForReadyRead(20000)) {
        while (server.canReadLine()) {
            const Json report = Json::parse(server.readLine().toStdString(), nullptr, false);
            if (!report.is_discarded() && report.value("type", "") == "listening")
                port = report["port"].get<int>();
        }
    }
    if (port == 0) {
        std::fprintf(stderr, "bench: the Socket.IO server did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("https://localhost:%1").arg(port);

    std::vector<double> oursRate, refRate;
    long oursRss = 0, refRss = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternate who goes first so that neither always meets a warmer server.
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (round + turn) % 2 == 0;
            const auto r = oursNow
                               ? runMeasured(QCoreApplication::applicationFilePath(),
                                             {QStringLiteral("--client"), url, QStringLiteral("--events"),
                                              QString::number(events)})
                               : runMeasured(node, {kSource + QStringLiteral("/bench/socket_events/reference_client.js"),
                                                    url, QString::number(events), kCerts + QStringLiteral("/ca.pem"),
                                                    kFixtureDir});
            if (!r || (*r)["events"].get<int>() != events) {
                server.kill();
                return 1;
            }
            const double rate = events / (*r)["seconds"].get<double>();
            const long rss = (*r)["maxRssKb"].get<long>();
            std::printf("round %d  %-17s %10.0f events/s  peak %7.1f MiB\n", round + 1,
                        oursNow ? "norvik (ours)" : "socket.io-client", rate, rss / 1024.0);
            (oursNow ? oursRate : refRate).push_back(rate);
            (oursNow ? oursRss : refRss) = std::max(oursNow ? oursRss : refRss, rss);
        }
    }
    server.kill();
    server.waitForFinished(5000);

    const double ours = median(oursRate);
    const double ref = median(refRate);
    std::printf("\nsocket_events: %d totals events per run, %d rounds, median rate, highest peak memory\n", events,
                rounds);
    std::printf("%-26s %14s %14s\n", "", "events/s", "peak MiB");
    std::printf("%-26s %14.0f %14.1f\n", "norvik (Qt, ours)", ours, oursRss / 1024.0);
    std::printf("%-26s %14.0f %14.1f\n", "socket.io-client (Node)", ref, refRss / 1024.0);
    std::printf("%-26s %13.2fx %13.2fx\n", "ratio ours / reference", ref > 0 ? ours / ref : 0.0,
                refRss > 0 ? static_cast<double>(oursRss) / refRss : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto valueOf = [&](const QString &name, const QString &fallback) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const int events = valueOf(QStringLiteral("--events"), QStringLiteral("100000")).toInt();
    if (args.contains(QStringLiteral("--client")))
        return runOurClient(QUrl(valueOf(QStringLiteral("--client"), QString())), events);
    return orchestrate(events, valueOf(QStringLiteral("--rounds"), QStringLiteral("3")).toInt());
}
