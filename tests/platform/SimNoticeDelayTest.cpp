#include <gtest/gtest.h>

#include <algorithm>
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

// Another process dials and hangs up; what this process's tracer told, and when, with the line's own record.
struct Forloeb {
    std::vector<Seen> seen;
    SimConn conn;
};

void DialAndHangUpElsewhere(Forloeb& ud) {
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
    ASSERT_NE(state->conns.front().hangUpMs, 0);
    const std::lock_guard lock(m);
    ud.seen = seen;
    ud.conn = state->conns.front();
}

// The longest delay from a change to its event; fails when an event came before its change.
std::int64_t LongestDelay(const Forloeb& f) {
    const SimConn& c = f.conn;
    std::int64_t longest = 0;
    bool sawDisconnected = false;
    for (const Seen& s : f.seen) {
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
        EXPECT_GE(happened, 0) << s.what << " " << s.state << " reported before it happened";
        longest = std::max(longest, s.atMs - happened);
    }
    EXPECT_TRUE(sawDisconnected);
    EXPECT_EQ(f.seen.front().what, "avail");
    return longest;
}

// The tracer, waiting for the network's notices, must tell of every state well before the strip could look
// stale. A machine busy with other work may hold this process back once; a missing notice (the 5 s safety
// poll) would miss the bound every time, so up to three tries.
TEST(SimNoticeDelay, EveryChangeOfAnotherProcessReachesTheTracerWithin100ms) {
    std::vector<std::int64_t> delays;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Forloeb f;
        DialAndHangUpElsewhere(f);
        if (HasFatalFailure()) {
            return;
        }
        delays.push_back(LongestDelay(f));
        if (delays.back() < 100) {
            break;
        }
    }
    EXPECT_LT(delays.back(), 100) << "longest delay of each try: " << testing::PrintToString(delays);
}

} // namespace
