#pragma once
// The GUI thread's handle on a download: runs a DownloadWorker on a thread of its own
// and relays what it reports. Stopping (or destroying the handle) stops the transfer
// and keeps what was fetched for the next attempt.

#include <updater/download_worker.h>

#include <QObject>

class QThread;

namespace norvik::updater {

class UpdateDownload : public QObject
{
    Q_OBJECT
public:
    explicit UpdateDownload(QObject *parent = nullptr);
    ~UpdateDownload() override;

    void start(const AppFolder &folder, const QUrl &releaseFolder, const QList<ReleaseFile> &files);
    void stop();
    // For the downloads started after it.
    void setStallTimeout(std::chrono::seconds timeout) { m_stallTimeout = timeout; }
    [[nodiscard]] bool isRunning() const { return m_thread != nullptr; }

Q_SIGNALS:
    void progressed(quint64 received, quint64 total);
    void succeeded();
    void failed(norvik::updater::DownloadWorker::Failure failure, const QString &detail);

private:
    void endThread();

    QThread *m_thread = nullptr;
    DownloadWorker *m_worker = nullptr;
    std::chrono::seconds m_stallTimeout = DownloadWorker::kStallTimeout;
};

} // namespace norvik::updater
