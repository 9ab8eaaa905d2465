/*
 * Checks how a worker thread gets a call run on the GUI thread and waits for it. The test thread
 * plays the GUI thread: worker calls are queued to it and run only while it processes events,
 * which PumpUntil does until the worker's future is ready. Leaving the events unprocessed keeps a
 * call queued, and the interrupt test uses that to end a wait before its call has started.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/qt/QtUiInvoker.h"

using km::platform::QtUiInvoker;

namespace {

// Runs the event loop until the future is ready or the time is up.
template <typename T> bool PumpUntil(std::future<T>& f, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    // The wait of 1 ms keeps the loop from spinning, and each round then runs what the worker has
    // queued. Blocking on the future instead would leave the queued call with no thread to run it,
    // and the worker would never finish.
    while (f.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        QCoreApplication::processEvents();
        if (t.elapsed() > ms) {
            return false;
        }
    }
    return true;
}

TEST(QtUiInvoker, RunsOnTheGuiThreadAndWaitsForTheCall) {
    QtUiInvoker ui;
    const auto gui = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> finished = false;
    auto worker = std::async(std::launch::async, [&] {
        const bool ok = ui.InvokeAndWait([&] {
            ranOn = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
        return ok && finished.load(); // the call had ended when the wait returned
    });
    ASSERT_TRUE(PumpUntil(worker));
    EXPECT_TRUE(worker.get());
    // Reading ranOn without a lock is fine here, since worker.get() has already returned.
    EXPECT_EQ(ranOn, gui);
}

TEST(QtUiInvoker, OnTheGuiThreadItselfRunsDirectly) {
    QtUiInvoker ui;
    int n = 0;
    // No events are processed in this test, so a call that was queued instead of run directly
    // would never be reached.
    EXPECT_TRUE(ui.InvokeAndWait([&] { ++n; }));
    EXPECT_EQ(n, 1);
}

TEST(QtUiInvoker, InterruptEndsTheWaitAndTheQueuedCallNeverRuns) {
    QtUiInvoker ui;
    std::atomic<bool> ran = false;
    std::promise<void> queued;
    auto worker = std::async(std::launch::async, [&] {
        queued.set_value();
        return ui.InvokeAndWait([&] { ran = true; });
    });
    queued.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the GUI thread is deaf meanwhile
    ui.Interrupt();
    // Waits without processing events, so the queued call cannot run and only Interrupt can have
    // released the worker.
    ASSERT_EQ(worker.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_FALSE(worker.get());
    // Gives the event still in the queue its chance to run; the interrupted call must be skipped
    // even now, because the waiter has already left.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(ui.InvokeAndWait([&] { ran = true; })); // for good
    EXPECT_FALSE(ran);
}

TEST(QtUiInvoker, ExceptionOfTheCallReachesTheWaiter) {
    QtUiInvoker ui;
    auto worker = std::async(std::launch::async, [&] {
        try {
            ui.InvokeAndWait([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("none");
    });
    ASSERT_TRUE(PumpUntil(worker));
    EXPECT_EQ(worker.get(), "boom");
}

} // namespace
