/*
 * Compares a release with the installed files in two passes. confineToFolder() turns the parsed
 * hash list into files with checked paths; changedFiles() then returns those whose size or digest
 * differs, in the order they came in. changedFiles() checks no path itself, so its list should
 * have gone through confineToFolder() first. Its workers share one counter and one flag per file.
 */
#include <updater/installed_files.h>

#include <updater/blake2b.h>
#include <updater/install_marker.h>
#include <updater/release_path.h>

#include <QFileInfo>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace norvik::updater {

Parsed<QList<ReleaseFile>> confineToFolder(const AppFolder &folder, const std::vector<HashEntry> &entries)
{
    using Result = Parsed<QList<ReleaseFile>>;
    if (!folder.isValid())
        return Result::failure("the application's folder does not exist");
    if (const QString why = Blake2b::unavailableReason(); !why.isEmpty())
        return Result::failure(why.toStdString()); // else every file would count as changed
    Parsed<std::vector<std::string>> relatives = relativeReleasePaths(entries);
    if (!relatives)
        return Result::failure(relatives.error());
    if (!folder.staysInside(folder.updateFolder()))
        return Result::failure("the update folder leads outside the application's folder");
    QList<ReleaseFile> files;
    files.reserve(qsizetype(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ReleaseFile file;
        // The two lists run in step: the relative path at i belongs to the entry at i. hashPath
        // keeps the path as the server wrote it.
        file.relative = QString::fromStdString(relatives.value()[i]);
        file.hashPath = QString::fromStdString(entries[i].path);
        file.calculatedHash = QByteArray::fromStdString(entries[i].calculatedHash);
        file.length = entries[i].length;
        const QString installed = folder.installedPath(file.relative);
        if (!folder.staysInside(installed) || !folder.staysInside(folder.stagedPath(file.relative)))
            return Result::failure("refused path \"" + entries[i].path
                                   + "\": it leads outside the application's folder");
        if (QFileInfo(installed).isDir())
            return Result::failure("refused path \"" + entries[i].path + "\": a folder is installed there");
        // The marker says who updates this folder, and its lock keeps a second copy out:
        // the folder keeps its own. A release made with `cmake --install` carries one.
        if (file.relative.compare(QLatin1String(kInstallMarkerName.data(), qsizetype(kInstallMarkerName.size())),
                                  Qt::CaseInsensitive)
            == 0)
            continue;
        // The result can be shorter than the entries: 10 entries with the marker among them give 9
        // files, so an index into one list does not fit the other. The marker's entry has to pass
        // the checks above before it is dropped.
        files.push_back(std::move(file));
    }
    return Result::ok(std::move(files));
}

QList<ReleaseFile> changedFiles(const AppFolder &folder, const QList<ReleaseFile> &files, int threads)
{
    // char and not bool: std::vector<bool> packs several flags into one unit of memory, and
    // workers setting neighbouring flags at the same time would race.
    std::vector<char> changed(std::size_t(files.size()), 0);
    std::vector<qsizetype> toHash;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QFileInfo installed(folder.installedPath(files[i].relative));
        if (!installed.isFile() || std::uint64_t(installed.size()) != files[i].length)
            changed[std::size_t(i)] = 1;
        else
            toHash.push_back(i);
    }
    // Largest first, so that the threads finish close together.
    std::sort(toHash.begin(), toHash.end(),
              [&](qsizetype a, qsizetype b) { return files[a].length > files[b].length; });
    // `threads` workers on the shared pool (the calling thread is one of them), each
    // taking the next file until none is left.
    std::atomic<std::size_t> next{0};
    // No more workers than files to hash, and at least one: 4 threads and 2 files make 2 workers.
    // With nothing to hash, the single worker finds 0 < 0 false and ends at once.
    std::vector<int> workers(
        std::size_t(std::clamp<qsizetype>(threads, 1, std::max<qsizetype>(1, qsizetype(toHash.size())))));
    QtConcurrent::blockingMap(workers, [&](int) {
        // The increment is atomic, so no two workers get the same n and each flag is written by
        // one worker only.
        for (std::size_t n = next++; n < toHash.size(); n = next++) {
            const ReleaseFile &file = files[toHash[n]];
            const auto digest = hashFile(folder.installedPath(file.relative));
            // A file that gives no digest counts as changed, not as equal.
            changed[std::size_t(toHash[n])] = !digest || digest->base64() != file.calculatedHash;
        }
    });

    QList<ReleaseFile> out;
    // blockingMap() returns after the last worker is done, so the flags are final. Walking by
    // index restores the caller's order, which the sort by size had left.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (changed[std::size_t(i)])
            out.push_back(files[i]);
    }
    return out;
}

int hashingThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

} // namespace norvik::updater
