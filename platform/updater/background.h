#pragma once
// Runs a function on the global thread pool and hands its result to a future that a
// coroutine on the GUI thread can co_await: reading and hashing files stay off the GUI
// thread.

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace norvik::updater {

template <class T, class F>
[[nodiscard]] QFuture<T> inBackground(F work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace norvik::updater
