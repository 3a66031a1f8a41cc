// Benchmark: a burst of totals events from the reference Socket.IO server, received by
// our client and by the reference Node client (socket.io-client) against the same server
// in the same run, the two taking turns. Prints per burst size the median events per
// second, the CPU time per event and the peak memory side by side, and the server's own
// time to write the burst out (until its last byte is handed to the system), the ceiling
// of any client's rate.
//
//   bench_socket_events [--events N[,N...]] [--rounds R]   (100000,1000000 and 3 by default)
//   bench_socket_events --client URL --events N     (one measured run of our client)
#include <socketio/socketio_client.h>
#include <tls/trusted_authority.h>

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

// One executable plays two roles: with --client it is a single measured run that prints its
// figures as JSON, otherwise it starts the Node server and launches the measured runs as child
// processes. A turn counts only when two reports have come in: the client's, from the child's
// standard output, and the server's own burst time, from the server's. Separate processes keep the
// CPU time and peak memory of one run out of the next. Samples gather per burst size and are
// reduced to medians once the server has been stopped.
const QString kSource = QStringLiteral(NORVIK_SOURCE_DIR);
const QString kFixtureDir = kSource + QStringLiteral("/tests/support/socketio");
const QString kCerts = kSource + QStringLiteral("/.dev-certs");

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark of the process, in kilobytes on Linux. It does not fall again, so two runs
    // in one process could not be told apart.
    return usage.ru_maxrss;
}

