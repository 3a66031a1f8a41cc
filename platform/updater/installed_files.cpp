#include "installed_files.h"

#include "blake2b.h"
#include "release_path.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace norvik::updater {

Parsed<QList<ReleaseFile>> confineToFolder(const AppFolder &folder, const std::vector<HashEntry> &entries)
{
    using Result = Parsed<QList<ReleaseFile>>;
    if (!folder.isValid())
        return Result::failure("the application's folder does not exist");
    Parsed<std::vector<std::string>> relatives = relativeReleasePaths(entries);
    if (!relatives)
        return Result::failure(relatives.error());
    if (!folder.staysInside(folder.updateFolder()))
        return Result::failure("the update folder leads outside the application's folder");
    QList<ReleaseFile> files;
    files.reserve(qsizetype(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ReleaseFile file;
        file.relative = QString::fromStdString(relatives.value()[i]);
        file.hashPath = QString::fromStdString(entries[i].path);
        file.calculatedHash = QByteArray::fromStdString(entries[i].calculatedHash);
        file.length = entries[i].length;
        const QString installed = folder.installedPath(file.relative);
        if (!folder.staysInside(installed) || !folder.staysInside(folder.stagedPath(file.relative)))
            return Result::failure("refused path \"" + entries[i].path + "\": it leads outside the application's folder");
        if (QFileInfo(installed).isDir())
            return Result::failure("refused path \"" + entries[i].path + "\": a folder is installed there");
        files.push_back(std::move(file));
    }
    return Result::ok(std::move(files));
}

QList<ReleaseFile> changedFiles(const AppFolder &folder, const QList<ReleaseFile> &files, int threads)
{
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
    std::sort(toHash.begin(), toHash.end(), [&](qsizetype a, qsizetype b) { return files[a].length > files[b].length; });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t n = next++; n < toHash.size(); n = next++) {
            const ReleaseFile &file = files[toHash[n]];
            const auto digest = hashFile(folder.installedPath(file.relative));
            changed[std::size_t(toHash[n])] = !digest || digest->base64() != file.calculatedHash;
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::max(1, threads) && std::size_t(t) < toHash.size(); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();

    QList<ReleaseFile> out;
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
