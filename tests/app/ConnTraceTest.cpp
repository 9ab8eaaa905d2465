/*
 * Drives a TRasConnTrace against an in-memory dial-up network and checks which events it raises,
 * in what order, and how long it waits between polls. The fixture's tests change the fake network,
 * poll once and compare the events, which its handlers have turned into short strings. Later tests
 * put in a clock they move themselves, a network that gives notices of its changes, or a UI
 * invoker that blocks, to reach the owner's polls, the wake-up and the stop. Where a polling
 * thread runs, promises, locks or Stop() order its work against the test's reads. A second tracer
 * is refused while one lives, so each must be destroyed before the next is made.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ConnTrace.h"
#include "support/FakeDialupNetwork.h"

using namespace km;
using km::test::FakeDialupNetwork;

namespace {

// A tracer without its thread; the test polls. Every event is written down as a short line.
class TraceFixture : public ::testing::Test {
protected:
    TraceFixture() : trace(net, ui, {.intervalMs = 50, .startThread = false, .onThreadStart = {}}) {
        trace.OnConnectionAvail = [this](TRasConnTrace&, RasHandle h) { Log("avail " + std::to_string(h)); };
        trace.OnConnectionLost = [this](TRasConnTrace&, RasHandle h) { Log("lost " + std::to_string(h)); };
        trace.OnDisconnected = [this](TRasConnTrace&, RasHandle h) { Log("disc " + std::to_string(h)); };
        trace.OnStateChange = [this](TRasConnTrace&, RasHandle h, int o, int n) {
            Log("state " + std::to_string(h) + " " + std::to_string(o) + ">" + std::to_string(n));
        };
        trace.OnError = [this](TRasConnTrace&, const std::string& m) { Log("error " + m); };
    }
    // Handlers run inside Poll() or Timer() on the test's own thread here, so the vector needs no
    // lock.
    void Log(const std::string& s) { events.push_back(s); }
    // Polls once and returns the events of that poll.
    std::vector<std::string> PollOnce() {
        events.clear();
        trace.Poll();
        return events;
    }
    // Goes through Timer() instead of Poll(). A failed enumeration then comes as an "error ..."
    // line through OnError, whereas Poll() throws it at the caller.
    std::vector<std::string> TickOnce() {
        events.clear();
        trace.Timer();
        return events;
    }

    using V = std::vector<std::string>;
    // net and ui must stay declared before trace: members are built in this order and trace's
    // constructor is given both. They are also destroyed after it.
    FakeDialupNetwork net;
    DirectUiInvoker ui;
    TRasConnTrace trace;
    // Destroyed before trace, since it is declared after it. A tracer with a running thread could
    // still log here during teardown, so the fixture depends on startThread = false.
    std::vector<std::string> events;
};

TEST_F(TraceFixture, NoConnectionNoEventsAndNoStatusQueries) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PollOnce(), V{});
    }
    // Five polls cost five enumerations. With no handle listed there is nothing to ask a status
    // for, so the other counter stays at 0.
    EXPECT_EQ(net.enumCalls(), 5);
    EXPECT_EQ(net.statusCalls(), 0);
    for (std::size_t cap : net.enumCapacities()) {
        EXPECT_EQ(cap, 64u);
    }
}

// The numbers in the lines are the state codes: OpenPort is 0, ConnectDevice 2, Authenticate 5 and
// Connected 8192.
TEST_F(TraceFixture, DialedCallReportsEachSeenChangeOnce) {
    net.Connect(7, "Net", RASCS_OpenPort);
    EXPECT_EQ(PollOnce(), V{"avail 7"}); // the state found first is no change
    EXPECT_EQ(PollOnce(), V{});
    net.SetState(7, RASCS_ConnectDevice);
    EXPECT_EQ(PollOnce(), V{"state 7 0>2"});
    net.SetState(7, RASCS_DeviceConnected); // comes and goes between two polls
    net.SetState(7, RASCS_Authenticate);
    // The old state is 2, the last one reported. State 3 was overwritten before the poll, and this
    // fake keeps no steps unless AddSteps gives them.
    EXPECT_EQ(PollOnce(), V{"state 7 2>5"});
    net.SetState(7, RASCS_Connected);
    EXPECT_EQ(PollOnce(), V{"state 7 5>8192"});
    EXPECT_EQ(PollOnce(), V{});
}

// A hang-up seen as a state gives both a change and "disc". The handle is still listed then, so
// "lost" waits until it vanishes and "disc" is not told again.
TEST_F(TraceFixture, ReportedHangUpThenVanishing) {
    net.Connect(3, "Net", RASCS_Connected);
    PollOnce();
    net.SetState(3, RASCS_Disconnected);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the list would split the macro's arguments.
    EXPECT_EQ(PollOnce(), (V{"state 3 8192>8193", "disc 3"}));
    EXPECT_EQ(PollOnce(), V{});
    net.Vanish(3);
    EXPECT_EQ(PollOnce(), V{"lost 3"});
    EXPECT_EQ(PollOnce(), V{});
}

// No last state was ever read here, so there is no "state" line. The poll that misses the handle
// supplies the "disc" itself, ahead of "lost", and a handler of OnDisconnected therefore hears of
// this ending too.
TEST_F(TraceFixture, VanishedWithoutDisconnectedStillReportsItOnce) {
    net.Connect(3, "Net", RASCS_Connected);
    PollOnce();
    net.Vanish(3);
    EXPECT_EQ(PollOnce(), (V{"disc 3", "lost 3"}));
    EXPECT_EQ(PollOnce(), V{});
}

// One poll meets all three kinds of news at once. Handles 1 and 2 are gone, 4 and 5 are new and 3
// has moved from state 0 to 1. The new ones give no "state" line, as the state found first is
// their starting point.
TEST_F(TraceFixture, EventOrderWithinOnePoll) {
    net.Connect(1, "A", RASCS_Connected);
    net.Connect(2, "B", RASCS_Connected);
    net.Connect(3, "C", RASCS_OpenPort);
    PollOnce();
    net.Vanish(1);
    net.Vanish(2);
    net.SetState(3, RASCS_PortOpened);
    net.Connect(4, "D", RASCS_ConnectDevice);
    net.Connect(5, "E", RASCS_OpenPort);
    // Vanished from the last known to the first, then new ones in the system's order, then changes.
    EXPECT_EQ(PollOnce(), (V{"disc 2", "lost 2", "disc 1", "lost 1", "avail 4", "avail 5", "state 3 0>1"}));
}

// The entry must still be in the list while OnConnectionLost runs, so that a handler can look up
// the name of what was lost. It is removed by the time the poll returns.
TEST_F(TraceFixture, HandlersSeeTheEntryWhileItIsReported) {
    net.Connect(9, "Mit net", RASCS_OpenPort);
    std::vector<std::string> seen;
    auto look = [&](TRasConnTrace& t, RasHandle h) {
        RasConnRecord r;
        // A dash marks an entry that could not be found, so a removal made too early would show as
        // a wrong string in the comparison.
        seen.push_back(t.FindConnection(h, r) ? std::string(r.szEntryName) : "-");
    };
    trace.OnConnectionAvail = look;
    trace.OnConnectionLost = look;
    PollOnce();
    net.Vanish(9);
    PollOnce();
    EXPECT_EQ(seen, (V{"Mit net", "Mit net"}));
    RasConnRecord r;
    EXPECT_FALSE(trace.FindConnection(9, r));
    EXPECT_TRUE(trace.Connections().empty());
}

// The first enumeration offers room for 64 records, which 70 connections overflow, and the same
// poll asks again with room for 70. The caller sees one complete list and no error.
TEST_F(TraceFixture, MoreThan64ConnectionsUseALargerBuffer) {
    for (RasHandle h = 1; h <= 70; ++h) {
        net.Connect(h, "E" + std::to_string(h), RASCS_Connected);
    }
    const auto first = PollOnce();
    ASSERT_EQ(first.size(), 70u);
    EXPECT_EQ(first.front(), "avail 1");
    EXPECT_EQ(first.back(), "avail 70");
    // The fake records the capacity of each enumeration since it was made. Two entries show that
    // the larger size was right at the second try.
    EXPECT_EQ(net.enumCapacities(), (std::vector<std::size_t>{64, 70}));
    net.SetState(70, RASCS_Disconnected);
    EXPECT_EQ(PollOnce(), (V{"state 70 8192>8193", "disc 70"}));
    // Disconnected does not take an entry out of the list; that happens when the handle is no
    // longer enumerated. Hence still 70.
    EXPECT_EQ(trace.Connections().size(), 70u);
}

// 0x1004 is 4100, a code without a text of its own. The event carries the plain number and
// TilstandTekst builds a text around it.
TEST_F(TraceFixture, StateWithoutTextAndErrorBookkeeping) {
    net.Connect(5, "Net", RASCS_OpenPort);
    PollOnce();
    net.SetState(5, 0x1004, 691);
    EXPECT_EQ(PollOnce(), V{"state 5 0>4100"});
    RasConnRecord r;
    ASSERT_TRUE(trace.FindConnection(5, r));
    // The tracer's records use dwSize for its bookkeeping: the state in the low 16 bits and the
    // error in the high 16. Here they read back as 0x1004 and 691.
    EXPECT_EQ(r.dwSize & 0xFFFF, 0x1004u);
    EXPECT_EQ(r.dwSize >> 16, 691u);
    EXPECT_EQ(TilstandTekst(0x1004), "Connection state #4100");
}

// A connection is announced even when its status cannot be read. Its state is then 65535, which
// fills the 16 bits, and the first readable status is told as a change from that value.
TEST_F(TraceFixture, UnreadableStatusIsRetriedAndThenReportedAsChange) {
    net.Connect(4, "Net", RASCS_ConnectDevice);
    net.SetStatusFails(4, true);
    EXPECT_EQ(PollOnce(), V{"avail 4"});
    EXPECT_EQ(PollOnce(), V{});
    net.SetStatusFails(4, false);
    EXPECT_EQ(PollOnce(), V{"state 4 65535>2"});
    net.SetState(4, RASCS_Connected);
    net.SetStatusFails(4, true);
    EXPECT_EQ(PollOnce(), V{}); // left as it was
    net.SetStatusFails(4, false);
    // The old state is 2, not 65535: a failure on a connection whose state is known keeps that
    // state, and the change missed meanwhile is told once the status can be read.
    EXPECT_EQ(PollOnce(), V{"state 4 2>8192"});
}

// A failed enumeration must not be taken for an empty one, or the known connections would be
// reported as hung up. The exception leaves the list untouched, and the next good poll tells of
// the loss.
TEST_F(TraceFixture, EnumerationFailureRaisesBeforeAnyEvent) {
    net.Connect(1, "Net", RASCS_Connected);
    PollOnce();
    net.Vanish(1);
    net.FailEnumeration(621);
    // Poll() is called directly below, so the "avail 1" logged by PollOnce has to be cleared by
    // hand first.
    events.clear();
    try {
        trace.Poll();
        FAIL() << "no exception";
    } catch (const EConnTraceError& e) {
        EXPECT_STREQ(e.what(), "Error enumerating connections");
    }
    EXPECT_EQ(events, V{});
    net.FailEnumeration(0);
    EXPECT_EQ(PollOnce(), (V{"disc 1", "lost 1"}));
}

// An unbroken run of failures gives one error line, however many ticks it lasts. A good
// enumeration ends the run, so the failure after it is told again.
TEST_F(TraceFixture, EnumerationFailuresReportedOncePerRun) {
    net.FailEnumeration(621);
    EXPECT_EQ(TickOnce(), V{"error Error enumerating connections"});
    EXPECT_EQ(TickOnce(), V{});
    EXPECT_EQ(TickOnce(), V{});
    net.FailEnumeration(0);
    net.Connect(2, "Net");
    EXPECT_EQ(TickOnce(), V{"avail 2"}); // polling went on
    net.FailEnumeration(621);
    EXPECT_EQ(TickOnce(), V{"error Error enumerating connections"});
}

// A handler that fails is reported, and its event is not raised again at every later poll.
TEST_F(TraceFixture, FailingHandlerIsReportedOnceAndThePollGoesOn) {
    // Both handlers read this flag, so they can be made to work again later without being
    // replaced.
    bool fail = true;
    trace.OnStateChange = [&](TRasConnTrace&, RasHandle h, int o, int n) {
        Log("state " + std::to_string(h) + " " + std::to_string(o) + ">" + std::to_string(n));
        // The event is logged before the throw, so the list shows that it was delivered even
        // though its handler failed.
        if (fail) {
            throw std::runtime_error("boom");
        }
    };
    trace.OnDisconnected = [&](TRasConnTrace&, RasHandle h) {
        Log("disc " + std::to_string(h));
        if (fail) {
            throw std::runtime_error("bang");
        }
    };
    net.Connect(7, "Net", RASCS_OpenPort);
    net.Connect(8, "Net2", RASCS_Connected);
    TickOnce();
    net.SetState(7, RASCS_ConnectDevice);
    net.Vanish(8);
    // Each failure is reported right after its own event, and the rest of the poll still runs:
    // "lost 8" follows the failed "disc 8", and the change of handle 7 follows that.
    EXPECT_EQ(TickOnce(), (V{"disc 8", "error bang", "lost 8", "state 7 0>2", "error boom"}));
    // The next tick is silent because state 2 was kept although its handler threw. The last change
    // therefore starts from 2, not from 0.
    EXPECT_EQ(TickOnce(), V{});
    fail = false;
    net.SetState(7, RASCS_Connected);
    EXPECT_EQ(TickOnce(), V{"state 7 2>8192"});
}

// A network that keeps the states it saw between two polls: the tracer reports every one, in order.
TEST_F(TraceFixture, StepsKeptByTheNetworkAreEachReported) {
    using S = std::vector<RasStateStep>;
    // One connection's history: the steps the network kept and the events a single poll must make
    // of them.
    struct Case {
        const char* what;
        bool knownBefore; // listed (at OpenPort) at an earlier poll
        S steps;
        V events;
    };
    const std::vector<Case> cases = {
        {"first seen already connected", false,
         S{{RASCS_OpenPort, 0}, {RASCS_Authenticate, 0}, {RASCS_Connected, 0}},
         V{"avail 7", "state 7 0>5", "state 7 5>8192"}},
        {"a queue between two polls", true,
         S{{RASCS_ConnectDevice, 0},
           {RASCS_DeviceConnected, 0},
           {RASCS_Authenticated, 0},
           {RASCS_Connected, 0}},
         V{"state 7 0>2", "state 7 2>3", "state 7 3>14", "state 7 14>8192"}},
        {"up and down before the first poll", false,
         S{{RASCS_OpenPort, 0}, {RASCS_Connected, 0}, {RASCS_Disconnected, 0}},
         V{"avail 7", "state 7 0>8192", "state 7 8192>8193", "disc 7"}},
        {"a failed dial", true, S{{RASCS_ConnectDevice, 0}, {RASCS_Disconnected, 676}},
         V{"state 7 0>2", "state 7 2>8193", "disc 7"}},
        {"a repeated state is no change", true,
         S{{RASCS_OpenPort, 0}, {RASCS_Connected, 0}, {RASCS_Connected, 0}}, V{"state 7 0>8192"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's tracer, so the handle of the case before is removed and
        // polled away. Otherwise its last state would be the old value in the next case.
        net.Vanish(7);
        PollOnce();
        net.Connect(7, "Net", RASCS_OpenPort);
        if (c.knownBefore) {
            ASSERT_EQ(PollOnce(), V{"avail 7"});
        }
        // A step equal to the state already held gives no event. For a new connection the OpenPort
        // step is its starting point, so the steps 0, 5, 8192 give "avail 7" and then two changes,
        // 0>5 and 5>8192.
        net.AddSteps(7, c.steps);
        EXPECT_EQ(PollOnce(), c.events);
        EXPECT_EQ(PollOnce(), V{}); // each step once
    }
}

TEST_F(TraceFixture, TheAgeOfAConnectionCountsFromWhenTheNetworkFirstSawIt) {
    net.Connect(7, "Net", RASCS_OpenPort);
    // The third number of a step is how many milliseconds ago the network saw it. The oldest step,
    // 700, decides the age, not the later one at 600.
    net.AddSteps(7, {{RASCS_OpenPort, 0, 700}, {RASCS_Connected, 0, 600}});
    PollOnce();
    const std::int64_t age = trace.AgeMs(7);
    EXPECT_GE(age, 700);
    // The fixture sets no clock, so time passes between AddSteps and AgeMs. The 5000 ms leave room
    // for a slow machine.
    EXPECT_LT(age, 700 + 5000);
    net.Vanish(7);
    PollOnce();
    EXPECT_EQ(trace.AgeMs(7), 0) << "no longer listed";
}

// A handler charges from, or to, the moment the network saw the state, not when the tracer polled.
TEST(ConnTraceTick, AnEventCarriesTheTickAtWhichTheNetworkSawItsState) {
    FakeDialupNetwork net;
    DirectUiInvoker ui;
    std::int64_t tick = 100000;
    TRasConnTrace trace(
        net, ui, {.intervalMs = 50, .startThread = false, .onThreadStart = {}, .tick = [&] { return tick; }});
    std::vector<std::string> seen;
    auto note = [&](const std::string& what, TRasConnTrace& t) {
        // A dash stands for an event without a tick, so a missing value shows up in the comparison
        // instead of being dereferenced.
        seen.push_back(what + " " + (t.EventTick() ? std::to_string(*t.EventTick()) : "-"));
    };
    trace.OnStateChange = [&](TRasConnTrace& t, RasHandle, int, int n) { note(std::to_string(n), t); };
    trace.OnDisconnected = [&](TRasConnTrace& t, RasHandle) { note("disc", t); };
    net.Connect(7, "Net", RASCS_OpenPort);
    trace.Poll();
    // The ages count back from the clock at 100000: 900 gives 99100, 400 gives 99600 and 0 gives
    // 100000. The "disc" shares the tick of the Disconnected step that caused it.
    net.AddSteps(7, {{RASCS_ConnectDevice, 0, 900}, {RASCS_Connected, 0, 400}, {RASCS_Disconnected, 0, 0}});
    trace.Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"2 99100", "8192 99600", "8193 100000", "disc 100000"}));
    EXPECT_FALSE(trace.EventTick()) << "outside a handler";
    seen.clear();
    net.Connect(8, "Net", RASCS_Connected);
    trace.Poll();
    tick = 250000;
    net.Vanish(8); // gone without its last state: seen gone by this poll
    trace.Poll();
    // No step tells when handle 8 went away, so its event carries the tick of the poll that missed
    // it.
    EXPECT_EQ(seen, std::vector<std::string>{"disc 250000"});
}

TEST_F(TraceFixture, AStateChangeHandlerSeesTheErrorThatCameWithIt) {
    net.Connect(5, "Net", RASCS_ConnectDevice);
    PollOnce();
    std::vector<std::uint32_t> errors;
    trace.OnStateChange = [&](TRasConnTrace& t, RasHandle h, int, int) {
        RasConnRecord r;
        ASSERT_TRUE(t.FindConnection(h, r));
        errors.push_back(r.dwSize >> 16);
    };
    net.AddSteps(5, {{RASCS_Authenticate, 0}, {RASCS_Disconnected, 691}});
    PollOnce();
    // The first error is 0 because the record is brought up to date step by step, before each
    // handler call. Had both steps been applied before the first call, it would read 691 twice.
    EXPECT_EQ(errors, (std::vector<std::uint32_t>{0, 691}));
}

// The fixture's own trace is the first tracer, so the constructor has to throw here.
TEST_F(TraceFixture, OnlyOneTracerAtATime) {
    try {
        TRasConnTrace second(net, ui, {.intervalMs = 50, .startThread = false, .onThreadStart = {}});
        FAIL() << "second tracer created";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Internal Error: OOPS1543");
    }
    // The refused one did not unregister the first.
    try {
        TRasConnTrace third(net, ui, {.intervalMs = 50, .startThread = false, .onThreadStart = {}});
        FAIL() << "third tracer created";
    } catch (const std::runtime_error&) {
    }
}

// Codes in the table have a fixed text, and 3 and 0x2000 share one. Codes outside it, such as 19
// and 0x2002, which is 8194, get the numbered text.
TEST(ConnTraceTexts, TableOfStates) {
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0, "Åbner port..."},
        {2, "Ringer op..."},
        {3, "Tilsluttet"},
        {5, "Kontrollerer brugernavn og adgangskode..."},
        {14, "Logger på netværket..."},
        {18, "Projected"},
        {19, "Connection state #19"},
        {0x1000, "Interactive"},
        {0x1003, "Adgangskode kræves"},
        {0x2000, "Tilsluttet"},
        {0x2001, "Afbrudt"},
        {0x2002, "Connection state #8194"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(TilstandTekst(code), text) << code;
    }
}

TEST(ConnTraceList, BookkeepingAndEmptySlots) {
    FakeDialupNetwork net;
    net.Connect(11, "A", RASCS_Authenticate);
    TRasConnList list;
    RasConnRecord rec;
    rec.hrasconn = 11;
    // The record carries just a handle, so the Authenticate read back below must have been asked
    // of the network by Add.
    list.Add(net, rec);
    EXPECT_EQ(list.GetState(0), RASCS_Authenticate);
    list.SetError(0, 678);
    // The state is written after the error to show that the two are kept apart: 678 is still there
    // afterwards.
    list.SetState(0, RASCS_Disconnected);
    EXPECT_EQ(list.GetState(0), RASCS_Disconnected);
    EXPECT_EQ(list.GetError(0), 678u);
    // Index 1 lies just past the one entry and -1 below the first. Writes to either are ignored,
    // and the entry and the count stay as they are.
    list.SetState(1, 3); // empty slot: nothing
    list.SetError(-1, 3);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOfHandle(11), 0);
    EXPECT_EQ(list.IndexOfHandle(12), -1);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
}

// A UI thread that has stopped handling events: the hand-over waits until interrupted.
class DeafInvoker : public UiInvoker {
public:
    // Drops the function it is given and answers false, since it was not run. The caller stays
    // blocked until Interrupt().
    bool InvokeAndWait(std::function<void()>) override {
        std::unique_lock lock(m_);
        waiting_ = true;
        cv_.notify_all();
        // The predicate covers an Interrupt() that came before the wait. The flag is not reset, so
        // later hand-overs return at once.
        cv_.wait(lock, [this] { return interrupted_; });
        return false;
    }
    void Interrupt() override {
        const std::lock_guard lock(m_);
        interrupted_ = true;
        cv_.notify_all();
    }
    void Post(std::function<void()>) override {}
    // Lets the test go on when the tracer is known to be stuck in a hand-over. The limit of 5 s
    // turns a missing hand-over into a failed test instead of an endless wait.
    bool WaitUntilWaiting() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(5), [this] { return waiting_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool waiting_ = false;
    bool interrupted_ = false;
};

TEST(ConnTraceThread, StopReturnsWhileTheUiNeverAnswers) {
    FakeDialupNetwork net;
    // Connected before the tracer is made, so that the first poll has an event to hand over.
    net.Connect(1, "Net");
    DeafInvoker ui;
    auto trace = std::make_unique<TRasConnTrace>(net, ui);
    ASSERT_TRUE(ui.WaitUntilWaiting());
    // The tracer is destroyed on another thread so that the time it takes can be measured. A
    // future from std::async also waits in its destructor, so a hang would fail the check below
    // and then hold up the test.
    auto done = std::async(std::launch::async, [&] { trace.reset(); });
    EXPECT_EQ(done.wait_for(std::chrono::seconds(2)), std::future_status::ready);
}

TEST(ConnTraceThread, PollsEvery50msFromItsOwnThread) {
    FakeDialupNetwork net;
    DirectUiInvoker ui;
    std::promise<std::thread::id> started;
    std::promise<void> seen;
    bool once = false;
    TRasConnTrace trace(net, ui, {.intervalMs = 50, .startThread = true, .onThreadStart = [&] {
                                      started.set_value(std::this_thread::get_id());
                                  }});
    trace.OnConnectionAvail = [&](TRasConnTrace&, RasHandle) {
        // A second set_value on the same promise would throw, so the handler answers just the
        // first time.
        if (!once) {
            once = true;
            seen.set_value();
        }
    };
    // DirectUiInvoker runs the handler on the polling thread; the fake's lock orders it after this.
    auto id = started.get_future();
    ASSERT_EQ(id.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_NE(id.get(), std::this_thread::get_id());
    const auto before = net.enumCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    net.Connect(1, "Net");
    EXPECT_EQ(seen.get_future().wait_for(std::chrono::seconds(2)), std::future_status::ready);
    trace.Stop();
    const auto polls = net.enumCalls() - before;
    EXPECT_GE(polls, 2);
    // The polls counted span the sleep of 100 ms and the wait for the event, which may take 2 s;
    // 40 polls at 50 ms make up those 2 s.
    EXPECT_LE(polls, 40); // not a busy loop
    const auto after = net.enumCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(net.enumCalls(), after); // stopped means stopped
}

TRasConnTraceOptions Unthreaded() {
    TRasConnTraceOptions o;
    o.startThread = false;
    return o;
}

// Without its thread, on a clock the test moves.
TRasConnTraceOptions UnthreadedAt(const std::int64_t& now) {
    // The clock is held by reference, so the caller's variable must outlive the tracer. Moving it
    // is all a test does to let time pass.
    TRasConnTraceOptions o = Unthreaded();
    o.tick = [&now] { return now; };
    return o;
}

// The fake network, telling of its changes the way a real one does.
class NoticingNetwork : public FakeDialupNetwork {
public:
    // The answer true tells the tracer that it may rely on notices and use its long idle interval.
    bool SetChangeNotice(std::function<void()> notice) override {
        const std::lock_guard lock(mutex_);
        notice_ = std::move(notice);
        return true;
    }
    // The callback runs under the mutex, so taking it away on another thread waits for a notice in
    // progress. The callback must not register again from inside, as the mutex is not recursive.
    void Notice() {
        const std::lock_guard lock(mutex_);
        if (notice_) {
            notice_();
        }
    }
    bool Registered() {
        const std::lock_guard lock(mutex_);
        return static_cast<bool>(notice_);
    }

private:
    std::mutex mutex_;
    std::function<void()> notice_;
};

TEST(ConnTraceNotice, FastPollOnlyWhileAConnectionIsOnItsWay) {
    struct Case {
        const char* what;
        // Connected and Disconnected count as settled, and so does an empty list. One connection
        // in another state is enough for the 50 ms.
        std::vector<std::uint32_t> states; // one connection per state
        int expectedMs;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 5000},
        {"connected", {RASCS_Connected}, 5000},
        {"disconnected", {RASCS_Disconnected}, 5000},
        {"dialing", {RASCS_ConnectDevice}, 50},
        {"opening the port", {RASCS_OpenPort}, 50},
        {"authenticating", {RASCS_Authenticate}, 50},
        {"one connected, one dialing", {RASCS_Connected, RASCS_ConnectDevice}, 50},
        {"two connected", {RASCS_Connected, RASCS_Connected}, 5000},
    };
    for (const Case& c : cases) {
        // Made anew inside the loop, so each case's tracer is gone before the next is built.
        NoticingNetwork net;
        DirectUiInvoker ui;
        TRasConnTrace trace(net, ui, Unthreaded());
        RasHandle h = 1;
        for (std::uint32_t state : c.states) {
            net.Connect(h++, "Net", state);
        }
        trace.Poll();
        EXPECT_EQ(trace.NextPollMs(), c.expectedMs) << c.what;
    }
}

TEST(ConnTraceNotice, NetworkWithoutNoticesKeepsTheFastPoll) {
    FakeDialupNetwork net;
    DirectUiInvoker ui;
    TRasConnTrace trace(net, ui, Unthreaded());
    trace.Poll();
    EXPECT_EQ(trace.NextPollMs(), 50);
    net.Connect(1, "Net", RASCS_Connected);
    trace.Poll();
    EXPECT_EQ(trace.NextPollMs(), 50);
}

// While enumeration fails the tracer cannot tell whether a connection is on its way, so it keeps
// the short interval until a poll succeeds.
TEST(ConnTraceNotice, AFailingNetworkIsPolledFast) {
    NoticingNetwork net;
    DirectUiInvoker ui;
    TRasConnTrace trace(net, ui, Unthreaded());
    net.FailEnumeration(kRasErrCannotOpenPhonebook);
    trace.Timer();
    EXPECT_EQ(trace.NextPollMs(), 50);
    net.FailEnumeration(kRasOk);
    trace.Timer();
    EXPECT_EQ(trace.NextPollMs(), 5000);
}

TEST(ConnTraceNotice, WhileTheOwnerTicksItsTickTakesTheSafetyPolls) {
    NoticingNetwork net;
    DirectUiInvoker ui;
    std::int64_t now = 100000;
    TRasConnTrace trace(net, ui, UnthreadedAt(now));
    std::vector<std::string> seen;
    trace.OnConnectionAvail = [&](TRasConnTrace&, RasHandle h) {
        seen.push_back("avail " + std::to_string(h));
    };
    net.Connect(1, "Net", RASCS_Connected);
    trace.Timer();
    ASSERT_EQ(seen, std::vector<std::string>{"avail 1"});
    ASSERT_EQ(trace.NextPollMs(), 5000);

    trace.SetOwnerPolls(true);
    EXPECT_EQ(trace.NextPollMs(), TRasConnTrace::kOwnerBackstopMs) << "the polling thread waits for notices";
    // Another connection whose notice never came: found by the tick 5 s after the last poll, as the
    // polling thread would have, and not later.
    net.Connect(2, "Other", RASCS_Connected);
    const auto polls = net.enumCalls();
    // PollIfDue is told that the next tick comes in 1000 ms. At 4 s that tick falls at 5 s, just
    // within the bound, so none of these four polls. At 5 s the next would come at 6 s, so that
    // tick must poll.
    for (int s = 1; s <= 4; ++s) {
        now += 1000;
        trace.PollIfDue(1000);
    }
    EXPECT_EQ(net.enumCalls(), polls) << "4 s after the last poll the next tick still keeps the bound";
    now += 1000;
    trace.PollIfDue(1000);
    EXPECT_EQ(seen.back(), "avail 2");
    EXPECT_EQ(net.enumCalls(), polls + 1);

    // The polling thread's wait runs out with the owner's poll recent: no poll of its own.
    now += 500;
    trace.Timer();
    EXPECT_EQ(net.enumCalls(), polls + 1);
    // A notice still polls at once.
    net.Notice();
    trace.Timer();
    EXPECT_EQ(net.enumCalls(), polls + 2);
    // A connection on its way, seen by the owner's poll: the polling thread's fast poll takes over.
    net.Connect(3, "Third", RASCS_ConnectDevice);
    now += 5000;
    trace.PollIfDue(1000);
    EXPECT_EQ(seen.back(), "avail 3");
    EXPECT_EQ(trace.NextPollMs(), 50);
    trace.Timer();
    EXPECT_EQ(net.enumCalls(), polls + 4);

    // Handed back: the polling thread polls at its next wake and waits its idle interval again.
    net.SetState(3, RASCS_Connected);
    // Handle 3 has to be seen connected before the hand-back, or the interval below would still be
    // the fast 50 ms.
    trace.Timer();
    trace.SetOwnerPolls(false);
    EXPECT_EQ(trace.NextPollMs(), 5000);
    const auto handedBack = net.enumCalls();
    // The clock has not moved since the last poll, so this one comes from the hand-back itself,
    // not from elapsed time.
    trace.Timer();
    EXPECT_EQ(net.enumCalls(), handedBack + 1);
    now += 10000;
    trace.PollIfDue(1000);
    EXPECT_EQ(net.enumCalls(), handedBack + 1) << "the owner polls only while it ticks";
}

TEST(ConnTraceNotice, TheOwnersTickDoesNotPollANetworkWithoutNoticesOrFromInsideAHandler) {
    {
        FakeDialupNetwork net; // polled every 50 ms by the thread anyway
        DirectUiInvoker ui;
        std::int64_t now = 100000;
        TRasConnTrace trace(net, ui, UnthreadedAt(now));
        trace.SetOwnerPolls(true);
        EXPECT_EQ(trace.NextPollMs(), 50);
        now += 60000;
        trace.PollIfDue(1000);
        EXPECT_EQ(net.enumCalls(), 0);
    }
    NoticingNetwork net;
    DirectUiInvoker ui;
    std::int64_t now = 100000;
    TRasConnTrace trace(net, ui, UnthreadedAt(now));
    trace.SetOwnerPolls(true);
    int inside = 0;
    trace.OnConnectionAvail = [&](TRasConnTrace& t, RasHandle) {
        // A handler's modal dialog lets the next tick come: it must not poll within this poll.
        now += 6000;
        t.PollIfDue(1000);
        ++inside;
    };
    net.Connect(1, "Net", RASCS_Connected);
    trace.PollIfDue(1000);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(net.enumCalls(), 1);
}

TEST(ConnTraceNotice, TheOwnersPollsAndThePollingThreadsNeverOverlapNorTellAnEventTwice) {
    NoticingNetwork net;
    DirectUiInvoker ui; // the polling thread's events run on it, the owner's on this thread
    // Atomic because the polling thread reads the clock while this thread moves it.
    std::atomic<std::int64_t> now = 100000;
    TRasConnTrace trace(net, ui,
                        {.intervalMs = 2,
                         .startThread = true,
                         .onThreadStart = {},
                         .tick = [&] { return now.load(); },
                         .idleIntervalMs = 20});
    // Unguarded on purpose: two polls at once would race here (ThreadSanitizer) or tell a connection twice.
    std::vector<RasHandle> seen;
    trace.OnConnectionAvail = [&](TRasConnTrace&, RasHandle h) { seen.push_back(h); };
    trace.SetOwnerPolls(true);
    constexpr RasHandle kConnections = 150;
    for (RasHandle h = 1; h <= kConnections; ++h) {
        net.Connect(h, "Net " + std::to_string(h), RASCS_Connected);
        if (h % 3 == 0) {
            net.Notice();
        }
        now += 10;
        trace.PollIfDue(10);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    trace.SetOwnerPolls(false); // the polling thread polls at once and takes the rest
    // Waits at most 400 times 5 ms, that is 2 s, for the polling thread to find what the owner's
    // polls left.
    for (int i = 0; i < 400 && trace.Connections().size() < kConnections; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Must come before seen is read: the vector has no lock, and after this the polling thread
    // adds nothing more.
    trace.Stop();
    ASSERT_EQ(seen.size(), kConnections);
    for (RasHandle h = 1; h <= kConnections; ++h) {
        // Handle h sits at place h - 1, so this finds a connection that was missed, told twice or
        // told out of order.
        EXPECT_EQ(seen[h - 1], h);
    }
}

TEST(ConnTraceNotice, ANoticeWakesTheWaitingTracerAndStopEndsTheNotices) {
    NoticingNetwork net;
    DirectUiInvoker ui;
    std::promise<void> started;
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> seen;
    {
        // Idle waits far longer than the test runs: only a notice can bring the events.
        TRasConnTrace trace(net, ui,
                            {.intervalMs = 50,
                             .startThread = true,
                             .onThreadStart = [&] { started.set_value(); },
                             .tick = {},
                             .idleIntervalMs = 600000});
        trace.OnConnectionAvail = [&](TRasConnTrace&, RasHandle h) {
            const std::lock_guard lock(m);
            seen.push_back("avail " + std::to_string(h));
            cv.notify_all();
        };
        trace.OnStateChange = [&](TRasConnTrace&, RasHandle h, int o, int n) {
            const std::lock_guard lock(m);
            seen.push_back("state " + std::to_string(h) + " " + std::to_string(o) + ">" + std::to_string(n));
            cv.notify_all();
        };
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(2)), std::future_status::ready);
        EXPECT_TRUE(net.Registered());
        const auto waitFor = [&](std::size_t n) {
            std::unique_lock lock(m);
            return cv.wait_for(lock, std::chrono::seconds(5), [&] { return seen.size() >= n; });
        };
        // Let the first poll pass, so that the tracer waits its idle interval.
        for (int i = 0; i < 200 && net.enumCalls() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        net.Connect(1, "Net", RASCS_Connected);
        net.Notice();
        ASSERT_TRUE(waitFor(1));
        net.SetState(1, RASCS_Disconnected);
        net.Notice();
        ASSERT_TRUE(waitFor(2));
        // Declared after trace and so released before trace is destroyed. A handler waiting for
        // the mutex could otherwise hold up the stop of its thread.
        const std::lock_guard lock(m);
        EXPECT_EQ(seen, (std::vector<std::string>{"avail 1", "state 1 8192>8193"}));
    }
    // The scope above has destroyed the tracer. It must have taken its callback back, or a later
    // notice would call into an object that is gone.
    EXPECT_FALSE(net.Registered());
}

} // namespace
