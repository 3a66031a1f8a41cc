#pragma once

#include <QCoro/QCoroTask>

#include <utility>

namespace norvik {

// Lets a started task run on by itself: nobody awaits it, and QCoro frees its frame when
// it ends, as it does for every task whose handle is dropped first. What it throws is
// lost with the frame, so a task handed here catches and reports its own failures.
template<typename T>
void startDetached(QCoro::Task<T> &&task)
{
    [[maybe_unused]] const QCoro::Task<T> dropped = std::move(task);
}

} // namespace norvik
