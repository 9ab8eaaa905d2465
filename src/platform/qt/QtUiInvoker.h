#pragma once

#include <memory>

#include <QObject>

#include "app/UiInvoker.h"

namespace km::platform {

// Hands calls to the thread that created the invoker (the GUI thread) as queued events and waits for
// them. A wait ends early at Interrupt(), and a call still queued then never runs: shutting down never
// hangs on an event loop that has stopped. An exception thrown by the call is rethrown to the waiter.
class QtUiInvoker : public km::UiInvoker {
public:
    QtUiInvoker();
    ~QtUiInvoker() override;

    bool InvokeAndWait(std::function<void()> fn) override;
    void Interrupt() override;
    void Post(std::function<void()> fn) override;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QObject> context_; // lives on the GUI thread; queued calls die with it
};

// Raises the calling thread's scheduling priority a little where the system allows it (silently
// nothing otherwise). For the tracer's polling thread.
void RaiseThreadPriority();

} // namespace km::platform
