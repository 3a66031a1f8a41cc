#include <updater/update_check.h>

#include <updater/blake2b.h>
#include <updater/hash_list.h>
#include <updater/installed_files.h>
#include <updater/release_statement.h>
#include <updater/update_info.h>

#include <updater/curl_transfers.h>
#include <updater/download_worker.h>

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

Q_LOGGING_CATEGORY(lcUpdater, "norvik.updater", QtInfoMsg)

namespace norvik::updater {

namespace {

struct Fetched
{
    int status = 0;
    QByteArray body;
    QString error;        // empty when the whole body came
    bool tooLong = false; // the body went past the cap: the transfer was stopped there
};

// A document of at most `cap` bytes, on the calling thread's event loop. A longer one
// is cut off at the cap, so that a server streaming without end costs nothing.
QFuture<Fetched> fetchDocument(const QUrl &url, std::uint64_t cap)
{
    auto promise = std::make_shared<QPromise<Fetched>>();
    promise->start();
    auto fetched = std::make_shared<Fetched>();
    auto *network = new CurlTransfers();
    const auto settle = [promise, fetched, network] {
        promise->addResult(*fetched);
        promise->finish();
        network->deleteLater();
    };
    CurlTransfers::Request request;
    request.url = url;
    auto id = std::make_shared<quint64>(0);
    *id = network->start(request, {[fetched](const CurlTransfers::Head &head) {
                                       fetched->status = head.status;
                                       return true;
                                   },
                                   [fetched, cap, settle, network, id](const char *data, std::size_t size) {
                                       if (std::uint64_t(fetched->body.size()) + size > cap) {
                                           fetched->tooLong = true;
                                           settle();
                                           network->abort(*id);
                                           return false;
                                       }
                                       fetched->body.append(data, qsizetype(size));
                                       return true;
                                   },
                                   [fetched, settle](const QString &error) {
                                       fetched->error = error;
                                       settle();
                                   }});
    return promise->future();
}

// The body of a GET of at most `cap` bytes. With `statusMustBeOk` anything but 200
// fails; without it a reply with any status gives its body (a transport failure still
// fails).
QCoro::Task<QByteArray> fetch(QUrl url, std::uint64_t cap, bool statusMustBeOk)
{
    const Fetched fetched = co_await fetchDocument(url, cap);
    if (fetched.tooLong)
        throw UpdateCheckError(url.toString() + QStringLiteral(": longer than %1 bytes").arg(cap));
    if (!fetched.error.isEmpty())
        throw UpdateCheckError(url.toString() + QStringLiteral(": ") + fetched.error);
    if (statusMustBeOk && fetched.status != 200)
        throw UpdateCheckError(url.toString() + QStringLiteral(": status %1").arg(fetched.status));
    co_return fetched.body;
}

// A file of the release statement: its body when it answers 200, else refused.
QCoro::Task<QByteArray> fetchStatementFile(QUrl url)
{
    const Fetched fetched = co_await fetchDocument(url, kSmallDocumentCap);
    const QString name = url.fileName();
    if (fetched.tooLong)
        throw ReleaseRefused(ReleaseRefused::Reason::TooLarge,
                             name + QStringLiteral(" is longer than %1 bytes").arg(kSmallDocumentCap));
    if (!fetched.error.isEmpty())
        throw UpdateCheckError(url.toString() + QStringLiteral(": ") + fetched.error);
    if (fetched.status != 200)
        throw ReleaseRefused(ReleaseRefused::Reason::Missing, name + QStringLiteral(": status %1").arg(fetched.status));
    co_return fetched.body;
}

// "hashes.json" of a release whose statement is signed with `key`, checked against
// the item on offer; refused, with the condition that failed, otherwise.
QCoro::Task<QByteArray> signedHashList(QUrl folder, const ReleaseItem &item, QByteArray key)
{
    using Reason = ReleaseRefused::Reason;
    const QByteArray statementText =
        co_await fetchStatementFile(DownloadWorker::fileUrl(folder, QStringLiteral("release.json")));
    const QByteArray signature =
        co_await fetchStatementFile(DownloadWorker::fileUrl(folder, QStringLiteral("release.json.sig")));
    if (const QString failed = verifySignature(key, statementText, signature); !failed.isEmpty())
        throw ReleaseRefused(Reason::Signature, failed);
    const Parsed<ReleaseStatement> statement =
        parseReleaseStatement(std::string_view(statementText.constData(), std::size_t(statementText.size())));
    if (!statement)
        throw ReleaseRefused(Reason::Malformed, QString::fromStdString(statement.error()));
    const ReleaseStatement &s = statement.value();
    if (s.shortVersion != item.shortVersion)
        throw ReleaseRefused(Reason::OtherVersion,
                             QStringLiteral("release.json is signed for version %1, the update-info document offers %2")
                                 .arg(s.shortVersion)
                                 .arg(item.shortVersion));
    if (s.platform != item.platform)
        throw ReleaseRefused(Reason::OtherPlatform,
                             QStringLiteral("release.json is signed for the platform \"%1\", not \"%2\"")
                                 .arg(QString::fromStdString(s.platform), QString::fromStdString(item.platform)));
    if (s.expires <= QDateTime::currentDateTimeUtc())
        throw ReleaseRefused(Reason::Expired,
                             QStringLiteral("release.json expired at %1").arg(s.expires.toString(Qt::ISODate)));
    const QByteArray hashes =
        co_await fetch(DownloadWorker::fileUrl(folder, QStringLiteral("hashes.json")), kHashListCap, true);
    Blake2b digest;
    digest.add(hashes);
    if (digest.result().toBase64() != QByteArray::fromStdString(s.hashes))
        throw ReleaseRefused(Reason::OtherHashes,
                             QStringLiteral("hashes.json is not the one release.json is signed for"));
    co_return hashes;
}

// The release folder's address. Its files are installed and run, and "hashes.json" is
// all that vouches for them, so both must come over a verified connection: only https.
QUrl releaseFolder(const std::string &text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw UpdateCheckError(
            QStringLiteral("the release folder \"%1\" is not an https address").arg(QString::fromStdString(text)));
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

QCoro::Task<std::optional<UpdateOffer>> checkForUpdate(QUrl address, CheckContext context)
{
    const QByteArray document = co_await fetch(address, kSmallDocumentCap, false);
    const Parsed<UpdateInfo> info =
        parseUpdateInfo(std::string_view(document.constData(), std::size_t(document.size())));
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

    QByteArray hashes;
    if (context.updateKey.isEmpty())
        hashes =
            co_await fetch(DownloadWorker::fileUrl(offer.folder, QStringLiteral("hashes.json")), kHashListCap, true);
    else
        hashes = co_await signedHashList(offer.folder, *item, context.updateKey);
    const Parsed<std::vector<HashEntry>> entries =
        parseHashList(std::string_view(hashes.constData(), std::size_t(hashes.size())));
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
