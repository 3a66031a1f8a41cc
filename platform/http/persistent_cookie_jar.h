#pragma once

#include <QNetworkCookieJar>
#include <QString>

namespace norvik::http {

// A cookie jar whose content lives in one file under a folder of its own, so that the
// server's session survives a restart of the client. The file holds each cookie in its
// full raw form (the Set-Cookie line Qt writes and reads back), one a line.
//
// - Cookies without an expiry date are kept across runs too (the server's session
//   cookie has none); cookies whose expiry date has passed are left out when loading
//   and when saving.
// - The folder is readable by the owner only (0700), the file too (0600): it holds
//   session secrets.
// - A store that cannot be read back is renamed aside ("cookies.txt.damaged-<time>")
//   and replaced by an empty one; the jar never fails because of the file's content.
// - Every change is written at once (atomically, the folder synced after the rename),
//   since the process has no orderly shutdown in which to save.
class PersistentCookieJar : public QNetworkCookieJar
{
    Q_OBJECT
public:
    explicit PersistentCookieJar(QString folder, QObject *parent = nullptr);

    // Creates the folder (0700) and loads the store. Returns false, with errorString()
    // set, only when the folder cannot be created or made private; a damaged file is
    // not an error.
    bool open();

    [[nodiscard]] QString folder() const { return m_folder; }
    [[nodiscard]] QString storePath() const;
    // Set when open() or the last save failed.
    [[nodiscard]] QString errorString() const { return m_error; }
    // The name the last damaged store was renamed to (empty when none was).
    [[nodiscard]] QString setAsidePath() const { return m_setAside; }

    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool updateCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;

    static constexpr const char *kFileName = "cookies.txt";

private:
    void load();
    void save();
    void setAside(const QString &why);

    QString m_folder;
    QString m_error;
    QString m_setAside;
    bool m_open = false;
};

} // namespace norvik::http
