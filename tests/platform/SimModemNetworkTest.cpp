/*
 * Tests the simulated modem network, first in this process with a clock set by hand, then through
 * the kaldometer-modem tool in a process of its own. The state of a connection follows from the
 * time since it was dialled, so most tests set the clock and ask for the state without waiting;
 * the notifier test also sleeps, because a second thread delivers the states there. Entries and
 * connections are kept in a folder on disk, which is how several instances and the tool see one
 * network. Each test has its own temporary folder, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "TestConfig.h"
#include "app/ConnTrace.h"
#include "platform/sim/SimModemNetwork.h"
#include "support/ModemTool.h"

using namespace km;
using namespace km::platform::sim;

namespace {

// An entry with only the fields a test cares about.
SimEntry Entry(const std::string& name, bool isdn = false, SimFault fail = SimFault::None, int dropAfter = 0,
               const std::string& user = {}) {
    // The other fields keep their defaults. A password is no part of this; tests pass it to
    // AddEntry separately.
    SimEntry e;
    e.name = name;
    e.isdn = isdn;
    e.fail = fail;
    e.dropAfterSeconds = dropAfter;
    e.user = user;
    return e;
}

// Fixture with a folder and a clock. Each call of Open makes a new instance on that same folder
// and clock, so a test can close and reopen a network or run two side by side.
class SimNet : public ::testing::Test {
protected:
    // folder is built from dir, so dir has to be declared before it.
    SimNet() : folder(dir.path().toStdString() + "/net/") {}
    std::unique_ptr<SimModemNetwork> Open() {
        // The clock refers to this fixture, so a network must not outlive it; the tests keep
        // theirs in local variables.
        return std::make_unique<SimModemNetwork>(folder, [this] { return now.load(); });
    }
    RasConnStatus Status(SimModemNetwork& net, RasHandle h, unsigned& rc) {
        RasConnStatus st;
        // The result code goes out separately, since an invalid handle cannot be told from the
        // status alone.
        rc = net.GetConnectStatus(h, st);
        return st;
    }
    // state, or -1 when the handle is no longer valid
    long StateAt(SimModemNetwork& net, RasHandle h, std::int64_t offsetMs, std::uint32_t* error = nullptr) {
        // The offset counts from the last base, not from the current time, so a call may also set
        // the clock back.
        now = base + offsetMs;
        unsigned rc = 0;
        const RasConnStatus st = Status(net, h, rc);
        if (error != nullptr) {
            *error = st.dwError;
        }
        return rc == kRasErrInvalidHandle ? -1 : static_cast<long>(st.rasconnstate);
    }
    RasHandle DialAt0(SimModemNetwork& net, const std::string& entry, const std::string& user = {},
                      const std::string& password = {}) {
        // Puts the clock at base, so offsets given to StateAt afterwards count from the moment of
        // dialling. The empty second argument of Dial means that no notifier is used.
        now = base;
        RasDialParams p;
        p.entryName = entry;
        p.userName = user;
        p.password = password;
        RasHandle h = 0;
        EXPECT_EQ(net.Dial(p, {}, h), kRasOk);
        EXPECT_NE(h, 0u);
        return h;
    }
    std::size_t Listed(SimModemNetwork& net) {
        // Eight records must be enough for the connections of the test; with more, the enumeration
        // would report a buffer that is too small.
        std::vector<RasConnRecord> buf(8);
        std::size_t n = 0;
        EXPECT_EQ(net.EnumConnections(buf, n), kRasOk);
        return n;
    }

    QTemporaryDir dir;
    std::string folder;
    // Milliseconds. The tests use just the distance from it.
    const std::int64_t t0 = 1'000'000'000'000;
    std::int64_t base = t0; // when DialAt0 dials; StateAt counts from it
    // Atomic, because the network may read the clock from its own thread while the test sets it.
    std::atomic<std::int64_t> now = t0;
};

TEST_F(SimNet, FirstRunHasTheDemoEntryOnlyOnce) {
    auto net = Open();
    std::vector<std::string> names;
    ASSERT_EQ(net->EnumEntries(names), kRasOk);
    EXPECT_EQ(names, std::vector<std::string>{SimModemNetwork::kDemoEntry});
    ASSERT_EQ(net->DeleteEntry(SimModemNetwork::kDemoEntry), kRasOk);
    // The first instance is gone before the second opens, so the second can know of the deletion
    // from the disk alone.
    net.reset();
    auto again = Open();
    ASSERT_EQ(again->EnumEntries(names), kRasOk);
    EXPECT_TRUE(names.empty()); // an emptied network stays empty
    EXPECT_EQ(again->DeleteEntry("nothing"), kRasErrEntryNotFound);
}

TEST_F(SimNet, ModemAndIsdnGoThroughTheirStatesByTime) {
    auto net = Open();
    ASSERT_EQ(net->AddEntry(Entry("Isdn", true), ""), kRasOk);
    const RasHandle modem = DialAt0(*net, SimModemNetwork::kDemoEntry);
    // Pairs of milliseconds since dialling and the state expected then. A state begins exactly at
    // its time: at 299 the port is still opening, at 300 it is open. Once connected at 8100 the
    // line stays up, here checked after an hour.
    const std::vector<std::pair<std::int64_t, long>> modemSteps = {{0, RASCS_OpenPort},
                                                                   {299, RASCS_OpenPort},
                                                                   {300, RASCS_PortOpened},
                                                                   {700, RASCS_ConnectDevice},
                                                                   {5000, RASCS_ConnectDevice},
                                                                   {5700, RASCS_DeviceConnected},
                                                                   {5900, RASCS_AllDevicesConnected},
                                                                   {6100, RASCS_Authenticate},
                                                                   {7600, RASCS_Authenticated},
                                                                   {8100, RASCS_Connected},
                                                                   {3600000, RASCS_Connected}};
    for (const auto& [at, state] : modemSteps) {
        EXPECT_EQ(StateAt(*net, modem, at), state) << at;
    }
    // Dialling sets the clock back to base, so both lines count from the same moment.
    const RasHandle isdn = DialAt0(*net, "Isdn");
    EXPECT_NE(isdn, modem);
    EXPECT_EQ(StateAt(*net, isdn, 1000), long{RASCS_ConnectDevice});
    EXPECT_EQ(StateAt(*net, isdn, 2100), long{RASCS_Connected}); // ISDN is the faster line

    std::vector<RasConnRecord> buf(4);
    std::size_t n = 0;
    ASSERT_EQ(net->EnumConnections(buf, n), kRasOk);
    ASSERT_EQ(n, 2u);
    // The records come in the order of dialling, the modem first.
    EXPECT_STREQ(buf[0].szEntryName, SimModemNetwork::kDemoEntry);
    EXPECT_STREQ(buf[0].szDeviceType, "modem");
    // Without its first letter the word matches both "Modem" and "modem".
    EXPECT_NE(std::string(buf[0].szDeviceName).find("odem"), std::string::npos);
    EXPECT_STREQ(buf[1].szDeviceType, "isdn");
}

TEST_F(SimNet, FaultsEndWithTheirErrorThenDisconnectedThenGone) {
    auto net = Open();
    struct Case {
        SimFault fault;
        std::int64_t failedBy;
        std::uint32_t state;
        std::uint32_t error;
    };
    // failedBy is the time at which the error appears. A busy line reports 676 at 3200, which is
    // 2500 after ConnectDevice began at 700; no answer takes 10000 from there. A refused login
    // fails at 7600, just when a good one would become authenticated.
    const Case cases[] = {{SimFault::Busy, 3200, RASCS_ConnectDevice, 676},
                          {SimFault::NoAnswer, 10700, RASCS_ConnectDevice, 678},
                          {SimFault::Auth, 7600, RASCS_Authenticate, 691}};
    for (const Case& c : cases) {
        const std::string name = std::string("Fejl ") + FaultName(c.fault);
        ASSERT_EQ(net->AddEntry(Entry(name, false, c.fault), ""), kRasOk);
        const RasHandle h = DialAt0(*net, name);
        std::uint32_t err = 99;
        // Shortly before the failure the state is already the same, but without an error.
        EXPECT_EQ(StateAt(*net, h, c.failedBy - 200, &err), long{c.state}) << name;
        EXPECT_EQ(err, 0u) << name;
        // The error comes on top of the state it happened in. For a busy line that is at 3200; at
        // 4400 the line is disconnected, and at 5300 its handle is invalid.
        EXPECT_EQ(StateAt(*net, h, c.failedBy, &err), long{c.state}) << name;
        EXPECT_EQ(err, c.error) << name;
        EXPECT_EQ(StateAt(*net, h, c.failedBy + 1200, &err), long{RASCS_Disconnected}) << name;
        EXPECT_EQ(StateAt(*net, h, c.failedBy + 2100), -1) << name;
        EXPECT_FALSE(net->ErrorText(c.error).empty());
    }
    EXPECT_EQ(net->ErrorText(676), "Linjen er optaget.");
}

TEST_F(SimNet, PasswordIsCheckedAndNeverStoredInTheClear) {
    auto net = Open();
    ASSERT_EQ(net->AddEntry(Entry("Kode", false, SimFault::None, 0, "bob"), "hemmelig1"), kRasOk);
    std::uint32_t err = 0;
    const RasHandle wrong = DialAt0(*net, "Kode", "bob", "forkert");
    EXPECT_EQ(StateAt(*net, wrong, 7600, &err), long{RASCS_Authenticate});
    EXPECT_EQ(err, 691u);
    base += 20000; // the failed one has left the list by then
    // The right password with another user name is refused in the same way as a wrong password.
    const RasHandle otherUser = DialAt0(*net, "Kode", "alice", "hemmelig1");
    EXPECT_EQ(StateAt(*net, otherUser, 7600, &err), long{RASCS_Authenticate});
    EXPECT_EQ(err, 691u);
    base += 20000;
    // The user name is stored as "bob", so its case does not matter.
    const RasHandle right = DialAt0(*net, "Kode", "BOB", "hemmelig1");
    EXPECT_EQ(StateAt(*net, right, 8100, &err), long{RASCS_Connected});
    EXPECT_EQ(err, 0u);
    RasHandle again = 0;
    // An entry that is already connected cannot be dialled a second time.
    EXPECT_EQ(net->DialStored("Kode", again), kRasErrPortAlreadyOpen);

    std::string text;
    {
        std::ifstream in(net->FilePath());
        // Reads the whole file as it lies on disk, so the search below covers everything that was
        // stored.
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(text.find("hemmelig1"), std::string::npos);
    SimEntry e;
    // Entries are found whatever the case of the name; this one was added as "Kode".
    ASSERT_TRUE(net->GetEntry("kode", e));
    EXPECT_TRUE(CheckPassword(e.passwordHash, "hemmelig1"));
}

TEST_F(SimNet, DropAfterVanishesWithoutDisconnected) {
    auto net = Open();
    ASSERT_EQ(net->AddEntry(Entry("Kort", true, SimFault::None, 5), ""), kRasOk);
    const RasHandle h = DialAt0(*net, "Kort");
    // An ISDN line is connected at 2100 and the five seconds count from there, so 7099 is the last
    // millisecond up and at 7100 the handle is invalid.
    EXPECT_EQ(StateAt(*net, h, 2100 + 4999), long{RASCS_Connected});
    EXPECT_EQ(StateAt(*net, h, 2100 + 5000), -1);
    EXPECT_EQ(Listed(*net), 0u);
    EXPECT_EQ(net->HangUp(h), kRasErrInvalidHandle);
}

TEST_F(SimNet, HangUpShowsDisconnectedBrieflyThenLeaves) {
    auto net = Open();
    const RasHandle h = DialAt0(*net, SimModemNetwork::kDemoEntry);
    now = t0 + 9000;
    ASSERT_EQ(net->HangUp(h), kRasOk);
    // Disconnected lasts one second from the hangup: from 9000 through 9999, with the connection
    // still listed. At 10000 it is gone.
    EXPECT_EQ(StateAt(*net, h, 9000), long{RASCS_Disconnected});
    EXPECT_EQ(Listed(*net), 1u);
    EXPECT_EQ(StateAt(*net, h, 9999), long{RASCS_Disconnected});
    EXPECT_EQ(StateAt(*net, h, 10000), -1);
    EXPECT_EQ(Listed(*net), 0u);
    // The line is free again.
    now = t0 + 10000;
    RasHandle next = 0;
    EXPECT_EQ(net->DialStored(SimModemNetwork::kDemoEntry, next), kRasOk);
}

TEST_F(SimNet, DropGoesAtOnce) {
    auto net = Open();
    const RasHandle h = DialAt0(*net, SimModemNetwork::kDemoEntry);
    now = t0 + 9000;
    ASSERT_EQ(net->Drop(h), kRasOk);
    // Unlike after HangUp, the handle is invalid in the same millisecond, with no disconnected
    // state in between.
    EXPECT_EQ(StateAt(*net, h, 9000), -1);
}

TEST_F(SimNet, BufferTooSmallAndRecordSize) {
    auto net = Open();
    // Three entries are needed, because one entry cannot have two live connections.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "E" + std::to_string(i);
        ASSERT_EQ(net->AddEntry(Entry(name), ""), kRasOk);
        DialAt0(*net, name);
    }
    std::vector<RasConnRecord> two(2);
    std::size_t n = 0;
    EXPECT_EQ(net->EnumConnections(two, n), kRasErrBufferTooSmall);
    // The call fails but still reports the number needed, so a caller can enlarge the buffer and
    // ask again.
    EXPECT_EQ(n, 3u);
    two[0].dwSize = 400;
    // The size in the first record is checked before the room in the buffer: the buffer is still
    // too small here, yet the size error is what comes back.
    EXPECT_EQ(net->EnumConnections(two, n), kRasErrInvalidSize);
    RasConnStatus st;
    st.dwSize = 12;
    EXPECT_EQ(net->GetConnectStatus(1, st), kRasErrInvalidSize);
}

TEST_F(SimNet, BadEntriesAreRefused) {
    auto net = Open();
    EXPECT_EQ(net->AddEntry(Entry("  "), ""), kRasErrInvalidParameter);
    EXPECT_EQ(net->AddEntry(Entry("Tab\there"), ""), kRasErrInvalidParameter);
    EXPECT_EQ(net->AddEntry(Entry(std::string(257, 'x')), ""), kRasErrInvalidParameter);
    // The demo entry has this name with capitals, so names that differ just in case count as the
    // same.
    EXPECT_EQ(net->AddEntry(Entry("demo internet"), ""), kRasErrAlreadyExists);
    // Starts at 5 to show that a failed dial resets the handle to 0.
    RasHandle h = 5;
    EXPECT_EQ(net->DialStored("Ukendt", h), kRasErrEntryNotFound);
    EXPECT_EQ(h, 0u);
}

TEST_F(SimNet, TwoInstancesOnOneFileSeeTheSameNetwork) {
    // Both are opened before the entry is added, so a must look at the shared data again to see
    // it.
    auto a = Open();
    auto b = Open();
    ASSERT_EQ(b->AddEntry(Entry("Fra B"), ""), kRasOk);
    std::vector<std::string> names;
    ASSERT_EQ(a->EnumEntries(names), kRasOk);
    EXPECT_EQ(names, (std::vector<std::string>{SimModemNetwork::kDemoEntry, "Fra B"}));
    const RasHandle h = DialAt0(*a, "Fra B");
    // Dialled by a and read through b, with the same handle and the same times.
    EXPECT_EQ(StateAt(*b, h, 8100), long{RASCS_Connected});
    EXPECT_EQ(b->ActiveHandleOf("fra b"), h);
    ASSERT_EQ(b->HangUp(h), kRasOk);
    EXPECT_EQ(StateAt(*a, h, 8100), long{RASCS_Disconnected});
    // Handles stay unique across writers.
    const RasHandle h2 = DialAt0(*b, SimModemNetwork::kDemoEntry);
    // If each instance counted for itself, the first handle from b could equal the one a gave out.
    EXPECT_NE(h2, h);
}

TEST_F(SimNet, NotifierReportsEachStateFromAnotherThread) {
    auto net = Open();
    ASSERT_EQ(net->AddEntry(Entry("Isdn", true), ""), kRasOk);
    std::mutex m;
    std::vector<std::uint32_t> states;
    // Stays true if the callback is never called, so the check that states is not empty has to
    // come with it.
    std::atomic<bool> otherThread = true;
    const auto self = std::this_thread::get_id();
    RasDialParams p;
    p.entryName = "Isdn";
    RasHandle h = 0;
    now = t0;
    ASSERT_EQ(net->Dial(
                  p,
                  [&](std::uint32_t state, std::uint32_t) {
                      const std::lock_guard lock(m);
                      states.push_back(state);
                      otherThread = otherThread && std::this_thread::get_id() != self;
                  },
                  h),
              kRasOk);
    // Moves the clock from 0 to 2200 in steps of 100, past the 2100 at which ISDN connects. The
    // real sleep in each step gives the notifier's thread time to notice the change.
    for (std::int64_t t = 0; t <= 2200; t += 100) {
        now = t0 + t;
        std::this_thread::sleep_for(std::chrono::milliseconds(70));
    }
    // Leaves time for the last state to be delivered before the lock is taken and the list
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::lock_guard lock(m);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), RASCS_OpenPort);
    EXPECT_EQ(states.back(), RASCS_Connected);
    // The state numbers rise along a successful dial, so sorted numbers mean that the states came
    // in the right order.
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end()));
    EXPECT_TRUE(std::adjacent_find(states.begin(), states.end()) == states.end()); // each once
    EXPECT_TRUE(otherThread);
}

TEST_F(SimNet, EntryDialogCreatesAndEdits) {
    auto net = Open();
    SimEntryFields answer{"Ny", "12345678", true, "u", "pw"};
    bool cancel = false;
    std::vector<bool> asked;
    // Takes the place of the dialog: it fills the fields from answer, and its return value tells
    // whether the user accepted. The test changes answer and cancel between the calls, which works
    // because they are captured by reference.
    net->SetEntryEditor([&](SimEntryFields& f, bool isNew) {
        asked.push_back(isNew);
        if (!isNew) {
            EXPECT_EQ(f.number, "12345678");
            EXPECT_TRUE(f.password.empty()); // the stored one is never shown
        }
        f = answer;
        return !cancel;
    });
    bool changed = false;
    std::string created;
    ASSERT_EQ(net->CreateEntry(changed, created), kRasOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(created, "Ny");
    // An empty password means that the stored one is kept, so it counts as no change.
    answer.password.clear();
    ASSERT_EQ(net->EditEntry("Ny", changed), kRasOk);
    EXPECT_FALSE(changed); // same fields, password kept
    answer.name = "Omdøbt";
    ASSERT_EQ(net->EditEntry("Ny", changed), kRasOk);
    EXPECT_TRUE(changed);
    SimEntry e;
    ASSERT_TRUE(net->GetEntry("Omdøbt", e));
    EXPECT_TRUE(e.isdn);
    // The password survived both edits, although neither of them supplied it.
    EXPECT_TRUE(CheckPassword(e.passwordHash, "pw"));
    answer.name = SimModemNetwork::kDemoEntry;
    // Renaming to the name of another entry is refused after the dialog has been answered.
    EXPECT_EQ(net->EditEntry("Omdøbt", changed), kRasErrAlreadyExists);
    cancel = true;
    ASSERT_EQ(net->CreateEntry(changed, created), kRasOk);
    EXPECT_FALSE(changed);
    EXPECT_EQ(net->EditEntry("Findes ikke", changed), kRasErrEntryNotFound);
    // Five dialogs: a creation, three edits and the cancelled creation. The unknown entry failed
    // before a dialog was opened.
    EXPECT_EQ(asked, (std::vector<bool>{true, false, false, false, true}));
}

// ---- the real kaldometer-modem, in its own process

using km::test::ToolRun;

class ModemTool : public ::testing::Test {
protected:
    // The tool keeps its network below this folder, in data/, so a SimModemNetwork opened there by
    // a test shares it.
    ToolRun Tool(const QStringList& args) { return km::test::RunModemTool(dir.path(), args); }
    QTemporaryDir dir;
};

TEST_F(ModemTool, CommandsAndExitCodes) {
    EXPECT_EQ(Tool({"entries"}).out, "Demo Internet\n");
    EXPECT_EQ(
        Tool({"add-entry", "Min ISP", "--number", "12", "--isdn", "--user", "u", "--password", "p"}).code, 0);
    const ToolRun dup = Tool({"add-entry", "min isp"});
    EXPECT_EQ(dup.code, 1);
    EXPECT_FALSE(dup.err.isEmpty());
    EXPECT_EQ(Tool({"entries"}).out, "Demo Internet\nMin ISP\n");
    EXPECT_EQ(Tool({"dial", "Min ISP", "--user", "u", "--password", "p"}).code, 0);
    const ToolRun status = Tool({"status"});
    EXPECT_EQ(status.code, 0);
    // The fields are handle, entry name, state number and state text, separated by tabs.
    const QStringList fields = status.out.trimmed().split('\t');
    ASSERT_EQ(fields.size(), 4) << status.out.toStdString();
    EXPECT_NE(fields[0].toUInt(), 0u);
    EXPECT_EQ(fields[1], "Min ISP");
    // The tool runs in real time, so the state can differ from run to run; the test checks that
    // the text belongs to the number.
    EXPECT_EQ(QString::fromStdString(TilstandTekst(fields[2].toUInt())), fields[3]);
    EXPECT_EQ(Tool({"dial", "Min ISP"}).code, 1); // already up
    EXPECT_EQ(Tool({"hangup", "Min ISP"}).code, 0);
    // 8193 is RASCS_Disconnected. The status has to be asked soon after the hangup, since a
    // disconnected line leaves the list after a second.
    EXPECT_TRUE(Tool({"status"}).out.contains("\t8193\tAfbrudt"));
    EXPECT_EQ(Tool({"hangup", "Min ISP"}).code, 1); // nothing live any more
    EXPECT_EQ(Tool({"remove-entry", "Min ISP"}).code, 0);
    EXPECT_EQ(Tool({"remove-entry", "Min ISP"}).code, 1);
    EXPECT_EQ(Tool({"drop", "Demo Internet"}).code, 1);

    // Wrong usage gives 2, as opposed to 1 for a proper command that fails: no command or an
    // unknown one, a missing name, values that cannot be read, an extra word, and an option the
    // command does not take.
    for (const QStringList& bad : {QStringList{}, QStringList{"fly"}, QStringList{"dial"},
                                   QStringList{"add-entry", "X", "--fail", "never"},
                                   QStringList{"add-entry", "X", "--drop-after", "soon"},
                                   QStringList{"status", "extra"}, QStringList{"hangup", "X", "--isdn"}}) {
        EXPECT_EQ(Tool(bad).code, 2) << bad.join(' ').toStdString();
    }
}

TEST_F(ModemTool, ADialOfTheToolReachesTheTracerInThisProcess) {
    SimModemNetwork net(dir.path().toStdString() + "/data/");
    DirectUiInvoker ui;
    // Without its own thread the tracer looks when Poll is called, so the test decides what
    // happens between two looks.
    TRasConnTrace trace(net, ui, {.intervalMs = 50, .startThread = false, .onThreadStart = {}});
    std::vector<std::string> seen;
    trace.OnConnectionAvail = [&](TRasConnTrace& t, RasHandle h) {
        RasConnRecord r;
        seen.push_back(t.FindConnection(h, r) ? std::string("avail ") + r.szEntryName : "avail ?");
    };
    trace.OnConnectionLost = [&](TRasConnTrace&, RasHandle) { seen.push_back("lost"); };
    trace.OnDisconnected = [&](TRasConnTrace&, RasHandle) { seen.push_back("disc"); };
    // A first look at a network without connections; it must report nothing.
    trace.Poll();
    ASSERT_EQ(Tool({"add-entry", "Hurtig", "--isdn"}).code, 0);
    ASSERT_EQ(Tool({"dial", "Hurtig"}).code, 0);
    trace.Poll();
    // Drop removes the connection at once, so the next poll finds it gone without having seen it
    // disconnected. It still reports the disconnect, and does so before the loss.
    ASSERT_EQ(Tool({"drop", "Hurtig"}).code, 0);
    trace.Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"avail Hurtig", "disc", "lost"}));
}

} // namespace

TEST_F(SimNet, TrafficCountsItsBytesAndItsRateUntilTheLineEndsAndEveryProcessSeesIt) {
    auto net = Open();
    const RasHandle h = DialAt0(*net, SimModemNetwork::kDemoEntry);
    RasLinkBytes b;
    ASSERT_EQ(net->GetLinkBytes(h, b), kRasOk);
    EXPECT_EQ(b.received + b.sent, 0u);
    now = base + 1000;
    // The first two numbers are bytes added at once, the next two are rates per second.
    // std::nullopt sets no rate for sending.
    ASSERT_EQ(net->Traffic(h, 5'000'000, 200'000, 1500, std::nullopt), kRasOk);
    now = base + 3000;
    ASSERT_EQ(net->GetLinkBytes(h, b), kRasOk);
    // 1500 a second from 1000 to 3000 makes 3000 bytes on top of the five million.
    EXPECT_EQ(b.received, 5'000'000u + 3000);
    EXPECT_EQ(b.sent, 200'000u);
    // A new rate keeps what the old one carried.
    ASSERT_EQ(net->Traffic(h, 0, 0, 0, 10), kRasOk);
    // The new rates are 0 for receiving and 10 for sending, so this one second adds ten sent bytes
    // and nothing received.
    now = base + 4000;
    ASSERT_EQ(net->HangUp(h), kRasOk);
    now = base + 4500; // still listed as disconnected: the counters stand still
    // A fresh instance knows the counters from the shared data alone.
    auto other = Open();
    ASSERT_EQ(other->GetLinkBytes(h, b), kRasOk);
    EXPECT_EQ(b.received, 5'000'000u + 3000);
    EXPECT_EQ(b.sent, 200'000u + 10);
    now = base + 60000;
    EXPECT_EQ(other->GetLinkBytes(h, b), kRasErrInvalidHandle);
    EXPECT_EQ(other->Traffic(h, 1, 1, std::nullopt, std::nullopt), kRasErrInvalidHandle);
}

TEST_F(ModemTool, TrafficOfTheToolReachesTheNetwork) {
    SimModemNetwork net(dir.path().toStdString() + "/data/");
    // The entry exists, but traffic needs a connection that is up.
    EXPECT_EQ(Tool({"traffic", "Demo Internet", "--rx", "5"}).code, 1) << "no live connection";
    ASSERT_EQ(Tool({"dial", "Demo Internet"}).code, 0);
    const RasHandle h = net.ActiveHandleOf("Demo Internet");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Tool({"traffic", "Demo Internet", "--rx", "5000000", "--tx", "200000"}).code, 0);
    RasLinkBytes b;
    ASSERT_EQ(net.GetLinkBytes(h, b), kRasOk);
    // No rate was given, so the totals stay exact however long the tool takes.
    EXPECT_EQ(b.received, 5'000'000u);
    EXPECT_EQ(b.sent, 200'000u);
    EXPECT_EQ(Tool({"traffic", "Demo Internet", "--rx", "lots"}).code, 2);
    EXPECT_EQ(Tool({"hangup", "Demo Internet"}).code, 0);
}
