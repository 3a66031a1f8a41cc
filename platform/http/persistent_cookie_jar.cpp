#include "persistent_cookie_jar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcCookies, "norvik.http.cookies")

namespace norvik::http {

namespace {

constexpr int kFormat = 1;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool expired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}

QJsonObject toJson(const QNetworkCookie &c)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), QString::fromLatin1(c.name().toBase64()));
    o.insert(QStringLiteral("value"), QString::fromLatin1(c.value().toBase64()));
    o.insert(QStringLiteral("domain"), c.domain());
    o.insert(QStringLiteral("path"), c.path());
    if (!c.isSessionCookie())
        o.insert(QStringLiteral("expires"), c.expirationDate().toUTC().toString(Qt::ISODateWithMs));
    o.insert(QStringLiteral("secure"), c.isSecure());
    o.insert(QStringLiteral("httpOnly"), c.isHttpOnly());
    o.insert(QStringLiteral("sameSite"), static_cast<int>(c.sameSitePolicy()));
    return o;
}

// Returns false for an entry that does not have the shape this file writes.
bool fromJson(const QJsonValue &v, QNetworkCookie &out)
{
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    const QJsonValue name = o.value(QStringLiteral("name"));
    const QJsonValue value = o.value(QStringLiteral("value"));
    const QJsonValue domain = o.value(QStringLiteral("domain"));
    const QJsonValue path = o.value(QStringLiteral("path"));
    if (!name.isString() || !value.isString() || !domain.isString() || !path.isString())
        return false;
    auto decode = [](const QJsonValue &s, QByteArray &bytes) {
        const auto r = QByteArray::fromBase64Encoding(s.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bytes = r.decoded;
        return r.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
    };
    QByteArray n, val;
    if (!decode(name, n) || !decode(value, val) || n.isEmpty())
        return false;
    QNetworkCookie c(n, val);
    c.setDomain(domain.toString());
    c.setPath(path.toString());
    const QJsonValue expires = o.value(QStringLiteral("expires"));
    if (!expires.isUndefined()) {
        const QDateTime when = QDateTime::fromString(expires.toString(), Qt::ISODateWithMs);
        if (!expires.isString() || !when.isValid())
            return false;
        c.setExpirationDate(when);
    }
    c.setSecure(o.value(QStringLiteral("secure")).toBool());
    c.setHttpOnly(o.value(QStringLiteral("httpOnly")).toBool());
    const int sameSite = o.value(QStringLiteral("sameSite")).toInt(0);
    if (sameSite < 0 || sameSite > static_cast<int>(QNetworkCookie::SameSite::Strict))
        return false;
    c.setSameSitePolicy(static_cast<QNetworkCookie::SameSite>(sameSite));
    out = c;
    return true;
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
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        setAside(QStringLiteral("not a JSON object"));
        return;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toInt() != kFormat || !root.value(QStringLiteral("cookies")).isArray()) {
        setAside(QStringLiteral("unknown format"));
        return;
    }
    QList<QNetworkCookie> cookies;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QJsonValue &v : root.value(QStringLiteral("cookies")).toArray()) {
        QNetworkCookie c;
        if (!fromJson(v, c)) {
            setAside(QStringLiteral("a malformed entry"));
            return;
        }
        if (!expired(c, now))
            cookies.append(c);
    }
    setAllCookies(cookies);
    if (!QFile::setPermissions(storePath(), kPrivateFile))
        qCWarning(lcCookies) << "the cookie store could not be made private to its owner";
}

void PersistentCookieJar::save()
{
    if (!m_open)
        return;
    QJsonArray list;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie &c : allCookies()) {
        if (!expired(c, now))
            list.append(toJson(c));
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("cookies"), list);

    QSaveFile file(storePath());
    // The temporary file is created private; keep it so once renamed.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kPrivateFile)) {
        m_error = QStringLiteral("the cookie store could not be written: %1").arg(file.errorString());
        qCWarning(lcCookies).noquote() << m_error;
        return;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        m_error = QStringLiteral("the cookie store could not be written: %1").arg(file.errorString());
        qCWarning(lcCookies).noquote() << m_error;
        return;
    }
    QFile::setPermissions(storePath(), kPrivateFile);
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
