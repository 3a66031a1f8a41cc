#pragma once
// One file of a release, as the check has confined it: where it goes below the
// application's folder, and what it must be.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace norvik::updater {

struct ReleaseFile
{
    QString relative;          // below the application's folder, "/" between segments
    QString hashPath;          // the path as "hashes.json" wrote it
    QByteArray calculatedHash; // Base64 of the BLAKE2b-512 digest
    std::uint64_t length = 0;
    bool operator==(const ReleaseFile &) const = default;
};

[[nodiscard]] inline std::uint64_t totalLength(const QList<ReleaseFile> &files)
{
    std::uint64_t sum = 0;
    for (const ReleaseFile &f : files)
        sum += f.length;
    return sum;
}

} // namespace norvik::updater
