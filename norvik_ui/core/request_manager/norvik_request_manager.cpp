#include <core/request_manager/norvik_request_manager.h>

#include <core/coro/start_detached.h>
#include <core/request/server_exchange.h>

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>

namespace norvik::request_manager {

namespace {

template<typename List, typename... Args>
void runAll(const List &list, Args &&...args)
{
    const List snapshot = list;
    for (const auto &callback : snapshot) {
        if (callback)
            callback(args...);
    }
}

QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an unknown failure");
    }
}

// Waits for a transfer's end and hands over its outcome. The transfer deletes itself right
// after finished(), and deleting an object drops the calls queued for it: a wait loop that
// runs pending deletions first (QTest::qWait does) would lose a resumption queued on the
// transfer, and the request would stay busy for ever. So the outcome is copied during the
// signal and the resumption is queued on the application object, which outlives requests.
// Still queued, not resumed in the signal: the rest of the run must not execute inside the
// network reply's own handler.
class TransferEnd
{
public:
    explicit TransferEnd(HttpTransfer *transfer) : m_transfer(transfer) {}

    [[nodiscard]] bool await_ready()
    {
        if (!m_transfer->isFinished())
            return false;
        m_outcome = m_transfer->outcome();
        return true;
    }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        m_connection = QObject::connect(m_transfer, &HttpTransfer::finished, [this, waiter] {
            QObject::disconnect(m_connection);
            m_outcome = m_transfer->outcome();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        });
    }
    [[nodiscard]] HttpOutcome await_resume() { return std::move(m_outcome); }

private:
    HttpTransfer *m_transfer;
    QMetaObject::Connection m_connection;
    HttpOutcome m_outcome;
};

} // namespace

NorvikRequestEngine::NorvikRequestEngine(QString path, NorvikRequestBody data, QObject *parent)
    : QObject(parent), path(std::move(path)), data(std::move(data))
{
}

void NorvikRequestEngine::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QCoro::Task<> NorvikRequestEngine::start()
{
    QPointer<NorvikRequestEngine> self(this);
    runAll(onStart, *this);
    auto record = std::make_shared<NorvikRequestResponse>();

    std::optional<server::Verdict> failure;
    for (int attempt = 0;; ++attempt) {
        const std::shared_ptr<CancelToken> token = cancelToken;
        const server::StartedPost started = server::post(path, data, token.get());
        if (!started.transfer) {
            failure = server::otherFailure(started.error);
            break;
        }
        auto progressFailure = std::make_shared<std::exception_ptr>();
        auto onPiece = [this, self, record, progressFailure](qint64, qint64) {
            if (!self || *progressFailure)
                return;
            try {
                runAll(onProgress, *this, *record);
            } catch (...) {
                *progressFailure = std::current_exception();
            }
        };
        QObject::connect(started.transfer, &HttpTransfer::uploadProgress, started.transfer, onPiece);
        QObject::connect(started.transfer, &HttpTransfer::downloadProgress, started.transfer, onPiece);
        const HttpOutcome outcome = co_await TransferEnd(started.transfer);
        if (!self)
            co_return; // the owner is gone: nobody is left to tell
        if (*progressFailure) {
            failure = server::otherFailure(describe(*progressFailure));
            break;
        }

        server::Verdict verdict = server::judge(outcome, readBody);
        if (verdict.kind == server::Verdict::Kind::Success) {
            // The envelope is the owner's business here: any JSON reply is a response.
            if (!readBody)
                record->result = std::move(verdict.body);
            // Not a failure of the HTTP client when a callback refuses the reply: not retried.
            try {
                const QList<ResponseCallback> snapshot = onResponse;
                for (const ResponseCallback &callback : snapshot) {
                    if (callback)
                        callback(*this, *record);
                    if (record->failure)
                        break;
                }
                failure.reset();
                if (record->failure)
                    failure = server::otherFailure(*record->failure);
            } catch (...) {
                // A callback's fault must not leave the run through the event loop.
                failure = server::otherFailure(describe(std::current_exception()));
            }
            break;
        }
        if (verdict.kind == server::Verdict::Kind::ClientFailure && !verdict.cancelled && attempt < retryCount) {
            // A precise timer: a coarse one may fire up to 5 % early, and the wait is a
            // promise to the server.
            QTimer wait;
            wait.setTimerType(Qt::PreciseTimer);
            wait.setSingleShot(true);
            wait.start(retryDelay);
            // Awaited as a timer, not through its timeout signal: that signal is private,
            // and awaiting it would bind its tag argument to a null reference.
            co_await wait;
            if (!self)
                co_return;
            continue;
        }
        failure = std::move(verdict);
        break;
    }

    if (failure)
        runAll(onError, *this, failure->errors); // may throw: onEnd then does not run
    runAll(onEnd, *this);
}

void NorvikRequestEngine::startWithQueue(int priority, std::optional<QString> tag)
{
    QPointer<NorvikRequestEngine> self(this);
    NorvikRequestQueue::instance().enqueue(
        [self]() -> QCoro::Task<> {
            if (self)
                co_await self->start();
        },
        priority, std::move(tag));
}

NorvikRequestQueue &NorvikRequestQueue::instance()
{
    static auto *queue = new NorvikRequestQueue; // process-wide, never released
    return *queue;
}

void NorvikRequestQueue::enqueue(std::function<QCoro::Task<>()> action, int priority, std::optional<QString> tag)
{
    tasks.append(NorvikQueuedTask{std::move(action), std::move(tag), priority});
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const NorvikQueuedTask &a, const NorvikQueuedTask &b) { return a.priority > b.priority; });
    _tryExecuteNext();
}

void NorvikRequestQueue::_tryExecuteNext()
{
    while (!tasks.isEmpty() && runningCount < maxConcurrent) {
        NorvikQueuedTask task = tasks.takeFirst();
        if (task.tag && activeTags.contains(*task.tag)) {
            Q_EMIT taskDropped(*task.tag);
            continue;
        }
        ++runningCount;
        if (task.tag)
            activeTags.insert(*task.tag);
        // Never within this call: the action begins on a later turn of the event loop.
        QTimer::singleShot(0, this, [this, task = std::move(task)]() mutable {
            // Runs on by itself; run() frees the place when the action ends.
            startDetached(run(std::move(task)));
        });
    }
}

QCoro::Task<> NorvikRequestQueue::run(NorvikQueuedTask task)
{
    try {
        co_await task.action();
    } catch (const std::exception &e) {
        qCCritical(lcNorvikHttp) << "unhandled error of a queued request:" << e.what();
    } catch (...) {
        qCCritical(lcNorvikHttp) << "unhandled error of a queued request";
    }
    // Whatever became of the action, its place is free again.
    --runningCount;
    if (task.tag)
        activeTags.remove(*task.tag);
    _tryExecuteNext();
}

} // namespace norvik::request_manager
