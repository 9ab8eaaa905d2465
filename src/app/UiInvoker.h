#pragma once

#include <atomic>
#include <functional>

namespace km {

// Hands work from a worker thread to the UI thread and waits for it (the tracer's events).
class UiInvoker {
public:
    virtual ~UiInvoker() = default;

    // Runs fn on the UI thread and returns true once fn has returned. Called on the UI thread itself,
    // runs fn directly. Returns false without fn having run, and without it ever running later, when
    // Interrupt() came first.
    virtual bool InvokeAndWait(std::function<void()> fn) = 0;

    // Shutdown: a waiting InvokeAndWait returns false at once (unless fn is already running, which is
    // then awaited), and every later call returns false. Callable from any thread; cannot be undone.
    virtual void Interrupt() = 0;

    // Runs fn on the UI thread once this call has returned, callable from any thread; posts run in order,
    // and none after Interrupt(). Without an event loop (DirectUiInvoker) fn runs at once.
    virtual void Post(std::function<void()> fn) = 0;
};

// Runs every call on the calling thread; for tests and for programs without a UI thread.
class DirectUiInvoker : public UiInvoker {
public:
    bool InvokeAndWait(std::function<void()> fn) override {
        if (interrupted_) {
            return false;
        }
        fn();
        return true;
    }
    void Interrupt() override { interrupted_ = true; }
    void Post(std::function<void()> fn) override {
        if (!interrupted_) {
            fn();
        }
    }

private:
    std::atomic<bool> interrupted_ = false;
};

} // namespace km
