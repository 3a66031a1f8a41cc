#pragma once
// The few file operations the download and the install are built from, with the
// guarantees they rely on: a rename that replaces its target in one step, and data and
// folder entries forced to the disk before the next step depends on them.

#include <QByteArray>
#include <QString>

namespace norvik::updater::files {

// Whether anything is there, a link included (even one whose target is gone).
[[nodiscard]] bool present(const QString &path);

// Renames `from` to `to` in one step, replacing a file at `to`. Same file system only.
[[nodiscard]] bool renameReplacing(const QString &from, const QString &to);

// Forces a file's data, or a folder's entries, to the disk.
[[nodiscard]] bool syncFile(const QString &path);
[[nodiscard]] bool syncFolder(const QString &path);

// Creates the folders above `path` as needed.
[[nodiscard]] bool makeParentFolders(const QString &path);

// Writes `data` to a file beside `path`, forces it to the disk and renames it over
// `path`: a reader finds the old content or the new, never a part.
[[nodiscard]] bool writeAtomically(const QString &path, const QByteArray &data);

// Removes a file (or a link); true when nothing is left there.
bool removeFile(const QString &path);

// Removes a folder with everything in it; true when nothing is left there.
bool removeTree(const QString &path);

// Whether this process may create and rename entries in the folder.
[[nodiscard]] bool folderWritable(const QString &path);

// Permission bits of a file (without following a link), or -1.
[[nodiscard]] int permissions(const QString &path);
bool setPermissions(const QString &path, int mode);

} // namespace norvik::updater::files
