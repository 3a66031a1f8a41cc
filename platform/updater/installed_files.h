#pragma once
// The comparison of a release's hash list with the installed files: which files of the
// release the application's folder does not already hold, byte for byte.

#include <updater/app_folder.h>
#include <updater/hash_list.h>
#include <updater/parsed.h>
#include <updater/release_file.h>

#include <QList>

#include <vector>

namespace norvik::updater {

// The release's files confined to the folder: every path lexically (release_path.h) and
// against the folder's links, both where it is installed and where it is downloaded to.
// Any refusal refuses the whole list, as does an installed folder where a file goes.
// The release's own install marker is left out: the folder keeps its own.
[[nodiscard]] Parsed<QList<ReleaseFile>> confineToFolder(const AppFolder &folder,
                                                         const std::vector<HashEntry> &entries);

// The files whose installed copy is missing or differs from the release: a file counts
// as changed when the folder holds no file of that path with that digest. A file whose
// size differs from the listed length is changed without being read. The files are
// hashed by `threads` workers on the global thread pool, the largest first. Blocks:
// run it off the GUI thread.
[[nodiscard]] QList<ReleaseFile> changedFiles(const AppFolder &folder, const QList<ReleaseFile> &files, int threads);

// How many threads hashing gets: the machine's cores, at most four.
[[nodiscard]] int hashingThreads();

} // namespace norvik::updater
