// Runs the start-up probes in mirrored order, for a number of series: the program with
// this build's extra authority (A), the minimal window (B), the program without an extra
// authority (C), then C, B, A. Prints the medians of the time from process start to the
// program's first frame (the window, its first page built but maybe not yet faded in), to
// its first frame that draws the first page, to the frame that ends the page's entry
// fade, to the minimal window's first frame, and of the peak resident memory by the timed
// frame (as each program reads it when that frame is swapped), with the ratios to the
// minimal window beside the goal (at most 1.3x in time and memory). The peak over the
// whole run is printed beside it: the program goes on until its fade ends, loading what
// its connections need meanwhile, while the minimal window exits at its first frame.
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Sample
{
    double windowMs = 0; // first-frame: the window's first frame
    double firstMs = 0;  // first-page-frame, or the minimal window's first-frame
    double fadeEndMs = 0;
    double frameMiB = 0; // peak resident memory by the timed frame, as the program read it
    double peakMiB = 0;  // over the whole run, to its exit
    bool ok = false;
    int status = 0; // as wait4() reports it
};

// Runs `program` and notes when each of its lines arrives; it exits by itself after the
// last one (`last`).
Sample runOnce(const char *program, const char *first, const char *last)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[] = {const_cast<char *>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    const auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    Sample sample;
    std::string pending;
    char buffer[256];
    ssize_t n = 0;
    bool done = false;
    while (!done && (n = read(fds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, size_t(n));
        // Whole lines only: the timed line carries the memory figure after its name.
        for (size_t end; !done && (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            const std::string name = line.substr(0, line.find(' '));
            if (sample.windowMs == 0 && name == "first-frame")
                sample.windowMs = since();
            if (sample.firstMs == 0 && name == first) {
                sample.firstMs = since();
                sample.frameMiB = line.size() > name.size() ? std::atof(line.c_str() + name.size()) / 1024.0 : 0;
            }
            if (name == last) {
                sample.fadeEndMs = since();
                sample.ok = sample.firstMs > 0 && sample.frameMiB > 0;
                done = true;
            }
        }
    }
    // Read on to the end, so that a late line of the program's cannot meet a closed pipe.
    while (read(fds[0], buffer, sizeof buffer) > 0) {}
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    sample.status = status;
    sample.ok = sample.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sample;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Side
{
    const char *name;
    const char *program;
    const char *first;
    const char *last;
    std::vector<double> windowMs, firstMs, fadeEndMs, frameMiB, peakMiB;
};

} // namespace

int main(int argc, char **argv)
{
    const int series = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Side withCa{"norvik-keral, extra authority", APP_PROBE, "first-page-frame", "fade-end-frame", {}, {}, {}, {}, {}};
    Side minimal{"minimal Qt Quick window", MINIMAL_PROBE, "first-frame", "first-frame", {}, {}, {}, {}, {}};
    Side plain{
        "norvik-keral, no extra authority", PLAIN_PROBE, "first-page-frame", "fade-end-frame", {}, {}, {}, {}, {}};
    const std::vector<Side *> order{&withCa, &minimal, &plain, &plain, &minimal, &withCa};
    for (Side *side : {&withCa, &minimal, &plain}) // warm the file cache for each
        runOnce(side->program, side->first, side->last);
    for (int s = 0; s < series; ++s) {
        for (Side *side : order) {
            const Sample sample = runOnce(side->program, side->first, side->last);
            if (!sample.ok) {
                std::fprintf(
                    stderr, "bench_startup: %s failed (series %d): %s, page %s, fade %s\n", side->name, s + 1,
                    WIFEXITED(sample.status)     ? ("exit status " + std::to_string(WEXITSTATUS(sample.status))).c_str()
                    : WIFSIGNALED(sample.status) ? ("signal " + std::to_string(WTERMSIG(sample.status))).c_str()
                                                 : "stopped",
                    sample.firstMs > 0 ? "drawn" : "never drawn", sample.fadeEndMs > 0 ? "ended" : "never ended");
                return 1;
            }
            side->windowMs.push_back(sample.windowMs);
            side->firstMs.push_back(sample.firstMs);
            side->fadeEndMs.push_back(sample.fadeEndMs);
            side->frameMiB.push_back(sample.frameMiB);
            side->peakMiB.push_back(sample.peakMiB);
        }
    }
    const char *backend = std::getenv("QT_QUICK_BACKEND");
    std::printf("start-up, %d mirrored series (%zu runs of each), medians (scene graph: %s)\n", series,
                minimal.firstMs.size(), backend && *backend ? backend : "default");
    std::printf("%-34s %14s %8s %14s %14s %12s %8s %8s %12s\n", "", "first frame ms", "x time", "page drawn ms",
                "fade ended ms", "by frame MiB", "x time", "x memory", "run peak MiB");
    const double refMs = median(minimal.firstMs);
    const double refMiB = median(minimal.frameMiB);
    for (const Side *side : {&withCa, &plain, &minimal}) {
        const double ms = median(side->firstMs);
        const double mib = median(side->frameMiB);
        const double windowMs = median(side->windowMs);
        if (side == &minimal)
            std::printf("%-34s %14.1f %8s %14.1f %14s %12.1f %8s %8s %12.1f\n", side->name, windowMs, "", ms, "", mib,
                        "", "", median(side->peakMiB));
        else
            std::printf("%-34s %14.1f %7.2fx %14.1f %14.1f %12.1f %7.2fx %7.2fx %12.1f\n", side->name, windowMs,
                        windowMs / refMs, ms, median(side->fadeEndMs), mib, ms / refMs, mib / refMiB,
                        median(side->peakMiB));
    }
    std::printf("goal: at most 1.30x the minimal window in time (to the frame that draws the page) and in peak\n"
                "memory by that frame\n");
    for (const Side *side : {&withCa, &plain}) {
        const bool met = median(side->firstMs) <= 1.3 * refMs && median(side->frameMiB) <= 1.3 * refMiB;
        std::printf("  %-32s %s\n", side->name, met ? "met" : "MISSED");
    }
    return 0;
}
