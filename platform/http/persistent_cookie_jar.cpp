#include <http/persistent_cookie_jar.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QSaveFile>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcCookies, "norvik.http.cookies")

namespace norvik::http {

namespace {

// The store's first line; the cookies follow, one Set-Cookie line each.
constexpr QByteArrayView kHeader = "norvik-cookies 2";
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool expired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}

// One cookie of a store line, as the server's Set-Cookie header would give it; nothing
// for a line that is not exactly one named cookie.
std::optional<QNetworkCookie> cookieOf(const QByteArray &line)
{
    const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(line);
    if (parsed.size() != 1 || parsed.first().name().isEmpty())
        return std::nullopt;
    return parsed.first();
}

// Makes a rename within `folder` survive a power cut: the folder's entry is on disk.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

PersistentCookieJar::PersistentCookieJar(QString folder, QObject *parent)
    : QNetworkCookieJar(parent), m_folder(std::move(folder))
{
}

QString PersistentCookieJar::storePath() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(kFileName));
}

bool PersistentCookieJar::open()
{
    m_error.clear();
    QFileInfo info(QDir::cleanPath(m_folder));
    if (info.exists() && !info.isDir()) {
        m_error = QStringLiteral("the cookie folder %1 exists but is not a folder").arg(m_folder);
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("the cookie folder %1 could not be created").arg(m_folder);
        return false;
    }
    if (!QFile::setPermissions(m_folder, kPrivateDir)) {
        m_error = QStringLiteral("the cookie folder %1 could not be made private to its owner").arg(m_folder);
        return false;
    }
    load();
    m_open = true;
    return true;
}

void PersistentCookieJar::setAside(const QString &why)
{
    const QString from = storePath();
    const QString to = from + QStringLiteral(".damaged-")
                       + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    if (QFile::rename(from, to)) {
        m_setAside = to;
        qCWarning(lcCookies).noquote() << "the cookie store was damaged (" << why << "); set aside as" << to
                                       << "and replaced by an empty one";
    } else {
        qCWarning(lcCookies).noquote() << "the cookie store was damaged (" << why
                                       << ") and could not be set aside; it will be replaced";
    }
}

void PersistentCookieJar::load()
{
    QFile file(storePath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(QStringLiteral("unreadable: %1").arg(file.errorString()));
        return;
    }
    // A cookie store is small; anything far larger is not ours.
    if (file.size() > 16 * 1024 * 1024) {
        file.close();
        setAside(QStringLiteral("too large"));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.first() != kHeader) {
        setAside(QStringLiteral("unknown format"));
        return;
    }
    QList<QNetworkCookie> cookies;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const std::optional<QNetworkCookie> c = cookieOf(lines.at(i));
        if (!c) {
            setAside(QStringLiteral("a malformed entry"));
            return;
        }
        if (!expired(*c, now))
            cookies.append(*c);
    }
    setAllCookies(cookies);
    if (!QFile::setPermissions(storePath(), kPrivateFile))
        qCWarning(lcCookies) << "the cookie store could not be made private to its owner";
}

void PersistentCookieJar::save()
{
    if (!m_open)
        return;
    QByteArray content = kHeader.toByteArray() + '\n';
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie &c : allCookies()) {
        if (expired(c, now))
            continue;
        // A cookie whose line would not read back as itself (a value no server could
        // send, such as one with a line break) is left out rather than spoil the store.
        const QByteArray line = c.toRawForm(QNetworkCookie::Full);
        const std::optional<QNetworkCookie> back = cookieOf(line);
        if (line.contains('\n') || !back || back->name() != c.name() || back->value() != c.value()) {
            qCWarning(lcCookies) << "a cookie that cannot be stored was left out of the store";
            continue;
        }
        content += line + '\n';
    }

    QSaveFile file(storePath());
    // The temporary file is created private; keep it so once renamed.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kPrivateFile)) {
        m_error = QStringLiteral("the cookie store could not be written: %1").arg(file.errorString());
        qCWarning(lcCookies).noquote() << m_error;
        return;
    }
    file.write(content);
    if (!file.commit()) {
        m_error = QStringLiteral("the cookie store could not be written: %1").arg(file.errorString());
        qCWarning(lcCookies).noquote() << m_error;
        return;
    }
    QFile::setPermissions(storePath(), kPrivateFile);
    // The session must not come back as the old store after a power cut.
    syncFolder(m_folder);
    m_error.clear();
}

bool PersistentCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    // The base class inserts one cookie at a time; write the file once for the lot.
    const bool wasOpen = m_open;
    m_open = false;
    const bool added = QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
    m_open = wasOpen;
    save();
    return added;
}

bool PersistentCookieJar::insertCookie(const QNetworkCookie &cookie)
{
    const bool r = QNetworkCookieJar::insertCookie(cookie);
    save();
    return r;
}

bool PersistentCookieJar::updateCookie(const QNetworkCookie &cookie)
{
    const bool r = QNetworkCookieJar::updateCookie(cookie);
    save();
    return r;
}

bool PersistentCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    const bool r = QNetworkCookieJar::deleteCookie(cookie);
    save();
    return r;
}

} // namespace norvik::http
