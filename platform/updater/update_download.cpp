#include <updater/update_download.h>

#include <QThread>

namespace norvik::updater {

UpdateDownload::UpdateDownload(QObject *parent) : QObject(parent) {}

UpdateDownload::~UpdateDownload()
{
    stop();
}

void UpdateDownload::start(const AppFolder &folder, const QUrl &releaseFolder, const QList<ReleaseFile> &files)
{
    stop();
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("update download"));
    m_worker = new DownloadWorker(folder, releaseFolder, files);
    m_worker->setStallTimeout(m_stallTimeout);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &DownloadWorker::run);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &DownloadWorker::progressed, this, &UpdateDownload::progressed);
    connect(m_worker, &DownloadWorker::succeeded, this, [this] {
        endThread();
        Q_EMIT succeeded();
    });
    connect(m_worker, &DownloadWorker::failed, this, [this](DownloadWorker::Failure failure, const QString &detail) {
        endThread();
        Q_EMIT failed(failure, detail);
    });
    m_thread->start();
}

void UpdateDownload::stop()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(m_worker, &DownloadWorker::stop, Qt::BlockingQueuedConnection);
    endThread();
}

void UpdateDownload::endThread()
{
    if (!m_thread)
        return;
    // The worker reports nothing more once it has ended; what is still queued from it
    // is dropped with the connections.
    disconnect(m_worker, nullptr, this, nullptr);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr; // deleted on its thread as the thread finished
}

} // namespace norvik::updater
