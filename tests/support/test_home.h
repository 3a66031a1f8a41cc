#pragma once
// Keeps a test's settings, cookies and caches out of the person's own: the names Qt files
// them under, Qt's test-mode standard paths, and (with a folder) a throw-away home.
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace test_home {

// Settings and standard paths under "NorvikTest/<test>", in Qt's test-mode folders.
inline void useTestIdentity(const QString &test)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("NorvikTest"));
    QCoreApplication::setApplicationName(test);
}

// The same, with HOME at `home` and the configuration in its "config" folder: what the
// program reads or writes below the home (pictures, the picker's folders) stays there.
inline void useHome(const QTemporaryDir &home, const QString &test)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    useTestIdentity(test);
}

} // namespace test_home
