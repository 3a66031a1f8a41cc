// The updater's install and download steps in a process of their own, for the tests
// that kill it or run it as another user.
//
//   updater_probe install <app folder> <release list> <kill after step n, 0 = never>
//       decides the install (journal) and carries it out, as "Başlat" and the restart do
//   updater_probe recover <app folder> <kill after step n, 0 = never>
//       what every start does first: finishes or undoes an interrupted install
//   updater_probe download-check <app folder> <release list>
//       the download's checks before it fetches anything
//   updater_probe hold <app folder>
//       another running copy: takes the folder's update lock, prints "held" (or
//       "refused: <why>") and keeps it until its standard input closes
//
// The release list is a "hashes.json" of the files in <app folder>/update. Each step
// reached prints "step: <name>"; at step n the process kills itself, as a power cut
// or a kill would stop it there. Exit status 0 when the work went through, 1 otherwise.
#include <updater/download_worker.h>
#include <updater/hash_list.h>
#include <updater/installed_files.h>
#include <updater/installer.h>
#include <updater/update_lock.h>

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

using namespace norvik::updater;

namespace {

int g_killAt = 0;
int g_step = 0;

void observe(const QString &name)
{
    std::printf("step: %s\n", qPrintable(name));
    std::fflush(stdout);
    if (++g_step == g_killAt)
        std::raise(SIGKILL);
}

QList<ReleaseFile> releaseList(const AppFolder &folder, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const auto entries = parseHashList(std::string_view(text.constData(), std::size_t(text.size())));
    if (!entries)
        return {};
    const auto confined = confineToFolder(folder, entries.value());
    if (!confined)
        std::printf("release list refused: %s\n", confined.error().c_str());
    return confined ? confined.value() : QList<ReleaseFile>();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args[1];
    const AppFolder folder(args[2]);

    if (mode == QLatin1String("install") && args.size() == 5) {
        g_killAt = args[4].toInt();
        Installer installer(folder, observe);
        const QList<ReleaseFile> files = releaseList(folder, args[3]);
        if (files.isEmpty()) {
            std::printf("refused: the release list cannot be read\n");
            return 1;
        }
        const QString problem = installer.prepare(QStringLiteral("next"), 2, files);
        if (!problem.isEmpty()) {
            std::printf("refused: %s\n", qPrintable(problem));
            return 1;
        }
        return installer.resume() == Installer::Outcome::Installed ? 0 : 1;
    }
    if (mode == QLatin1String("recover") && args.size() == 4) {
        g_killAt = args[3].toInt();
        Installer installer(folder, observe);
        const Installer::Outcome outcome = installer.resume();
        std::printf("outcome: %d %s\n", int(outcome), qPrintable(installer.lastError()));
        return outcome == Installer::Outcome::Failed ? 1 : 0;
    }
    if (mode == QLatin1String("hold") && args.size() == 3) {
        const UpdateLock lock = UpdateLock::take(folder);
        if (!lock.held()) {
            std::printf("refused: %s\n", qPrintable(lock.error()));
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {}
        return 0;
    }
    if (mode == QLatin1String("download-check") && args.size() == 4) {
        DownloadWorker worker(folder, QUrl(QStringLiteral("https://127.0.0.1:9/r")), releaseList(folder, args[3]));
        int status = 0;
        QObject::connect(&worker, &DownloadWorker::failed, [&](DownloadWorker::Failure failure, const QString &detail) {
            std::printf("failed: %d %s\n", int(failure), qPrintable(detail));
            status = failure == DownloadWorker::Failure::Unwritable ? 3 : 1;
        });
        worker.run();
        return status; // 0: it went on to fetch (and fails later, nothing listens there)
    }
    return 2;
}
