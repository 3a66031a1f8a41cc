// Runs the users-page probe for 1,000, 10,000 and 100,000 users, each run in a process of
// its own, the sizes interleaved (1k, 10k, 100k, 1k, ...) for a number of series, and
// prints per size the medians of each stage of the list request, the development
// server's own share (from its log), simdjson's parse of the same reply beside the
// client's handling of it, and the page's peak memory (before the reference's own copies
// of the reply; the whole run's peak with them is printed beside it), with the goals:
//   - the client's own handling (last byte to model filled) at most 2x simdjson's parse
//     of the same bytes, at 100,000 users;
//   - time to the first cards minus the fixed second (the list request stays busy a
//     second after its end, and the cards wait for it) at most 3x the 1,000 case;
//   - peak memory at most 2x the 1,000 case.
// The first series also scrolls each size (frames > 0): the cost of each frame, top to
// bottom in a fixed number of frames and at the 1,000 case's speed.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kFixedMs = 1000.0; // the busy flag's second after the list's end
const std::vector<std::string> kStages{"sent", "last-byte", "parsed", "filled", "busy-over", "cards"};

struct Run
{
    std::map<std::string, double> stageMs;
    double serverQueryMs = 0, serverWrittenMs = 0;
    double replyBytes = 0;
    double simdjsonMs = 0, readerMs = 0;
    double peakMiB = 0, allPeakMiB = 0;
    double rowsPx = 0;
    std::map<QString, std::vector<double>> frames;
    bool ok = false;
};

Run probe(int users, int frames, double speed)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QString::number(users), QString::number(frames)};
    if (speed > 0)
        args << QString::number(speed, 'f', 3);
    p.start(QStringLiteral(PROBE), args);
    Run r;
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0)
        return r;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() >= 3 && w[0] == "stage-ms")
            r.stageMs[w[1].toStdString()] = w[2].toDouble();
        else if (w.size() >= 3 && w[0] == "server-ms") {
            r.serverQueryMs = w[1].toDouble();
            r.serverWrittenMs = w[2].toDouble();
        } else if (w.size() >= 2 && w[0] == "reply-bytes")
            r.replyBytes = w[1].toDouble();
        else if (w.size() >= 3 && w[0] == "reference-ms") {
            r.simdjsonMs = w[1].toDouble();
            r.readerMs = w[2].toDouble();
        } else if (w.size() >= 2 && w[0] == "peak-mib")
            r.peakMiB = w[1].toDouble();
        else if (w.size() >= 2 && w[0] == "peak-mib-all")
            r.allPeakMiB = w[1].toDouble();
        else if (w.size() >= 2 && w[0] == "rows-px")
            r.rowsPx = w[1].toDouble();
        else if (w.size() >= 2 && w[0] == "frame-ms")
            for (qsizetype i = 2; i < w.size(); ++i)
                r.frames[QString::fromLatin1(w[1])].push_back(w[i].toDouble());
    }
    r.ok = r.stageMs.size() == kStages.size() && r.peakMiB > 0 && r.allPeakMiB > 0 && r.simdjsonMs > 0
           && (frames <= 0 || !r.frames.empty());
    return r;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double median(const std::vector<Run> &runs, double (*of)(const Run &))
{
    std::vector<double> v;
    for (const Run &r : runs)
        v.push_back(of(r));
    return percentile(v, 0.5);
}

int over(const std::vector<double> &v)
{
    return int(std::count_if(v.begin(), v.end(), [](double ms) { return ms > kBudgetMs; }));
}

// Per size, the medians the table prints.
struct Medians
{
    std::map<std::string, double> stageMs;
    double handlingMs = 0; // last byte to model filled
    double cardsLessFixedMs = 0;
    double serverQueryMs = 0, serverWrittenMs = 0, replyMiB = 0, simdjsonMs = 0, readerMs = 0, peakMiB = 0,
           allPeakMiB = 0;
};

