// Runs both probes alternately, several times each, and prints the medians of the time
// from process start to the first frame and of the peak resident memory, side by side.
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    double ms = 0;
    double peakMiB = 0;
    bool ok = false;
};

Sample runOnce(const char *program)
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
    Sample sample;
    std::string seen;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, size_t(n));
        if (seen.find("first-frame") != std::string::npos) {
            sample.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            sample.ok = true;
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    sample.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    sample.ok = sample.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return sample;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> appMs, appMem, refMs, refMem;
    runOnce(APP_PROBE); // warm the file cache for both
    runOnce(MINIMAL_PROBE);
    for (int i = 0; i < runs; ++i) {
        const Sample app = runOnce(APP_PROBE);
        const Sample ref = runOnce(MINIMAL_PROBE);
        if (!app.ok || !ref.ok) {
            std::fprintf(stderr, "bench_startup: a probe failed (run %d)\n", i);
            return 1;
        }
        appMs.push_back(app.ms);
        appMem.push_back(app.peakMiB);
        refMs.push_back(ref.ms);
        refMem.push_back(ref.peakMiB);
    }
    const char *backend = std::getenv("QT_QUICK_BACKEND");
    std::printf("start-up to first frame, %d runs each, medians (scene graph: %s)\n", runs,
                backend && *backend ? backend : "default");
    std::printf("%-28s %12s %12s\n", "", "time (ms)", "peak (MiB)");
    std::printf("%-28s %12.1f %12.1f\n", "norvik-keral", median(appMs), median(appMem));
    std::printf("%-28s %12.1f %12.1f\n", "minimal Qt Quick window", median(refMs), median(refMem));
    std::printf("%-28s %11.2fx %11.2fx   (goal: at most 1.30x each)\n", "ratio", median(appMs) / median(refMs),
                median(appMem) / median(refMem));
    return 0;
}
