#include <device/device_info.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QSysInfo>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <vector>

// How the Windows version record maps onto Linux (best effort; the keys and their order
// are what the server expects, the values are what this system can honestly report):
//
//   numberOfCores            online processors (sysconf)
//   computerName             host name
//   systemMemoryInMegabytes  physical memory, MiB (sysconf)
//   userName                 login name of the effective user (passwd database)
//   majorVersion, minorVersion  os-release VERSION_ID ("12" -> 12, 0; "22.04" -> 22, 4)
//   buildNumber              running kernel as one number: major * 65536 + minor * 256 + patch
//   platformId               0: Linux has no such notion (Windows NT reports 2)
//   csdVersion               "" (no service packs)
//   servicePackMajor/Minor, suitMask, reserved   0
//   productType              1 (a workstation)
//   buildLab                 kernel release (uname -r)
//   buildLabEx               kernel build string (uname -v)
//   digitalProductId         [] (Linux has no product key; nothing is invented)
//   displayVersion           os-release VERSION, else VERSION_ID
//   editionId                os-release VARIANT_ID, else ID
//   installDate              creation time of etc/machine-id (written at installation), ISO 8601 UTC
//   productId                os-release ID
//   productName              os-release PRETTY_NAME, else NAME
//   registeredOwner          full name of the user (passwd GECOS), else the login name
//   releaseId                os-release VERSION_ID
//   deviceId                 a keyed hash of etc/machine-id (see appSpecificMachineId)
//
// The refusal of the Windows facility ("Failed to get platform version.") corresponds to
// a system without a readable os-release record.

namespace norvik::device {

namespace {

QString &rootSlot()
{
    static QString root = QStringLiteral("/");
    return root;
}

QString underRoot(const QString &relative)
{
    return QDir(systemRoot()).filePath(relative);
}

QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        const QChar quote = value.front();
        value = value.mid(1, value.size() - 2);
        if (quote == u'"') {
            QString out;
            for (qsizetype i = 0; i < value.size(); ++i) {
                if (value[i] == u'\\' && i + 1 < value.size())
                    ++i;
                out += value[i];
            }
            return out;
        }
    }
    return value;
}

std::optional<QHash<QString, QString>> readOsRelease()
{
    for (const char *path : {"etc/os-release", "usr/lib/os-release"}) {
        QFile file(underRoot(QString::fromLatin1(path)));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QHash<QString, QString> fields;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &raw : lines) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0)
                continue;
            fields.insert(line.left(eq).trimmed(), unquote(line.mid(eq + 1)));
        }
        return fields;
    }
    return std::nullopt;
}

QByteArray readMachineId()
{
    for (const char *path : {"etc/machine-id", "var/lib/dbus/machine-id"}) {
        QFile file(underRoot(QString::fromLatin1(path)));
        if (file.open(QIODevice::ReadOnly))
            return file.read(64).trimmed();
    }
    return {};
}

QString installDate()
{
    const QFileInfo info(underRoot(QStringLiteral("etc/machine-id")));
    if (!info.exists())
        return {};
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    return when.isValid() ? when.toUTC().toString(Qt::ISODate) : QString();
}

struct PasswdEntry
{
    QString login;
    QString fullName;
};

PasswdEntry currentUser()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd pw{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    PasswdEntry entry;
    entry.login = QString::fromLocal8Bit(found->pw_name);
    if (found->pw_gecos)
        entry.fullName = QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0).trimmed();
    return entry;
}

int versionPart(const QString &version, int index)
{
    bool ok = false;
    const int value = version.section(u'.', index, index).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void setSystemRoot(const QString &root)
{
    rootSlot() = root.isEmpty() ? QStringLiteral("/") : root;
}

QString systemRoot()
{
    return rootSlot();
}

QString appSpecificMachineId(const QByteArray &machineIdHex)
{
    // As systemd recommends (machine-id(5)): never hand the machine id itself to anyone;
    // derive an application-specific one with a keyed hash, so that identifiers given to
    // different applications cannot be linked. The key is the machine id, the message
    // this application's own constant.
    const QByteArray key = QByteArray::fromHex(machineIdHex);
    if (machineIdHex.size() != 32 || key.size() != 16)
        return {};
    static const QByteArray appId = QByteArray::fromHex("651b1b14e22a4515820dbae767f93c51");
    QByteArray digest = QMessageAuthenticationCode::hash(appId, key, QCryptographicHash::Sha256).left(16);
    // Shape it as a version-4 UUID, as sd_id128_get_machine_app_specific() does.
    digest[6] = static_cast<char>((digest[6] & 0x0F) | 0x40);
    digest[8] = static_cast<char>((digest[8] & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(digest.toHex());
    return hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20);
}

std::optional<Json> readDeviceInfo()
{
    const auto osRelease = readOsRelease();
    if (!osRelease)
        return std::nullopt;
    const QHash<QString, QString> &os = *osRelease;

    utsname uts{};
    QString kernelRelease;
    QString kernelVersion;
    if (uname(&uts) == 0) {
        kernelRelease = QString::fromLocal8Bit(uts.release);
        kernelVersion = QString::fromLocal8Bit(uts.version);
    }
    // "6.1.0-18-amd64": the leading numbers only.
    const QString kernelNumbers = kernelRelease.section(u'-', 0, 0);
    const int buildNumber = versionPart(kernelNumbers, 0) * 65536 + versionPart(kernelNumbers, 1) * 256
                            + std::min(versionPart(kernelNumbers, 2), 255);

    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const std::int64_t memoryMb =
        pages > 0 && pageSize > 0 ? static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024) : 0;
    const PasswdEntry user = currentUser();
    const QString versionId = os.value(QStringLiteral("VERSION_ID"));
    auto text = [](const QString &s) { return s.toStdString(); };
    auto firstOf = [&os](const char *a, const char *b) {
        const QString v = os.value(QString::fromLatin1(a));
        return (v.isEmpty() ? os.value(QString::fromLatin1(b)) : v).toStdString();
    };

    Json info = Json::object();
    info["numberOfCores"] = cores > 0 ? cores : 1;
    info["computerName"] = text(QSysInfo::machineHostName());
    info["systemMemoryInMegabytes"] = memoryMb;
    info["userName"] = text(user.login);
    info["majorVersion"] = versionPart(versionId, 0);
    info["minorVersion"] = versionPart(versionId, 1);
    info["buildNumber"] = buildNumber;
    info["platformId"] = 0;
    info["csdVersion"] = "";
    info["servicePackMajor"] = 0;
    info["servicePackMinor"] = 0;
    info["suitMask"] = 0;
    info["productType"] = 1;
    info["reserved"] = 0;
    info["buildLab"] = text(kernelRelease);
    info["buildLabEx"] = text(kernelVersion);
    info["digitalProductId"] = Json::array();
    info["displayVersion"] = firstOf("VERSION", "VERSION_ID");
    info["editionId"] = firstOf("VARIANT_ID", "ID");
    info["installDate"] = text(installDate());
    info["productId"] = text(os.value(QStringLiteral("ID")));
    info["productName"] = firstOf("PRETTY_NAME", "NAME");
    info["registeredOwner"] = text(user.fullName.isEmpty() ? user.login : user.fullName);
    info["releaseId"] = text(versionId);
    info["deviceId"] = text(appSpecificMachineId(readMachineId()));
    return info;
}

Json deviceInfoOrError()
{
    if (auto info = readDeviceInfo())
        return std::move(*info);
    return Json::object({{"Error:", "Failed to get platform version."}});
}

} // namespace norvik::device
