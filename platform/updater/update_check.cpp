#include "update_check.h"

#include "hash_list.h"
#include "installed_files.h"
#include "update_info.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

Q_LOGGING_CATEGORY(lcUpdater, "norvik.updater", QtInfoMsg)

namespace norvik::updater {

namespace {

constexpr int kDocumentTimeoutMs = 30000;

struct DeleteLater
{
    void operator()(QObject *o) const { o->deleteLater(); }
};

// The body of a GET. With `statusMustBeOk` anything but 200 fails; without it a reply
// with any status gives its body (a transport failure still fails).
QCoro::Task<QByteArray> fetch(const QUrl &url, bool statusMustBeOk)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kDocumentTimeoutMs);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(updateNetwork().get(request));
    co_await qCoro(reply.get()).waitForFinished();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        throw UpdateCheckError(url.toString() + QStringLiteral(": ") + reply->errorString());
    if (statusMustBeOk && status != 200)
        throw UpdateCheckError(url.toString() + QStringLiteral(": status %1").arg(status));
    co_return reply->readAll();
}

// The release folder's address. Its files are installed and run, and "hashes.json" is
// all that vouches for them, so both must come over a verified connection: only https.
QUrl releaseFolder(const std::string &text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw UpdateCheckError(QStringLiteral("the release folder \"%1\" is not an https address").arg(QString::fromStdString(text)));
    return url;
}

using Compared = Parsed<QList<ReleaseFile>>;

// The release's files confined to the folder and compared with the installed ones.
QFuture<Compared> compareInBackground(const AppFolder &folder, const std::vector<HashEntry> &entries)
{
    return QtConcurrent::run([folder, entries] {
        Compared confined = confineToFolder(folder, entries);
        if (!confined)
            return confined;
        return Compared::ok(changedFiles(folder, confined.value(), hashingThreads()));
    });
}

} // namespace

QNetworkAccessManager &updateNetwork()
{
    static auto *network = new QNetworkAccessManager();
    return *network;
}

QCoro::Task<std::optional<UpdateOffer>> checkForUpdate(QUrl address, CheckContext context)
{
    const QByteArray document = co_await fetch(address, false);
    const Parsed<UpdateInfo> info = parseUpdateInfo(std::string_view(document.constData(), std::size_t(document.size())));
    if (!info)
        throw UpdateCheckError(QString::fromStdString(info.error()));
    const ReleaseItem *item = newestWindowsItem(info.value());
    if (!item)
        throw UpdateCheckError(QStringLiteral("the update-info document has no \"windows\" item"));
    if (!context.runningVersion)
        throw UpdateCheckError(QStringLiteral("the running application's version number is unknown"));
    if (*context.runningVersion >= item->shortVersion)
        co_return std::nullopt;

    UpdateOffer offer;
    offer.appName = QString::fromStdString(info.value().appName);
    offer.version = QString::fromStdString(item->version);
    offer.shortVersion = item->shortVersion;
    offer.mandatory = item->mandatory;
    offer.folder = releaseFolder(item->url);
    for (const ReleaseChange &change : item->changes)
        offer.changeMessages << QString::fromStdString(change.message);

    QUrl hashesUrl = offer.folder;
    hashesUrl.setPath(offer.folder.path() + QStringLiteral("/hashes.json"));
    const QByteArray hashes = co_await fetch(hashesUrl, true);
    const Parsed<std::vector<HashEntry>> entries = parseHashList(std::string_view(hashes.constData(), std::size_t(hashes.size())));
    if (!entries)
        throw UpdateCheckError(QString::fromStdString(entries.error()));

    // Reading and hashing the installed files takes a while: off the GUI thread.
    QFuture<Compared> comparing = compareInBackground(context.folder, entries.value());
    const Compared changed = co_await comparing;
    if (!changed)
        throw UpdateCheckError(QString::fromStdString(changed.error()));
    offer.files = changed.value();
    offer.totalSize = totalLength(offer.files);
    co_return offer;
}

} // namespace norvik::updater
