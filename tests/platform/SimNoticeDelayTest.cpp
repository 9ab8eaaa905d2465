#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "app/ConnTrace.h"
#include "platform/sim/SimModemNetwork.h"
#include "support/ModemTool.h"

using namespace km;
using namespace km::platform::sim;

namespace {

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The first moment in [from, to] at which holds(view) is true; -1 when there is none.
std::int64_t FirstMoment(const SimConn& c, std::int64_t from, std::int64_t to,
                         const std::function<bool(const SimConnView&)>& holds) {
    for (std::int64_t t = from; t <= to; ++t) {
        if (holds(ViewAt(c, t))) {
            return t;
        }
    }
    return -1;
}

struct Seen {
    std::string what; // "avail", "state" or "lost"
    std::uint32_t state = 0;
    std::int64_t atMs = 0;
};

// Another process dials and hangs up; the tracer of this process, waiting for the network's notices,
// must tell of every state well before the strip could look stale.
TEST(SimNoticeDelay, EveryChangeOfAnotherProcessReachesTheTracerWithin100ms) {
    QTemporaryDir dir;
    const auto tool = [&](const QStringList& args) { return km::test::RunModemTool(dir.path(), args).code; };
    ASSERT_EQ(tool({"add-entry", "Hurtig", "--isdn"}), 0);

    SimModemNetwork net(dir.path().toStdString() + "/data/");
    DirectUiInvoker ui;
    std::mutex m;
    std::condition_variable cv;
    std::vector<Seen> seen;
    const auto note = [&](const std::string& what, std::uint32_t state) {
        const std::lock_guard lock(m);
        seen.push_back({what, state, WallMs()});
        cv.notify_all();
    };
    const auto waitFor = [&](const std::function<bool()>& done) {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(20), done);
    };
    TRasConnTrace trace(net, ui);
    trace.OnConnectionAvail = [&](TRasConnTrace&, RasHandle) { note("avail", 0); };
    trace.OnStateChange = [&](TRasConnTrace&, RasHandle, int, int n) {
        note("state", static_cast<std::uint32_t>(n));
    };
    trace.OnConnectionLost = [&](TRasConnTrace&, RasHandle) { note("lost", 0); };

    // Past the first poll, so that the tracer waits for notices.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(tool({"dial", "Hurtig"}), 0);
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && seen.back().state == RASCS_Connected; }));
    // Connected, the tracer waits for notices only; the hang-up must reach it through one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(tool({"hangup", "Hurtig"}), 0);
    ASSERT_TRUE(waitFor([&] { return seen.back().what == "lost"; }));
    trace.Stop();

    std::ifstream in(dir.path().toStdString() + "/data/" + SimModemNetwork::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    const auto state = Parse(text.str());
    ASSERT_TRUE(state.has_value());
    ASSERT_EQ(state->conns.size(), 1u);
    const SimConn& c = state->conns.front();
    ASSERT_NE(c.hangUpMs, 0);

    const std::lock_guard lock(m);
    bool sawDisconnected = false;
    for (const Seen& s : seen) {
        std::int64_t happened = -1;
        if (s.what == "avail") {
            happened = FirstMoment(c, c.dialMs, s.atMs, [](const SimConnView& v) { return v.listed; });
        } else if (s.what == "lost") {
            happened = FirstMoment(c, c.dialMs, s.atMs, [](const SimConnView& v) { return !v.listed; });
        } else {
            happened = FirstMoment(c, c.dialMs, s.atMs,
                                   [&](const SimConnView& v) { return v.listed && v.state == s.state; });
            sawDisconnected = sawDisconnected || s.state == RASCS_Disconnected;
        }
        ASSERT_GE(happened, 0) << s.what << " " << s.state << " reported before it happened";
        EXPECT_LT(s.atMs - happened, 100) << s.what << " " << s.state;
    }
    EXPECT_TRUE(sawDisconnected);
    EXPECT_EQ(seen.front().what, "avail");
}

} // namespace