// User and system time of the whole process so far, every thread.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Returns the event loop's exit code: 0 after the last expected event, 1 when the connection
// fails. The figures leave through standard output, where runMeasured() picks them up.
int runOurClient(const QUrl &url, int events)
{
    QLoggingCategory::setFilterRules(QStringLiteral("norvik.socket.info=false"));
    if (!norvik::tls::installTrustedAuthority()) {
        std::fprintf(stderr, "bench: the trusted authority could not be installed\n");
        return 1;
    }
    norvik::socketio::ClientOptions options;
    options.url = url;
    // A second "connect" would restart the clock and ask for another burst while `count` kept its
    // old value, so a run stays with one connection.
    options.reconnection = false;
    // The connection is opened by hand below, once the three handlers are in place.
    options.autoConnect = false;
    norvik::socketio::Client client(options);
    QElapsedTimer clock;
    double cpuStart = 0;
    int count = 0;
    qint64 desktops = 0;
    client.on(QStringLiteral("connect"), [&](const Json &) {
        // The clock and the CPU baseline start here, so process start and connection set-up are
        // left out; the request's way to the server is included.
        clock.start();
        cpuStart = cpuSeconds();
        client.emitEvent(QStringLiteral("bench.burst"), Json::array({events}));
    });
    client.on(QStringLiteral("connect_error"), [&](const Json &args) {
        std::fprintf(stderr, "bench: connection failed: %s\n", args.dump().c_str());
        QCoreApplication::exit(1);
    });
    client.on(QStringLiteral("Norvik.sistem.cihaz.bağlandı.toplamlar"), [&](const Json &args) {
        desktops += args[0].value("desktop", 0); // touch the payload, as a real listener would
        // Equality lets the report go out once, at the last expected event.
        if (++count == events) {
            const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            // orchestrate() reads "events", "seconds", "cpuSeconds" and "maxRssKb" by name from
            // either client, so a key renamed here must be renamed there and in the reference
            // client. "check" carries the payload sum out, which gives the reads above a visible
            // result.
            const Json result{{"client", "norvik"},     {"events", count},
                              {"seconds", seconds},     {"cpuSeconds", cpuSeconds() - cpuStart},
                              {"maxRssKb", maxRssKb()}, {"check", desktops}};
            std::printf("%s\n", result.dump().c_str());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
    client.connectToServer();
    return QCoreApplication::exec();
}

// Gives no value when the program does not start, runs past 30 minutes, crashes, exits with a code
// other than 0, or ends its output with something that is not JSON.
std::optional<Json> runMeasured(const QString &program, const QStringList &args)
{
    QProcess p;
    // The child's error output goes straight to ours, so standard output holds only what is to be
    // parsed.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(1800000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench: %s failed\n", qPrintable(program));
        return std::nullopt;
    }
    // Only the last line is the result; anything printed before it is ignored. Empty output still
    // splits into one empty item, which then fails to parse.
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    // The last argument turns exceptions off: bad text gives a discarded value, tested next.
    Json result = Json::parse(lines.last().toStdString(), nullptr, false);
    if (result.is_discarded())
        return std::nullopt;
    return result;
}

// Takes a copy, so sorting leaves the caller's samples in round order. An even count gives the
// upper of the two middle values: {1, 2, 3, 4} gives v[2] = 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The server's report of its last burst, read from its output.
std::optional<double> burstSeconds(QProcess &server, int events)
{
    std::optional<double> seconds;
    QElapsedTimer waited;
    waited.start();
    while (!seconds && waited.elapsed() < 20000) {
        // Takes only whole lines; a half-arrived one stays buffered until its end comes. Reports
        // of another type or burst size are dropped.
        while (server.canReadLine()) {
            const Json report = Json::parse(server.readLine().toStdString(), nullptr, false);
            if (!report.is_discarded() && report.value("type", "") == "burst" && report.value("events", 0) == events)
                seconds = report["seconds"].get<double>();
        }
        // No event loop runs here, so this call is what brings the server's output in. The short
        // wait lets the 20-second limit be checked again.
        if (!seconds)
            server.waitForReadyRead(100);
    }
    return seconds;
}

// One client's samples for one burst size: a rate and a CPU figure per round, but only the highest
// peak memory of the rounds.
struct Figures
{
    std::vector<double> rate, cpuPerEventUs;
    long peakKb = 0;
};

// Returns 1 when the set-up or a run fails. A missed goal is only printed and still returns 0.
int orchestrate(const QList<int> &sizes, int rounds)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        std::fprintf(stderr, "bench: node is not on PATH\n");
        return 1;
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(node, {kFixtureDir + QStringLiteral("/fixture.js"), QStringLiteral("--quiet"),
                        QStringLiteral("--cert"), kCerts + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                        kCerts + QStringLiteral("/server.key"), QStringLiteral("--port"), QStringLiteral("0")});
    int port = 0;
    // Port 0 asks for a free port, so the real one is known only from the server's "listening"
    // line. The loop gives up when 20 seconds pass without output or the server ends.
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

    std::printf("%-8s %-6s %-17s %12s %14s %10s %12s\n", "events", "round", "client", "events/s", "CPU us/event",
                "peak MiB", "server burst");
    struct Result
    {
        int events;
        Figures ours, ref;
        // Filled on both clients' turns, so it holds two entries per round.
        std::vector<double> serverSeconds;
    };
    std::vector<Result> results;
    for (const int events : sizes) {
        Result res{events, {}, {}, {}};
        for (int round = 0; round < rounds; ++round) {
            // Alternate who goes first so that neither always meets a warmer server.
            for (int turn = 0; turn < 2; ++turn) {
                // Round 0 gives sums 0 and 1, ours first; round 1 gives 1 and 2, the reference
                // first.
                const bool oursNow = (round + turn) % 2 == 0;
                const auto r =
                    oursNow
                        ? runMeasured(
                            QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--client"), url, QStringLiteral("--events"), QString::number(events)})
                        : runMeasured(node, {kSource + QStringLiteral("/bench/socket_events/reference_client.js"), url,
                                             QString::number(events), kCerts + QStringLiteral("/ca.pem"), kFixtureDir});
                // Read on every turn, because a report left over would match the next turn of the
                // same size.
                const std::optional<double> burst = burstSeconds(server, events);
                if (!r || (*r)["events"].get<int>() != events || !burst) {
                    std::fprintf(stderr, "bench: a run of %d events failed\n", events);
                    server.kill();
                    return 1;
                }
                Figures &f = oursNow ? res.ours : res.ref;
                const double rate = events / (*r)["seconds"].get<double>();
                // Seconds to microseconds, shared among the events: 0.5 s over 100000 events is 5
                // us each.
                const double cpuUs = (*r)["cpuSeconds"].get<double>() * 1e6 / events;
                const long rss = (*r)["maxRssKb"].get<long>();
                std::printf("%-8d %-6d %-17s %12.0f %14.2f %10.1f %10.0f/s\n", events, round + 1,
                            oursNow ? "norvik (ours)" : "socket.io-client", rate, cpuUs, rss / 1024.0, events / *burst);
                f.rate.push_back(rate);
                f.cpuPerEventUs.push_back(cpuUs);
                f.peakKb = std::max(f.peakKb, rss);
                res.serverSeconds.push_back(*burst);
            }
        }
        results.push_back(std::move(res));
    }
    server.kill();
    server.waitForFinished(5000);

    std::printf("\nsocket_events: %d rounds per size, medians of rate and CPU time, highest peak memory\n", rounds);
    std::printf("%-8s %-26s %12s %14s %10s\n", "events", "", "events/s", "CPU us/event", "peak MiB");
    for (const Result &res : results) {
        const double ours = median(res.ours.rate), ref = median(res.ref.rate);
        // Each burst becomes a rate before the median is taken, giving one ceiling per size from
        // both clients' turns.
        std::vector<double> serverRates;
        for (double s : res.serverSeconds)
            serverRates.push_back(res.events / s);
        std::printf("%-8d %-26s %12.0f %14.2f %10.1f\n", res.events, "norvik (Qt, ours)", ours,
                    median(res.ours.cpuPerEventUs), res.ours.peakKb / 1024.0);
        std::printf("%-8s %-26s %12.0f %14.2f %10.1f\n", "", "socket.io-client (Node)", ref,
                    median(res.ref.cpuPerEventUs), res.ref.peakKb / 1024.0);
        const double server = median(serverRates);
        std::printf("%-8s %-26s %12.0f\n", "", "server writing the burst", server);
        // How close each client comes to the ceiling: a client at 1.0x waits on the server.
        if (server > 0)
            std::printf("%-8s %-26s %11.2fx %11.2fx (ours, reference)\n", "", "rate / server's", ours / server,
                        ref / server);
        const double rateRatio = ref > 0 ? ours / ref : 0.0;
        const double memoryRatio = res.ref.peakKb > 0 ? double(res.ours.peakKb) / double(res.ref.peakKb) : 0.0;
        // Both conditions must hold. 300000 against 150000 events/s at 90 against 180 MiB is 2.00x
        // and 0.50x, so "met"; the same rate at 120 MiB is 0.67x, so "MISSED".
        std::printf("%-8s %-26s %11.2fx %14s %9.2fx   goal >= 1.5x rate at <= 0.6x memory: %s\n", "",
                    "ratio ours / reference", rateRatio, "", memoryRatio,
                    rateRatio >= 1.5 && memoryRatio <= 0.6 ? "met" : "MISSED");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Gives the argument after the first `name`, or the fallback when the name is absent or comes
    // last.
    auto valueOf = [&](const QString &name, const QString &fallback) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    QList<int> sizes;
    for (const QString &n : valueOf(QStringLiteral("--events"), QStringLiteral("100000,1000000")).split(u','))
        sizes.append(n.toInt());
    // A client run measures one burst, so only the first size of the list is used.
    if (args.contains(QStringLiteral("--client")))
        return runOurClient(QUrl(valueOf(QStringLiteral("--client"), QString())), sizes.value(0));
    return orchestrate(sizes, valueOf(QStringLiteral("--rounds"), QStringLiteral("3")).toInt());
}