Medians medians(const std::vector<Run> &runs)
{
    Medians m;
    for (const std::string &stage : kStages) {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.stageMs.at(stage));
        m.stageMs[stage] = percentile(v, 0.5);
    }
    m.handlingMs = median(runs, [](const Run &r) { return r.stageMs.at("filled") - r.stageMs.at("last-byte"); });
    m.cardsLessFixedMs = median(runs, [](const Run &r) { return r.stageMs.at("cards") - kFixedMs; });
    m.serverQueryMs = median(runs, [](const Run &r) { return r.serverQueryMs; });
    m.serverWrittenMs = median(runs, [](const Run &r) { return r.serverWrittenMs; });
    m.replyMiB = median(runs, [](const Run &r) { return r.replyBytes / (1024.0 * 1024.0); });
    m.simdjsonMs = median(runs, [](const Run &r) { return r.simdjsonMs; });
    m.readerMs = median(runs, [](const Run &r) { return r.readerMs; });
    m.peakMiB = median(runs, [](const Run &r) { return r.peakMiB; });
    m.allPeakMiB = median(runs, [](const Run &r) { return r.allPeakMiB; });
    return m;
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int series = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int frames = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    const std::vector<int> sizes{1000, 10000, 100000};
    std::vector<std::vector<Run>> runs(sizes.size());
    double speed = 0;
    for (int s = 0; s < series; ++s) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            const int scroll = s == 0 ? frames : 0;
            std::fprintf(stderr, "series %d of %d: %d users...\n", s + 1, series, sizes[i]);
            runs[i].push_back(probe(sizes[i], scroll, speed));
            if (!runs[i].back().ok) {
                std::fprintf(stderr, "the probe failed for %d users\n", sizes[i]);
                return 1;
            }
            if (scroll > 0 && speed == 0)
                speed = runs[0].front().rowsPx / frames;
        }
    }

    std::vector<Medians> m;
    for (const auto &r : runs)
        m.push_back(medians(r));
    const Medians &ref = m.front();
    const Medians &big = m.back();

    std::printf("Users page: %d interleaved series, medians; stages in ms from opening the page\n\n", series);
    std::printf("%-8s", "users");
    for (const std::string &stage : kStages)
        std::printf(" %10s", stage.c_str());
    std::printf(" %12s %7s %10s %7s\n", "cards-1000", "x1k", "peak MiB", "x1k");
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::printf("%-8d", sizes[i]);
        for (const std::string &stage : kStages)
            std::printf(" %10.1f", m[i].stageMs.at(stage));
        std::printf(" %12.1f %6.2fx %10.1f %6.2fx\n", m[i].cardsLessFixedMs,
                    m[i].cardsLessFixedMs / ref.cardsLessFixedMs, m[i].peakMiB, m[i].peakMiB / ref.peakMiB);
    }

    std::printf("\n%-8s %9s %12s %12s %14s %12s %12s %7s %12s\n", "users", "reply MiB", "server query", "server wrote",
                "client: last", "list reader", "simdjson", "x simd", "peak MiB");
    std::printf("%-8s %9s %12s %12s %14s %12s %12s %7s %12s\n", "", "", "(its log)", "(its log)", "byte->filled",
                "same bytes", "same bytes", "", "with these");
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("%-8d %9.1f %12.1f %12.1f %14.1f %12.1f %12.1f %6.2fx %12.1f\n", sizes[i], m[i].replyMiB,
                    m[i].serverQueryMs, m[i].serverWrittenMs, m[i].handlingMs, m[i].readerMs, m[i].simdjsonMs,
                    m[i].handlingMs / m[i].simdjsonMs, m[i].allPeakMiB);

    if (frames > 0) {
        for (const auto &[pass, refFrames] : runs[0].front().frames) {
            std::printf("\nscrolling %s (first series, %d frames)\n%-8s %9s %9s %9s %9s %11s\n", qPrintable(pass),
                        frames, "users", "median", "p95", "p99", "max", "over budget");
            for (size_t i = 0; i < sizes.size(); ++i) {
                const std::vector<double> &v = runs[i].front().frames.at(pass);
                std::printf("%-8d %9.2f %9.2f %9.2f %9.2f %5d / %-4zu\n", sizes[i], percentile(v, 0.5),
                            percentile(v, 0.95), percentile(v, 0.99), percentile(v, 1.0), over(v), v.size());
            }
        }
    }

    const double handling = big.handlingMs / big.simdjsonMs;
    const double cards = big.cardsLessFixedMs / ref.cardsLessFixedMs;
    const double memory = big.peakMiB / ref.peakMiB;
    std::printf("\nGoals at 100,000 users:\n");
    std::printf("  client's handling, last byte to model filled   %.2fx simdjson's parse (goal <= 2x)  %s\n", handling,
                verdict(handling <= 2));
    std::printf("  first cards less the fixed second              %.2fx the 1,000 case (goal <= 3x)  %s\n", cards,
                verdict(cards <= 3));
    std::printf("      of which the server's query and writing    %.1f ms (against %.1f ms at 1,000)\n",
                big.serverWrittenMs, ref.serverWrittenMs);
    std::printf("  the page's peak memory                         %.2fx the 1,000 case (goal <= 2x)  %s\n", memory,
                verdict(memory <= 2));
    if (frames > 0) {
        for (const auto &[pass, refFrames] : runs[0].front().frames) {
            const int extra = over(runs.back().front().frames.at(pass)) - over(refFrames);
            std::printf("  frames over budget, %-14s %+d against 1,000 (goal <= 0)  %s\n", qPrintable(pass), extra,
                        verdict(extra <= 0));
        }
    }
    return 0;
}
