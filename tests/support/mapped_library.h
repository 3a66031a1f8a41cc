#pragma once
// Whether a library whose path holds `part` is mapped into this process: what tests of
// deferred loading check (a plugin, a library loaded with its first use).
#include <QByteArray>
#include <QFile>

namespace mapped_library {

inline bool isMapped(const char *part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
}

// Any of Qt's image-format plugins.
inline bool imagePluginLoaded()
{
    return isMapped("plugins/imageformats/");
}

} // namespace mapped_library
