#pragma once
// What a check found: the newest release for the platform that is newer than the
// running application, with the files of it that the application's folder lacks.

#include <updater/release_file.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

namespace norvik::updater {

struct UpdateOffer
{
    QString appName; // the document's "appName"
    QString version; // the item's "version"
    qint64 shortVersion = 0;
    bool mandatory = false;
    QUrl folder;                // the release folder, without a trailing "/"
    QStringList changeMessages; // the release notes, in order
    QList<ReleaseFile> files;   // the changed files
    std::uint64_t totalSize = 0;
};

} // namespace norvik::updater
