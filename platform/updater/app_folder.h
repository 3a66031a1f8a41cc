#pragma once
// The application's folder (the one that holds the installed program) and the places
// the updater uses inside it:
//
//   <root>/update/<relative path>          downloaded, verified files waiting to go in
//   <root>/update/.updater/partial/<key>   files still downloading (resumed by range)
//   <root>/update/.updater/backup/<path>   the old files while an install runs
//   <root>/update/.updater/journal.json    the install in progress
//
// Paths from "hashes.json" are first confined lexically (release_path.h); staysInside()
// adds the folder's links: a path that would resolve through a link to somewhere
// outside the folder is refused.

#include <QString>

namespace norvik::updater {

class AppFolder
{
public:
    AppFolder() = default;
    explicit AppFolder(const QString &root);

    [[nodiscard]] bool isValid() const { return !m_root.isEmpty(); }
    [[nodiscard]] const QString &root() const { return m_root; }
    [[nodiscard]] QString updateFolder() const;
    [[nodiscard]] QString stateFolder() const;
    [[nodiscard]] QString partialFolder() const;
    [[nodiscard]] QString backupFolder() const;
    [[nodiscard]] QString journalPath() const;

    // Joins a "/"-separated relative path (already confined lexically) to each place.
    [[nodiscard]] QString installedPath(const QString &relative) const;
    [[nodiscard]] QString stagedPath(const QString &relative) const;
    [[nodiscard]] QString backupPath(const QString &relative) const;

    // Whether `path` (below the root) still lies inside the folder once the links along
    // it are followed. Its deepest part that exists (a link counts, even a broken one) is
    // resolved and must lie within the resolved root; a broken link fails.
    [[nodiscard]] bool staysInside(const QString &path) const;

private:
    QString m_root;     // absolute, clean
    QString m_realRoot; // with its own links resolved
};

} // namespace norvik::updater
