#include "download_worker.h"

#include "file_ops.h"
#include "update_check.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStorageInfo>

namespace norvik::updater {

namespace {

constexpr qint64 kReadChunk = 256 * 1024;
constexpr int kReportEveryMs = 50;
// Silence on a transfer longer than this fails it (the partial file stays).
constexpr int kStallTimeoutMs = 30000;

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
    QUrl url = releaseFolder;
    url.setPath(releaseFolder.path(QUrl::FullyDecoded) + QLatin1Char('/') + relative, QUrl::DecodedMode);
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
    m_network = new QNetworkAccessManager(this);
    if (!preflight())
        return;
    m_sinceReport.start();
    report(true);
    nextFile();
}

void DownloadWorker::stop()
{
    m_done = true;
    if (m_reply)
        m_reply->abort();
    m_partial.close();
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

void DownloadWorker::nextFile()
{
    while (!m_done) {
        if (++m_index >= m_files.size()) {
            m_done = true;
            report(true);
            Q_EMIT succeeded();
            return;
        }
        const ReleaseFile &file = m_files[m_index];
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

        const QString partialPath = DownloadWorker::partialPath(m_folder, file);
        m_hash = std::make_unique<Blake2b>();
        m_written = 0;
        if (files::present(partialPath)) {
            const std::uint64_t size = std::uint64_t(QFileInfo(partialPath).size());
            if (size <= file.length && hashPrefix(partialPath, size, *m_hash)) {
                m_written = size;
            } else {
                files::removeFile(partialPath);
                m_hash = std::make_unique<Blake2b>();
            }
        }
        m_partial.setFileName(partialPath);
        if (!m_partial.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            fail(Failure::Unwritable, partialPath);
            return;
        }
        if (m_partial.size() != qint64(m_written) && !m_partial.resize(qint64(m_written))) {
            fail(Failure::Unwritable, partialPath);
            return;
        }
        m_received += m_written;
        report(false);
        if (m_written == file.length) {
            completeFile();
            continue;
        }

        QNetworkRequest request(fileUrl(m_releaseFolder, file.relative));
        request.setTransferTimeout(kStallTimeoutMs);
        if (m_written > 0)
            request.setRawHeader("Range", "bytes=" + QByteArray::number(quint64(m_written)) + '-');
        m_headersChecked = false;
        m_reply = m_network->get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &DownloadWorker::onHeaders);
        connect(m_reply, &QNetworkReply::readyRead, this, &DownloadWorker::onData);
        connect(m_reply, &QNetworkReply::finished, this, &DownloadWorker::onFinished);
        return;
    }
}

void DownloadWorker::onHeaders()
{
    if (m_headersChecked || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return; // not an HTTP head yet
    m_headersChecked = true;
    const ReleaseFile &file = m_files[m_index];
    if (status == 206 && rangeStart(m_reply->rawHeader("Content-Range")) == qint64(m_written))
        return; // resumed where the partial file ends
    if (status == 200) {
        // The whole file, from its first byte: what was kept is dropped.
        if (m_written > 0) {
            m_received -= m_written;
            m_written = 0;
            m_hash = std::make_unique<Blake2b>();
            if (!m_partial.resize(0)) {
                fail(Failure::Unwritable, m_partial.fileName());
                return;
            }
        }
        return;
    }
    if (status == 416 || status == 206) {
        // The served file does not go on where the partial one ends: start it over next
        // time.
        m_partial.close();
        files::removeFile(m_partial.fileName());
    }
    fail(Failure::Network, QStringLiteral("%1: status %2").arg(file.hashPath).arg(status));
}

void DownloadWorker::onData()
{
    if (!m_reply || m_done)
        return;
    onHeaders();
    if (!m_headersChecked || m_done)
        return;
    const ReleaseFile &file = m_files[m_index];
    for (;;) {
        const QByteArray data = m_reply->read(kReadChunk);
        if (data.isEmpty())
            break;
        if (m_written + std::uint64_t(data.size()) > file.length) {
            m_partial.close();
            files::removeFile(m_partial.fileName());
            fail(Failure::Verification, file.hashPath + QStringLiteral(": longer than its listed length"));
            return;
        }
        if (m_partial.write(data) != data.size()) {
            fail(Failure::Unwritable, m_partial.fileName() + QStringLiteral(": ") + m_partial.errorString());
            return;
        }
        m_hash->add(data);
        m_written += std::uint64_t(data.size());
        m_received += std::uint64_t(data.size());
    }
    report(false);
}

void DownloadWorker::onFinished()
{
    if (!m_reply)
        return;
    onData();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (m_done)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        // The partial file stays: the next attempt resumes from its end.
        m_partial.close();
        fail(Failure::Network, m_files[m_index].hashPath + QStringLiteral(": ") + reply->errorString());
        return;
    }
    completeFile();
    if (!m_done)
        nextFile();
}

// The current file is in its partial: moved into the update folder when it is exactly
// what "hashes.json" lists, deleted otherwise.
void DownloadWorker::completeFile()
{
    const ReleaseFile &file = m_files[m_index];
    m_partial.close();
    const QString partial = m_partial.fileName();
    const QByteArray digest = m_hash->result().toBase64();
    if (m_written != file.length || digest != file.calculatedHash) {
        files::removeFile(partial);
        fail(Failure::Verification,
             QStringLiteral("%1: %2 bytes, digest %3; listed %4 bytes, digest %5")
                 .arg(file.hashPath)
                 .arg(m_written)
                 .arg(QString::fromLatin1(digest))
                 .arg(file.length)
                 .arg(QString::fromLatin1(file.calculatedHash)));
        return;
    }
    const QString staged = m_folder.stagedPath(file.relative);
    if (!files::makeParentFolders(staged) || !m_folder.staysInside(staged) || !files::renameReplacing(partial, staged)) {
        fail(Failure::Unwritable, staged);
        return;
    }
}

void DownloadWorker::fail(Failure failure, const QString &detail)
{
    if (m_done)
        return;
    m_done = true;
    if (m_reply)
        m_reply->abort();
    m_partial.close();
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
