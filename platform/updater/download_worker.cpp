#include <updater/download_worker.h>

#include <updater/file_ops.h>
#include <updater/update_check.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>

namespace norvik::updater {

namespace {

constexpr qint64 kReadChunk = 256 * 1024; // reading a partial file back
constexpr int kReportEveryMs = 50;
// Files on their way at once: enough to hide the round trip of each small file (three
// left the server waiting between files of a few hundred kilobytes), few enough that
// the connections do not fight over a slow link.
constexpr qsizetype kParallel = 4;

// The first byte a 206 answer carries, from "bytes START-END/TOTAL"; -1 when unreadable.
qint64 rangeStart(const QByteArray &contentRange)
{
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    const auto match = pattern.match(QString::fromLatin1(contentRange.trimmed()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Feeds the first `size` bytes of a file to the hash; false when they cannot be read.
bool hashPrefix(const QString &path, std::uint64_t size, Blake2b &hash)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QByteArray buffer(kReadChunk, Qt::Uninitialized);
    std::uint64_t left = size;
    while (left > 0) {
        const qint64 n = file.read(buffer.data(), qint64(std::min<std::uint64_t>(left, kReadChunk)));
        if (n <= 0)
            return false;
        hash.add(buffer.constData(), std::size_t(n));
        left -= std::uint64_t(n);
    }
    return true;
}

} // namespace

DownloadWorker::DownloadWorker(AppFolder folder, QUrl releaseFolder, QList<ReleaseFile> files)
    : m_folder(std::move(folder)), m_releaseFolder(std::move(releaseFolder)), m_files(std::move(files)),
      m_total(totalLength(m_files))
{
}

DownloadWorker::~DownloadWorker() = default;

QUrl DownloadWorker::fileUrl(const QUrl &releaseFolder, const QString &relative)
{
    // The folder's path as the server wrote it, escapes and all (a "%2F" stays inside
    // its segment); each segment of the relative path escaped on its own.
    QString path = releaseFolder.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString &segment : relative.split(QLatin1Char('/')))
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    QUrl url = releaseFolder;
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

QString DownloadWorker::partialPath(const AppFolder &folder, const ReleaseFile &file)
{
    // Named by what the file must become: a partial of other content is never resumed.
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(file.relative.toUtf8());
    key.addData(QByteArrayView("\n"));
    key.addData(file.calculatedHash);
    key.addData(QByteArray::number(quint64(file.length)));
    return folder.partialFolder() + QLatin1Char('/') + QString::fromLatin1(key.result().toHex());
}

void DownloadWorker::run()
{
    if (!preflight())
        return;
    m_sinceReport.start();
    m_writer = std::make_unique<DigestingWriter>();
    m_network = new CurlTransfers(this);
    report(true);
    startMore();
}

void DownloadWorker::stop()
{
    m_done = true;
    for (const auto &t : m_transfers) {
        if (t->transfer && m_network)
            m_network->abort(t->transfer);
        t->transfer = 0;
    }
    // What was received is written first: the next attempt resumes after it.
    for (const auto &t : m_transfers) {
        if (t->stream && m_writer)
            m_writer->flush(*t->stream);
        t->partial.close();
    }
}

// Everything that would make the download fail half-way for a reason known up front:
// a folder this process may not write, too little room on the disk. Fails and returns
// false, or returns true.
bool DownloadWorker::preflight()
{
    if (!m_folder.isValid()) {
        fail(Failure::Unwritable, QStringLiteral("the application's folder does not exist"));
        return false;
    }
    // The install renames files into the folders that hold them, so each of those must
    // be writable too, as must the update folder for the downloads.
    QStringList folders{m_folder.root()};
    for (const ReleaseFile &file : m_files) {
        QString dir = QFileInfo(m_folder.installedPath(file.relative)).path();
        while (!files::present(dir) && dir.size() > m_folder.root().size())
            dir = QFileInfo(dir).path();
        if (!folders.contains(dir))
            folders << dir;
    }
    if (files::present(m_folder.updateFolder()))
        folders << m_folder.updateFolder();
    for (const QString &dir : folders) {
        if (!files::folderWritable(dir)) {
            fail(Failure::Unwritable, dir);
            return false;
        }
    }
    if (!m_folder.staysInside(m_folder.partialFolder()) || !QDir().mkpath(m_folder.partialFolder())) {
        fail(Failure::Unwritable, m_folder.partialFolder());
        return false;
    }

    std::uint64_t needed = 0;
    for (const ReleaseFile &file : m_files) {
        const QFileInfo partial(partialPath(m_folder, file));
        const std::uint64_t have = partial.exists() ? std::uint64_t(partial.size()) : 0;
        needed += file.length > have ? file.length - have : 0;
    }
    const QStorageInfo disk(m_folder.partialFolder());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && std::uint64_t(disk.bytesAvailable()) < needed) {
        fail(Failure::NoSpace, QStringLiteral("%1 bytes needed, %2 free").arg(needed).arg(disk.bytesAvailable()));
        return false;
    }
    return true;
}

// Takes up the next files until kParallel are on their way; succeeds once every file
// is in the update folder.
void DownloadWorker::startMore()
{
    while (!m_done && fetching() < kParallel) {
        if (m_index + 1 >= m_files.size()) {
            if (m_transfers.empty()) {
                m_done = true;
                report(true);
                Q_EMIT succeeded();
            }
            return;
        }
        const qsizetype index = ++m_index;
        const ReleaseFile &file = m_files[index];
        const QString staged = m_folder.stagedPath(file.relative);
        if (!m_folder.staysInside(staged)) {
            fail(Failure::Refused, file.hashPath);
            return;
        }
        // Already downloaded by an earlier attempt: kept when it is still right.
        if (files::present(staged)) {
            const auto digest = hashFile(staged);
            if (digest && digest->length == file.length && digest->base64() == file.calculatedHash) {
                m_received += file.length;
                report(false);
                continue;
            }
            files::removeFile(staged);
        }

        auto owned = std::make_unique<Transfer>();
        Transfer *t = owned.get();
        t->index = index;
        const QString partialPath = DownloadWorker::partialPath(m_folder, file);
        t->hash = std::make_unique<Blake2b>();
        if (files::present(partialPath)) {
            const std::uint64_t size = std::uint64_t(QFileInfo(partialPath).size());
            if (size <= file.length && hashPrefix(partialPath, size, *t->hash)) {
                t->written = size;
            } else {
                files::removeFile(partialPath);
                t->hash = std::make_unique<Blake2b>();
            }
        }
        t->partial.setFileName(partialPath);
        if (!t->partial.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            fail(Failure::Unwritable, partialPath);
            return;
        }
        if (t->partial.size() != qint64(t->written) && !t->partial.resize(qint64(t->written))) {
            fail(Failure::Unwritable, partialPath);
            return;
        }
        t->stream = std::make_unique<DigestingWriter::Stream>(t->partial.handle(), t->hash.get());
        m_received += t->written;
        report(false);
        if (t->written == file.length) {
            completeFile(t);
            continue;
        }

        m_transfers.push_back(std::move(owned));
        CurlTransfers::Request request;
        request.url = fileUrl(m_releaseFolder, file.relative);
        request.offset = t->written;
        request.lowSpeedTime = m_stallTimeout;
        t->transfer =
            m_network->start(request, {[this, t](const CurlTransfers::Head &head) { return onHead(t, head); },
                                       [this, t](const char *data, std::size_t size) { return onData(t, data, size); },
                                       [this, t](const QString &error) { onEnded(t, error); }});
    }
}

// False when the answer is not the file from where its partial ends.
bool DownloadWorker::onHead(Transfer *t, const CurlTransfers::Head &head)
{
    if (m_done)
        return false;
    const ReleaseFile &file = m_files[t->index];
    if (head.status == 206 && rangeStart(head.contentRange) == qint64(t->written))
        return true; // resumed where the partial file ends
    if (head.status == 200) {
        // The whole file, from its first byte: what was kept is dropped.
        if (t->written > 0) {
            m_received -= t->written;
            t->written = 0;
            m_writer->flush(*t->stream);
            t->hash = std::make_unique<Blake2b>();
            t->stream->setHash(t->hash.get());
            if (!t->partial.resize(0)) {
                fail(Failure::Unwritable, t->partial.fileName());
                return false;
            }
        }
        return true;
    }
    if (head.status == 416 || head.status == 206) {
        // The served file does not go on where the partial one ends: start it over next
        // time.
        m_writer->flush(*t->stream);
        t->partial.close();
        files::removeFile(t->partial.fileName());
    }
    fail(Failure::Network, QStringLiteral("%1: status %2").arg(file.hashPath).arg(head.status));
    return false;
}

bool DownloadWorker::onData(Transfer *t, const char *data, std::size_t size)
{
    if (m_done)
        return false;
    const ReleaseFile &file = m_files[t->index];
    if (t->written + std::uint64_t(size) > file.length) {
        m_writer->flush(*t->stream);
        t->partial.close();
        files::removeFile(t->partial.fileName());
        fail(Failure::Verification, file.hashPath + QStringLiteral(": longer than its listed length"));
        return false;
    }
    if (!m_writer->append(*t->stream, data, size)) {
        failUnwritten(t);
        return false;
    }
    t->written += std::uint64_t(size);
    m_received += std::uint64_t(size);
    report(false);
    return true;
}

void DownloadWorker::onEnded(Transfer *t, const QString &error)
{
    t->transfer = 0;
    if (m_done)
        return;
    if (!error.isEmpty()) {
        // The partial file stays (written up to what was received): the next attempt
        // resumes from its end.
        fail(Failure::Network, m_files[t->index].hashPath + QStringLiteral(": ") + error);
        return;
    }
    // Judged once the writer has written and hashed its last byte; the next file's
    // transfer starts now.
    t->fetched = true;
    m_writer->finish(*t->stream, [this, t] {
        QMetaObject::invokeMethod(
            this, [this, t] { onWritten(t); }, Qt::QueuedConnection);
    });
    startMore();
}

void DownloadWorker::onWritten(Transfer *t)
{
    if (m_done)
        return;
    if (m_writer->error(*t->stream) != 0) {
        failUnwritten(t);
        return;
    }
    completeFile(t);
    drop(t);
    startMore();
}

// Transfers whose bytes are still coming.
qsizetype DownloadWorker::fetching() const
{
    return std::count_if(m_transfers.cbegin(), m_transfers.cend(),
                         [](const std::unique_ptr<Transfer> &t) { return !t->fetched; });
}

void DownloadWorker::failUnwritten(Transfer *t)
{
    fail(Failure::Unwritable, t->partial.fileName() + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(std::strerror(m_writer->error(*t->stream))));
}

// The file is in its partial: moved into the update folder when it is exactly what
// "hashes.json" lists, deleted otherwise.
void DownloadWorker::completeFile(Transfer *t)
{
    const ReleaseFile &file = m_files[t->index];
    t->partial.close();
    const QString partial = t->partial.fileName();
    const QByteArray digest = t->hash->result().toBase64();
    if (t->written != file.length || digest != file.calculatedHash) {
        files::removeFile(partial);
        fail(Failure::Verification, QStringLiteral("%1: %2 bytes, digest %3; listed %4 bytes, digest %5")
                                        .arg(file.hashPath)
                                        .arg(t->written)
                                        .arg(QString::fromLatin1(digest))
                                        .arg(file.length)
                                        .arg(QString::fromLatin1(file.calculatedHash)));
        return;
    }
    const QString staged = m_folder.stagedPath(file.relative);
    if (!files::makeParentFolders(staged) || !m_folder.staysInside(staged)
        || !files::renameReplacing(partial, staged)) {
        fail(Failure::Unwritable, staged);
        return;
    }
}

// Forgets a transfer that has ended; a no-op for one never put on its way.
void DownloadWorker::drop(Transfer *t)
{
    std::erase_if(m_transfers, [t](const std::unique_ptr<Transfer> &owned) { return owned.get() == t; });
}

void DownloadWorker::fail(Failure failure, const QString &detail)
{
    if (m_done)
        return;
    stop();
    Q_EMIT failed(failure, detail);
}

void DownloadWorker::report(bool force)
{
    if (!force && m_sinceReport.isValid() && m_sinceReport.elapsed() < kReportEveryMs)
        return;
    m_sinceReport.restart();
    Q_EMIT progressed(m_received, m_total);
}

} // namespace norvik::updater
