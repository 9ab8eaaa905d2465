#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <QTemporaryDir>

#include "app/ConnTrace.h"
#include "platform/sim/SimModemNetwork.h"

// Counts the allocations of the current thread while counting is on.
namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
} // namespace

void* operator new(std::size_t n) {
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(SimPoll, AnIdlePollAllocatesNothing) {
    QTemporaryDir dir;
    km::platform::sim::SimModemNetwork net(dir.path().toStdString() + "/");
    // An old file: no reason to read it again.
    std::filesystem::last_write_time(net.FilePath(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    km::DirectUiInvoker ui;
    km::TRasConnTrace trace(net, ui, {.intervalMs = 50, .startThread = false, .onThreadStart = {}});
    trace.Poll(); // picks up the changed time stamp
    counting = true;
    for (int i = 0; i < 200; ++i) {
        trace.Poll();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
}

} // namespace
