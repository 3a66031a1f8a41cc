// Runs the users-page probe for 1,000, 10,000 and 100,000 users, each in a process of its
// own, and prints per size the time from opening the page to the first frame with user
// cards, the peak memory and the frame costs while scrolling, with the ratios to the
// 1,000 case beside the goals (at most 3x the time, 2x the memory; no frame over the
// 60 Hz budget that the 1,000 case keeps within it).
//
// Two scrolling passes per size: "top-to-bottom" crosses the whole list in the same
// number of frames (100x the distance per frame for 100,000 users, as dragging the
// scroll bar), "same-speed" moves as many pixels per frame as the 1,000 case's first
// pass, from the top.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

struct Figures
{
    double openedMs = 0;
    double peakMiB = 0;
    double rowsPx = 0;
    std::map<QString, std::vector<double>> frames;
    bool ok = false;
};

Figures probe(int users, int frames, double speed)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QString::number(users), QString::number(frames)};
    if (speed > 0)
        args << QString::number(speed, 'f', 3);
    p.start(QStringLiteral(PROBE), args);
    Figures f;
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0)
        return f;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() >= 2 && w[0] == "opened-ms")
            f.openedMs = w[1].toDouble();
        else if (w.size() >= 2 && w[0] == "peak-mib")
            f.peakMiB = w[1].toDouble();
        else if (w.size() >= 2 && w[0] == "rows-px")
            f.rowsPx = w[1].toDouble();
        else if (w.size() >= 2 && w[0] == "frame-ms")
            for (qsizetype i = 2; i < w.size(); ++i)
                f.frames[QString::fromLatin1(w[1])].push_back(w[i].toDouble());
    }
    f.ok = f.openedMs > 0 && f.peakMiB > 0 && !f.frames.empty();
    return f;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int over(const std::vector<double> &v)
{
    return int(std::count_if(v.begin(), v.end(), [](double ms) { return ms > kBudgetMs; }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const std::vector<int> sizes{1000, 10000, 100000};
    std::vector<Figures> all;
    double speed = 0;
    for (int users : sizes) {
        std::fprintf(stderr, "measuring %d users...\n", users);
        all.push_back(probe(users, frames, speed));
        if (!all.back().ok) {
            std::fprintf(stderr, "the probe failed for %d users\n", users);
            return 1;
        }
        if (speed == 0)
            speed = all.front().rowsPx / frames;
    }

    const Figures &ref = all.front();
    std::printf("Users page, %d frames per scrolling pass, frame budget %.1f ms\n\n", frames, kBudgetMs);
    std::printf("%-8s %10s %7s %10s %7s\n", "users", "open ms", "x1k", "peak MiB", "x1k");
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("%-8d %10.1f %6.2fx %10.1f %6.2fx\n", sizes[i], all[i].openedMs, all[i].openedMs / ref.openedMs,
                    all[i].peakMiB, all[i].peakMiB / ref.peakMiB);
    for (const auto &[pass, refFrames] : ref.frames) {
        std::printf("\nscrolling %s\n%-8s %9s %9s %9s %9s %11s\n", qPrintable(pass), "users", "median", "p95", "p99",
                    "max", "over budget");
        for (size_t i = 0; i < sizes.size(); ++i) {
            const std::vector<double> &v = all[i].frames.at(pass);
            std::printf("%-8d %9.2f %9.2f %9.2f %9.2f %5d / %-4zu\n", sizes[i], percentile(v, 0.5),
                        percentile(v, 0.95), percentile(v, 0.99), percentile(v, 1.0), over(v), v.size());
        }
    }

    const Figures &big = all.back();
    const bool timeMet = big.openedMs <= 3 * ref.openedMs;
    const bool memoryMet = big.peakMiB <= 2 * ref.peakMiB;
    std::printf("\nGoals, 100,000 against 1,000 users:\n");
    std::printf("  time to first cards   %.2fx (goal <= 3x)  %s\n", big.openedMs / ref.openedMs, timeMet ? "met" : "MISSED");
    std::printf("  peak memory           %.2fx (goal <= 2x)  %s\n", big.peakMiB / ref.peakMiB, memoryMet ? "met" : "MISSED");
    for (const auto &[pass, refFrames] : ref.frames) {
        const int extra = over(big.frames.at(pass)) - over(refFrames);
        std::printf("  frames over budget, %-14s %+d against 1,000 (goal <= 0)  %s\n", qPrintable(pass), extra,
                    extra <= 0 ? "met" : "MISSED");
    }
    return 0;
}
