#pragma once
// The request engine (a configured, reusable server request with callback lists) and the
// process-wide request queue.

#include <core/request/norvik_errors.h>
#include <core/request/server_exchange.h>
#include <json/json.h>
#include <migration/norvik_form_data.h>
#include <migration/shared_http_client.h>

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <qqmlintegration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace norvik::request_manager {

// The response holds the decoded reply body of any JSON shape: owners read the shape they
// expect in their onResponse callbacks, and a callback that finds another fails the run
// with fail().
struct NorvikRequestResponse
{
    // Null for an engine with a body reader, which keeps what it read itself.
    std::optional<Json> result;
    // Set by fail(): why the reply could not be used.
    std::optional<QString> failure;

    // Fails the run with this description: it is not retried, the later onResponse
    // callbacks are not run, the onError callbacks are. A callback fails a run this way,
    // never by throwing (see docs/errors.md).
    void fail(QString why) { failure = std::move(why); }
};

class NorvikRequestEngine : public QObject
{
    Q_OBJECT
    // Pages read `busy` through the services' engine properties.
    QML_ANONYMOUS
    // Set by the owner's callbacks, read by pages; the engine never sets it.
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
public:
    using EngineCallback = std::function<void(NorvikRequestEngine &)>;
    using ResponseCallback = std::function<void(NorvikRequestEngine &, NorvikRequestResponse &)>;
    using ErrorCallback = std::function<void(NorvikRequestEngine &, const NorvikErrors &)>;

    NorvikRequestEngine(QString path, NorvikRequestBody data, QObject *parent = nullptr);

    QString path;
    NorvikRequestBody data;
    // When set, a success's body is handed to it instead of being decoded into the
    // record's `result`: it checks and reads the body in one pass, keeping what its owner
    // needs, so that a large list is never held as a tree of JSON values. A body it
    // refuses counts as a reply that is not JSON (retried like one).
    server::BodyReader readBody;
    int retryCount = 2;
    std::chrono::milliseconds retryDelay{300};
    // Handed to every attempt; cancelling it ends the attempt in progress. A cancelled
    // token stays cancelled: give the engine a new one to run it again.
    std::shared_ptr<CancelToken> cancelToken = std::make_shared<CancelToken>();

    // Run in list order; each list is run over a copy taken when its turn comes, so a
    // callback may add to or remove from any list: the change counts from the next turn.
    QList<EngineCallback> onStart;
    QList<ResponseCallback> onProgress;
    QList<ResponseCallback> onResponse;
    QList<EngineCallback> onEnd;
    QList<ErrorCallback> onError;

    [[nodiscard]] bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // One run, at once and outside the queue; completes when the run has ended. A failure
    // thrown by an onError callback ends the run there (onEnd not run) and leaves start().
    QCoro::Task<> start();
    // Hands one run of this engine to the process-wide queue and returns at once.
    void startWithQueue(int priority = 0, std::optional<QString> tag = std::nullopt);

Q_SIGNALS:
    void busyChanged();

private:
    bool m_busy = false;
};

struct NorvikQueuedTask
{
    std::function<QCoro::Task<>()> action;
    std::optional<QString> tag;
    int priority = 0;
};

// Runs at most maxConcurrent actions at once, the waiting one of highest priority first
// (equal priorities in the order enqueued). A task's tag is entered in activeTags when
// it starts and removed when it ends; a task taken while a task of its tag runs is
// dropped, so repeated refreshes of one list coalesce into the one already running.
class NorvikRequestQueue : public QObject
{
    Q_OBJECT
public:
    static NorvikRequestQueue &instance();
    explicit NorvikRequestQueue(QObject *parent = nullptr) : QObject(parent) {}

    void enqueue(std::function<QCoro::Task<>()> action, int priority = 0, std::optional<QString> tag = std::nullopt);
    void _tryExecuteNext();

    QList<NorvikQueuedTask> tasks;
    QSet<QString> activeTags;
    int maxConcurrent = 5;
    int runningCount = 0;

Q_SIGNALS:
    // A task taken and dropped because a task of its tag was running.
    void taskDropped(const QString &tag);

private:
    QCoro::Task<> run(NorvikQueuedTask task);
};

} // namespace norvik::request_manager
