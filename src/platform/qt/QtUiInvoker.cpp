#include "platform/qt/QtUiInvoker.h"

#include <condition_variable>
#include <exception>
#include <mutex>

#include <QMetaObject>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

namespace km::platform {

namespace {

enum class CallState { Queued, Running, Done, Cancelled };

struct Call {
    std::function<void()> fn;
    CallState state = CallState::Queued;
    std::exception_ptr error;
};

} // namespace

// Held by shared_ptr and copied into each queued call, so the mutex outlives the invoker while a
// waiter or event still uses it.
struct QtUiInvoker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool interrupted = false;
};

QtUiInvoker::QtUiInvoker() : shared_(std::make_shared<Shared>()), context_(std::make_unique<QObject>()) {}

QtUiInvoker::~QtUiInvoker() {
    Interrupt();
}

bool QtUiInvoker::InvokeAndWait(std::function<void()> fn) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->interrupted) {
            return false;
        }
    }
    // On the owning thread a queued event could not run while this function blocked, so the call
    // is made directly and its exceptions pass straight through.
    if (QThread::currentThread() == context_->thread()) {
        fn();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    auto shared = shared_;
    QMetaObject::invokeMethod(
        context_.get(),
        [shared, call] {
            {
                const std::lock_guard lock(shared->mutex);
                if (call->state == CallState::Cancelled) {
                    return;
                }
                call->state = CallState::Running;
            }
            try {
                call->fn();
            } catch (...) {
                call->error = std::current_exception();
            }
            {
                // The error is stored before Done is set under the lock, so a waiter that sees
                // Done can read it.
                const std::lock_guard lock(shared->mutex);
                call->state = CallState::Done;
            }
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] {
        // A call already running is waited for even after an interrupt, since it may use the
        // caller's locals.
        return call->state == CallState::Done || (shared->interrupted && call->state == CallState::Queued);
    });
    if (call->state != CallState::Done) {
        // Marked while the lock is still held, so an event delivered later returns without
        // touching fn.
        call->state = CallState::Cancelled;
        return false;
    }
    if (call->error) {
        std::rethrow_exception(call->error);
    }
    return true;
}

void QtUiInvoker::Interrupt() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->interrupted = true;
    }
    shared_->changed.notify_all();
}

void QtUiInvoker::Post(std::function<void()> fn) {
    auto shared = shared_;
    // Queued to the context object: a post still queued when the invoker goes never runs.
    QMetaObject::invokeMethod(
        context_.get(),
        [shared, fn = std::move(fn)] {
            {
                const std::lock_guard lock(shared->mutex);
                if (shared->interrupted) {
                    return;
                }
            }
            fn();
        },
        Qt::QueuedConnection);
}

void RaiseThreadPriority() {
    // Lowering the nice value needs a privilege most users lack; then the thread stays as it is.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -5);
}

} // namespace km::platform
