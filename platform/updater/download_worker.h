#pragma once
// Fetches the changed files of a release into the update folder, on a thread of its own
// (UpdateDownload runs it): the network, the writing and the hashing never hold up the
// window.
//
// For each file: a copy already in the update folder with the right length and digest
// is kept and not fetched again; a partial download is resumed with a range request
// from where it stopped; what arrives is written and hashed as it comes, and never
// beyond the listed length. Only a file whose length and BLAKE2b-512 digest match
// "hashes.json" is moved into the update folder; one that does not is deleted and the
// download fails. A network failure keeps the partial file for the next attempt.
// A few files are fetched at once, so that a release of many small files does not wait
// out one round trip per file; the transfers are driven on this thread, and what they
// receive is written and hashed behind it, on the DigestingWriter's thread.

#include <updater/app_folder.h>
#include <updater/blake2b.h>
#include <updater/curl_transfers.h>
#include <updater/digesting_writer.h>
#include <updater/release_file.h>

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace norvik::updater {

class DownloadWorker : public QObject
{
    Q_OBJECT
public:
    enum class Failure { Unwritable, NoSpace, Network, Refused, Verification };
    Q_ENUM(Failure)

    DownloadWorker(AppFolder folder, QUrl releaseFolder, QList<ReleaseFile> files);
    // A transfer slower than CurlTransfers::kLowSpeedLimit for this long fails (the
    // partial file stays).
    static constexpr std::chrono::seconds kStallTimeout = CurlTransfers::kLowSpeedTime;
    ~DownloadWorker() override;

    // The address of a file of the release folder (its "hashes.json" and statement
    // too): the folder as served, "/" and the relative path ("/"-separated), escaped.
    [[nodiscard]] static QUrl fileUrl(const QUrl &releaseFolder, const QString &relative);
    // Where a file's partial download is kept between attempts.
    [[nodiscard]] static QString partialPath(const AppFolder &folder, const ReleaseFile &file);

    // Before run().
    void setStallTimeout(std::chrono::seconds timeout) { m_stallTimeout = timeout; }

public Q_SLOTS:
    void run();
    void stop();

Q_SIGNALS:
    void progressed(quint64 received, quint64 total);
    void succeeded();
    // `detail` is for the developer log: the file and what went wrong.
    void failed(norvik::updater::DownloadWorker::Failure failure, const QString &detail);

private:
    // One file on its way: its partial download, written and hashed as it comes.
    struct Transfer
    {
        qsizetype index = -1;
        quint64 transfer = 0; // while the file is being fetched
        QFile partial;
        std::unique_ptr<Blake2b> hash;
        std::unique_ptr<DigestingWriter::Stream> stream; // into `partial` and `hash`
        std::uint64_t written = 0; // bytes of the file received, in its partial or on their way there
        bool fetched = false;      // every byte received, not all of them written yet
    };

    [[nodiscard]] bool preflight();
    void startMore();
    [[nodiscard]] bool onHead(Transfer *t, const CurlTransfers::Head &head);
    [[nodiscard]] bool onData(Transfer *t, const char *data, std::size_t size);
    void onEnded(Transfer *t, const QString &error);
    void onWritten(Transfer *t);
    void failUnwritten(Transfer *t);
    [[nodiscard]] qsizetype fetching() const;
    void completeFile(Transfer *t);
    void drop(Transfer *t);
    void fail(Failure failure, const QString &detail);
    void report(bool force);

    AppFolder m_folder;
    QUrl m_releaseFolder;
    QList<ReleaseFile> m_files;
    qsizetype m_index = -1; // the last file taken up

    CurlTransfers *m_network = nullptr; // made on this worker's thread, in run()
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    // Declared after the transfers: it ends, writing what it holds of them, first.
    std::unique_ptr<DigestingWriter> m_writer;
    std::uint64_t m_received = 0; // bytes of all files in hand
    std::uint64_t m_total = 0;
    bool m_done = false;
    QElapsedTimer m_sinceReport;
    std::chrono::seconds m_stallTimeout = kStallTimeout;
};

} // namespace norvik::updater
