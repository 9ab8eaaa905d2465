/*
 * Runs the NetworkManager adapter against a mock NetworkManager on a test bus and checks what a
 * caller of the RAS-like interface sees: entries, handles, states, error codes and notices. The
 * tests change profiles, devices and active connections in the mock; its signals reach the adapter
 * on another thread, so results are mostly polled with a time limit instead of read at once. Fixed
 * sleeps are used where something must not happen. The mock's log shows which D-Bus calls the
 * adapter made, and stopping and restarting the mock plays a NetworkManager that goes away.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include <QFile>
#include <QThread>

#include "platform/nm/NmDialupNetwork.h"
#include "platform/nm/NmState.h"
#include "support/NmMockBus.h"
#include "support/TempDir.h"

namespace km::platform::nm {
namespace {

using test::WaitFor;

constexpr const char* kActiveIface = "org.freedesktop.NetworkManager.Connection.Active";
constexpr const char* kDeviceIface = "org.freedesktop.NetworkManager.Device";

class NmNetwork : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so a machine that cannot start the
    // mock reports skipped tests, not failures.
    void SetUp() override {
        if (const std::string why = mock_.Start(); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    // Profiles and devices added before this call are there when the adapter first looks; later
    // ones reach it as changes. Tests that need other options build their own adapter.
    std::unique_ptr<NmDialupNetwork> Open() {
        NmOptions o;
        o.busAddress = mock_.Address();
        o.lingerMs = 400;
        return std::make_unique<NmDialupNetwork>(o);
    }

    // Returns a snapshot of at most eight records, cut to the count the adapter reports. It uses
    // EXPECT because the ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    std::vector<RasConnRecord> Conns(DialupNetwork& net) {
        std::array<RasConnRecord, 8> buf{};
        std::size_t n = 0;
        EXPECT_EQ(net.EnumConnections(buf, n), kRasOk);
        return {buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    static std::vector<std::string> Entries(DialupNetwork& net) {
        std::vector<std::string> names;
        EXPECT_EQ(net.EnumEntries(names), kRasOk);
        return names;
    }
    // A failed lookup gives all ones in both fields, which is no state the tests wait for. StateIs
    // therefore keeps waiting while a handle is unknown and returns false when time runs out,
    // instead of stopping the test.
    static std::pair<std::uint32_t, std::uint32_t> Status(DialupNetwork& net, RasHandle h) {
        RasConnStatus st;
        if (net.GetConnectStatus(h, st) != kRasOk) {
            return {0xFFFFFFFFu, 0xFFFFFFFFu};
        }
        return {st.rasconnstate, st.dwError};
    }
    static bool StateIs(DialupNetwork& net, RasHandle h, std::uint32_t state) {
        return WaitFor([&] { return Status(net, h).first == state; });
    }

    // Must stay above mock_, whose initializer takes its log path from this folder. Members are
    // destroyed in reverse order, so the folder also outlives the mock that logs into it.
    test::TempDir dir_;
    test::NmMockBus mock_{QString::fromStdString(dir_.File("mock.log"))};
};

// Type decides for gsm, pppoe and cdma, and a bluetooth profile counts with "dun" but not with
// "panu". Other types count only when metered: Hotspot with 1 is an entry, Hjemme with 2 is not.
// That leaves five of the eight.
TEST_F(NmNetwork, DialupProfilesAreTheEntriesAndFollowNetworkManager) {
    mock_.AddProfile("Mobil", "gsm");
    const QString cable = mock_.AddProfile("Kabel", "802-3-ethernet");
    mock_.AddProfile("DSL", "pppoe");
    mock_.AddProfile("Hotspot", "802-11-wireless", 1);
    mock_.AddProfile("Telefon", "bluetooth", -1, "dun");
    mock_.AddProfile("PAN", "bluetooth", -1, "panu");
    mock_.AddProfile("CDMA net", "cdma");
    mock_.AddProfile("Hjemme", "802-11-wireless", 2);
    auto net = Open();
    EXPECT_TRUE(net->Reachable());
    EXPECT_EQ(Entries(*net), (std::vector<std::string>{"Mobil", "DSL", "Hotspot", "Telefon", "CDMA net"}));
    EXPECT_EQ(net->EntryCount(), 5u);

    // Profiles added, marked metered and deleted while the program runs.
    mock_.AddProfile("Ny mobil", "gsm");
    mock_.MarkMetered(cable);
    // Five entries plus the new gsm profile and the cable now marked metered make seven. Kabel
    // appears between Mobil and DSL, where it was created, not at the end where it became an
    // entry.
    EXPECT_TRUE(WaitFor([&] { return Entries(*net).size() == 7; }));
    EXPECT_EQ(Entries(*net), (std::vector<std::string>{"Mobil", "Kabel", "DSL", "Hotspot", "Telefon",
                                                       "CDMA net", "Ny mobil"}));

    EXPECT_EQ(net->DeleteEntry("dsl"), kRasOk); // entry names ignore case
    EXPECT_EQ(net->DeleteEntry("PAN"), kRasErrEntryNotFound);
    EXPECT_EQ(net->DeleteEntry("DSL"), kRasErrEntryNotFound);
    EXPECT_EQ(Entries(*net),
              (std::vector<std::string>{"Mobil", "Kabel", "Hotspot", "Telefon", "CDMA net", "Ny mobil"}));
    EXPECT_TRUE(mock_.Log().contains("Delete")) << mock_.Log().toStdString();
    const QDBusMessage list = mock_.Call("/org/freedesktop/NetworkManager/Settings",
                                         "org.freedesktop.NetworkManager.Settings", "ListConnections", {});
    // Eight profiles at first and one added make nine; only DSL was deleted. A count of eight
    // shows that the refused deletion of PAN never removed the profile, although PAN does exist in
    // NetworkManager.
    EXPECT_EQ(qdbus_cast<QList<QDBusObjectPath>>(list.arguments().value(0)).size(), 8);
}

TEST_F(NmNetwork, ActivationByAnotherProgramGoesThroughTheStatesWithOneHandle) {
    const QString mobile = mock_.AddProfile("Mobil", "gsm");
    const QString cable = mock_.AddProfile("Kabel", "802-3-ethernet");
    const QString modem = mock_.AddModem("modem0", "ttyUSB0");
    const QString eth = mock_.AddEthernet("eth0");
    mock_.AddActive(eth, cable, "1", kAcActivated); // not dial-up: never listed
    auto net = Open();
    EXPECT_TRUE(Conns(*net).empty());

    // The connection is added while the adapter runs, so it is learnt of through a signal. The
    // handle read here is kept to the end, to show that one activation keeps one handle.
    const QString ac = mock_.AddActive(modem, mobile, "2", 1);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));
    const RasConnRecord r = Conns(*net).at(0);
    const RasHandle h = r.hrasconn;
    EXPECT_NE(h, 0u);
    EXPECT_STREQ(r.szEntryName, "Mobil");
    EXPECT_STREQ(r.szDeviceType, "modem");
    EXPECT_STREQ(r.szDeviceName, "ttyUSB0");

    // Several device states share one RAS state. Even an activated device gives only
    // Authenticated: Connected has to wait for the active connection itself to be activated, which
    // is done after the loop.
    const std::pair<std::uint32_t, std::uint32_t> steps[] = {
        {kDevPrepare, RASCS_OpenPort},      {kDevConfig, RASCS_ConnectDevice},
        {kDevNeedAuth, RASCS_Authenticate}, {kDevIpConfig, RASCS_Authenticated},
        {kDevIpCheck, RASCS_Authenticated}, {kDevActivated, RASCS_Authenticated},
    };
    for (const auto& [device, state] : steps) {
        mock_.SetDeviceState(modem, device);
        EXPECT_TRUE(StateIs(*net, h, state)) << device << " -> " << Status(*net, h).first;
    }
    mock_.SetActiveState(ac, kAcActivated);
    EXPECT_TRUE(StateIs(*net, h, RASCS_Connected));
    EXPECT_EQ(Status(*net, h).second, 0u);

    mock_.SetActiveState(ac, kAcDeactivating);
    EXPECT_TRUE(StateIs(*net, h, RASCS_Disconnected));
    mock_.SetDeviceState(modem, 30); // the device settles: still disconnected, not a new dial
    // A wrong change cannot be waited for, so the test allows time for the device signal to be
    // handled and then checks that state, error and handle are as before.
    QThread::msleep(100);
    EXPECT_EQ(Status(*net, h), (std::pair<std::uint32_t, std::uint32_t>{RASCS_Disconnected, 0u}));
    ASSERT_EQ(Conns(*net).size(), 1u);
    EXPECT_EQ(Conns(*net).at(0).hrasconn, h);

    mock_.RemoveActive(modem, ac);
    EXPECT_TRUE(WaitFor([&] { return Conns(*net).empty(); }));
    RasConnStatus st;
    EXPECT_EQ(net->GetConnectStatus(h, st), kRasErrInvalidHandle);

    // NetworkManager uses the object path again; the program sees a new connection.
    mock_.AddActive(modem, mobile, "2", 2);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));
    // The id "2" is used twice, so a handle tied to the object path alone would come back and a
    // caller would take the new call for the old one.
    EXPECT_NE(Conns(*net).at(0).hrasconn, h);
    EXPECT_NE(Conns(*net).at(0).hrasconn, 0u);
    EXPECT_EQ(Status(*net, Conns(*net).at(0).hrasconn).first, RASCS_Connected);
}

TEST_F(NmNetwork, AFailedActivationReportsWhy) {
    const QString mobile = mock_.AddProfile("Mobil", "gsm");
    const QString modem = mock_.AddModem("modem0", "ttyUSB0");
    auto net = Open();
    struct Case {
        bool deviceReason; // the device's state change, else the active connection's
        std::uint32_t reason;
        std::uint32_t error;
    };
    // For example, device reason 23 must come out as line busy, and reason 6 on the active
    // connection as no answer. The last row is an end without an error: the state becomes
    // Disconnected with code 0.
    const Case cases[] = {
        {true, 23, kRasErrLineBusy},     {true, 26, kRasErrNoAnswer},
        {true, 7, kRasErrAuthFailure},   {true, 25, kNmErrNoCarrier},
        {true, 1, kNmErrDeviceError},    {true, 12, kNmErrPppStart},
        {true, 14, kNmErrPppFailed},     {true, 17, kNmErrNoAddress},
        {true, 31, kNmErrMobileNetwork}, {true, 46, kNmErrSim},
        {true, 27, kNmErrHardware},      {false, 10, kRasErrAuthFailure},
        {false, 6, kRasErrNoAnswer},     {false, 2, 0u},
    };
    // Counts up so that the cases get the ids 10 to 23 and none of them meets the object path of
    // an earlier one.
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.deviceReason ? "device " : "active ") << c.reason);
        const QString ac = mock_.AddActive(modem, mobile, QString::number(n++), kAcActivating);
        mock_.SetDeviceState(modem, kDevConfig);
        ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));
        const RasHandle h = Conns(*net).at(0).hrasconn;
        // The failure is sent only once the adapter has shown the dialing state, so the reason
        // belongs to a call that is known and under way.
        ASSERT_TRUE(StateIs(*net, h, RASCS_ConnectDevice));
        if (c.deviceReason) {
            mock_.EmitSignal(modem, kDeviceIface, "StateChanged", "uuu",
                             {uint(kDevFailed), uint(kDevConfig), c.reason});
        } else {
            mock_.EmitSignal(ac, kActiveIface, "StateChanged", "uu", {uint(kAcDeactivated), c.reason});
        }
        EXPECT_TRUE(StateIs(*net, h, RASCS_Disconnected));
        EXPECT_EQ(Status(*net, h).second, c.error);
        mock_.RemoveActive(modem, ac); // the device moves on to "disconnected" first
        // The first reason has to stick: the device's later move carries no failure of its own and
        // must not wipe the code before a caller has read it.
        EXPECT_EQ(Status(*net, h).second, c.error);
        ASSERT_TRUE(WaitFor([&] { return Conns(*net).empty(); }));
    }
    EXPECT_EQ(net->ErrorText(kRasErrLineBusy), "Linjen er optaget.");
    EXPECT_EQ(net->ErrorText(kNmErrNoCarrier), "Der er ingen bærebølge.");
    EXPECT_EQ(net->ErrorText(kNmErrPppStart), "PPP-forbindelsen kunne ikke startes.");
    // Each error in the table needs a text of its own instead of the fallback for unknown codes.
    // Code 0 is left out because it means no error.
    for (const Case& c : cases) {
        if (c.error != 0) {
            EXPECT_FALSE(net->ErrorText(c.error).starts_with("Ukendt fejl")) << c.error;
        }
    }
}

TEST_F(NmNetwork, DialsAndHangsUpThroughNetworkManager) {
    const QString mobile = mock_.AddProfile("Mobil", "gsm");
    mock_.AddProfile("Kabel", "802-3-ethernet");
    mock_.AddModem("modem0", "ttyUSB0");
    auto net = Open();

    // Guards notes and otherThread, which the callback writes on the adapter's side while the test
    // reads them.
    std::mutex m;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> notes;
    const Qt::HANDLE caller = QThread::currentThreadId();
    // Starts true and is combined with each note, so a single callback on the calling thread turns
    // it false for good. It proves something only because notes is first seen to be non-empty.
    bool otherThread = true;
    RasDialParams p;
    // Lower case on purpose: the entry is found regardless of case, and the record further down
    // still carries the profile's own spelling.
    p.entryName = "mobil";
    RasHandle h = 0;
    ASSERT_EQ(net->Dial(
                  p,
                  [&](std::uint32_t s, std::uint32_t e) {
                      const std::lock_guard lock(m);
                      otherThread = otherThread && QThread::currentThreadId() != caller;
                      notes.emplace_back(s, e);
                  },
                  h),
              kRasOk);
    ASSERT_NE(h, 0u);
    ASSERT_EQ(Conns(*net).size(), 1u); // listed as soon as Dial returns
    EXPECT_EQ(Conns(*net).at(0).hrasconn, h);
    EXPECT_STREQ(Conns(*net).at(0).szEntryName, "Mobil");
    EXPECT_TRUE(StateIs(*net, h, RASCS_Connected));
    EXPECT_TRUE(WaitFor([&] {
        const std::lock_guard lock(m);
        return !notes.empty() && notes.back().first == RASCS_Connected;
    }));
    {
        const std::lock_guard lock(m);
        EXPECT_TRUE(otherThread);
    }
    // The two "/" are D-Bus paths meaning none given: NetworkManager itself picks the device and
    // the specific object.
    EXPECT_TRUE(mock_.Log().contains("ActivateConnection \"" + mobile + "\" \"/\" \"/\""))
        << mock_.Log().toStdString();

    // The entry is already up, so a second dial is refused and the handle stays 0. The two names
    // after it fail for other reasons: Kabel is a profile but no dial-up entry, and a blank name
    // is no name at all.
    RasHandle again = 0;
    EXPECT_EQ(net->Dial(p, {}, again), kRasErrPortAlreadyOpen);
    EXPECT_EQ(again, 0u);
    p.entryName = "Kabel";
    EXPECT_EQ(net->Dial(p, {}, again), kRasErrEntryNotFound);
    p.entryName = " ";
    EXPECT_EQ(net->Dial(p, {}, again), kRasErrInvalidParameter);

    EXPECT_EQ(net->HangUp(h), kRasOk);
    EXPECT_EQ(Status(*net, h).first, RASCS_Disconnected); // at once, and for a moment after
    EXPECT_TRUE(mock_.Log().contains("DeactivateConnection")) << mock_.Log().toStdString();
    // The ended call stays listed for a while, so a polling caller can still see Disconnected.
    // Once it has left the list, its handle is invalid and a second hang-up fails.
    EXPECT_TRUE(WaitFor([&] { return Conns(*net).empty(); }));
    EXPECT_EQ(net->HangUp(h), kRasErrInvalidHandle);

    // Hung up, the entry can be dialed again.
    p.entryName = "Mobil";
    // An empty callback is accepted: a caller may dial without notes and poll instead. The new
    // call gets a handle of its own.
    EXPECT_EQ(net->Dial(p, {}, again), kRasOk);
    EXPECT_NE(again, h);
}

TEST_F(NmNetwork, ARefusedDialFailsAtOnceWithTheReason) {
    mock_.AddProfile("Mobil", "gsm");
    // Replaces the mock's activation with Python code that raises PermissionDenied, so the D-Bus
    // call itself fails and no active connection ever appears.
    mock_.ReplaceMethod("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager",
                        "ActivateConnection", "ooo", "o",
                        "raise dbus.exceptions.DBusException('not authorised', "
                        "name='org.freedesktop.NetworkManager.PermissionDenied')");
    auto net = Open();
    RasDialParams p;
    p.entryName = "Mobil";
    // Starts non-zero so that the check for 0 below shows that a failed Dial clears it.
    RasHandle h = 7;
    int notes = 0;
    EXPECT_EQ(net->Dial(
                  p, [&](std::uint32_t, std::uint32_t) { ++notes; }, h),
              kNmErrAccessDenied);
    EXPECT_EQ(h, 0u);
    EXPECT_TRUE(Conns(*net).empty());
    // Gives a stray note time to arrive. The refusal is told by the return value alone, so the
    // callback must not run as well.
    QThread::msleep(100);
    EXPECT_EQ(notes, 0);
    EXPECT_EQ(net->ErrorText(kNmErrAccessDenied), "NetworkManager nægtede adgang.");
}

// Reading connections, states and entries has to be answered from what the adapter already holds,
// because callers poll often. Any call it made would show up as a difference in the mock's log.
TEST_F(NmNetwork, PollingMakesNoDBusCalls) {
    const QString mobile = mock_.AddProfile("Mobil", "gsm");
    const QString modem = mock_.AddModem("modem0", "ttyUSB0");
    mock_.AddActive(modem, mobile, "3", kAcActivated);
    auto net = Open();
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));
    const RasHandle h = Conns(*net).at(0).hrasconn;
    ASSERT_TRUE(StateIs(*net, h, RASCS_Connected));
    // Lets the calls from opening and from the first connection reach the log before the copy is
    // taken; a late line would look like a call made by polling.
    QThread::msleep(200);
    const QString idle = mock_.Log();
    std::array<RasConnRecord, 64> buf{};
    for (int i = 0; i < 200; ++i) {
        std::size_t n = 0;
        ASSERT_EQ(net->EnumConnections(buf, n), kRasOk);
        ASSERT_EQ(n, 1u);
        RasConnStatus st;
        ASSERT_EQ(net->GetConnectStatus(buf[0].hrasconn, st), kRasOk);
        std::vector<std::string> names;
        ASSERT_EQ(net->EnumEntries(names), kRasOk);
    }
    // Calls may be logged late or made from another thread, so the comparison waits after the last
    // round.
    QThread::msleep(200);
    EXPECT_EQ(mock_.Log(), idle) << mock_.Log().mid(idle.size()).toStdString();
    // Too small a buffer: the count needed and nothing filled; a wrong record size.
    std::array<RasConnRecord, 1> one{};
    std::size_t n = 0;
    mock_.AddActive(modem, mock_.AddProfile("DSL", "pppoe"), "4", kAcActivated);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 2; }));
    const qsizetype quiet = mock_.Log().size();
    EXPECT_EQ(net->EnumConnections(one, n), kRasErrBufferTooSmall);
    // Two connections against room for one: the count tells the caller how large a buffer to
    // bring, and the untouched handle shows that no partial list is written.
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(one[0].hrasconn, 0u);
    // The caller states the record size in the first record. A wrong one is reported even though
    // the buffer is also too small, so the size is checked first.
    one[0].dwSize = 411;
    EXPECT_EQ(net->EnumConnections(one, n), kRasErrInvalidSize);
    QThread::msleep(200);
    EXPECT_EQ(mock_.Log().size(), quiet) << mock_.Log().mid(quiet).toStdString();
    // The log does see the adapter's calls.
    EXPECT_EQ(net->HangUp(h), kRasOk);
    EXPECT_TRUE(WaitFor([&] { return mock_.Log().mid(quiet).contains("DeactivateConnection"); }));
}

// What the tracer takes: every state NetworkManager went through since it last asked, in order.
std::vector<std::uint32_t> Steps(DialupNetwork& net, RasHandle h) {
    std::vector<RasStateStep> steps;
    std::vector<std::uint32_t> states;
    // Reading takes the steps away, so two calls in a row differ: the second gives only the
    // present state. A failed call gives an empty list, which then fails the comparison in the
    // test.
    if (net.GetConnectSteps(h, steps) == kRasOk) {
        for (const RasStateStep& s : steps) {
            states.push_back(s.state);
        }
    }
    return states;
}

TEST_F(NmNetwork, StatesBetweenTwoPollsAreKeptAndAConnectionFirstSeenUpStartsAtOpenPort) {
    using S = std::vector<std::uint32_t>;
    const QString mobile = mock_.AddProfile("Mobil", "gsm");
    const QString cable = mock_.AddProfile("Kabel", "802-3-ethernet", 1);
    const QString modem = mock_.AddModem("modem0", "ttyUSB0");
    const QString eth = mock_.AddEthernet("eth0");
    mock_.AddActive(eth, cable, "1", kAcActivated); // up before the program looked: no call starts
    auto net = Open();
    // Charging here starts at Connected, not at the first state seen.
    EXPECT_EQ(net->ChargedFrom(), ChargeStart::Connected);
    ASSERT_EQ(Conns(*net).size(), 1u);
    const RasHandle before = Conns(*net).at(0).hrasconn;
    // This connection was up at the adapter's first look, so it has no start to tell. One that
    // comes up later gets an OpenPort step as well, as the end of this test shows.
    EXPECT_EQ(Steps(*net, before), S{RASCS_Connected});

    // Dialing, then three device states, none of them asked for in between.
    const QString ac = mock_.AddActive(modem, mobile, "2", kAcActivating);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 2; }));
    const RasHandle h = Conns(*net).at(1).hrasconn;
    mock_.SetDeviceState(modem, kDevPrepare); // the mock shows its device activated at first
    ASSERT_TRUE(StateIs(*net, h, RASCS_OpenPort));
    // Only the two ends are checked, because the number of steps before this point depends on when
    // the adapter looked. Reading them also empties the list for the exact comparison that
    // follows.
    const S first = Steps(*net, h);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), RASCS_OpenPort);
    EXPECT_EQ(first.back(), RASCS_OpenPort);
    mock_.SetDeviceState(modem, kDevConfig);
    mock_.SetDeviceState(modem, kDevNeedAuth);
    mock_.SetDeviceState(modem, kDevIpConfig);
    // Waits only for the last of the three device states. Asking for the state takes no steps
    // away, so the two in between must still be there for the next line.
    ASSERT_TRUE(StateIs(*net, h, RASCS_Authenticated));
    EXPECT_EQ(Steps(*net, h), (S{RASCS_ConnectDevice, RASCS_Authenticate, RASCS_Authenticated}));
    EXPECT_EQ(Steps(*net, h), S{RASCS_Authenticated}) << "taken once; the present state stays";
    mock_.SetActiveState(ac, kAcActivated);
    ASSERT_TRUE(StateIs(*net, h, RASCS_Connected));
    EXPECT_EQ(Steps(*net, h), S{RASCS_Connected});
    mock_.RemoveActive(modem, ac);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));

    // Up before the adapter first saw it: the call still starts where every activation does.
    mock_.RemoveActive(eth, mock_.AddActive(eth, mobile, "3", kAcActivated));
    const QString fast = mock_.AddActive(eth, cable, "4", kAcActivated);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 2; }));
    // The connection has been seen before this pause, so its first step must be at least 200 ms
    // old when read.
    QThread::msleep(200);
    std::vector<RasStateStep> steps;
    // Calls the adapter directly because Steps keeps the states and drops the ages.
    ASSERT_EQ(net->GetConnectSteps(Conns(*net).at(1).hrasconn, steps), kRasOk);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].state, RASCS_OpenPort);
    EXPECT_EQ(steps[1].state, RASCS_Connected);
    EXPECT_GE(steps[0].ageMs, 200) << "its age counts from when the adapter first saw it";
    mock_.RemoveActive(eth, fast);
}

// The adapter fetches a connection it has just learnt of; the signals NetworkManager sent before that
// answer still wait in the adapter's queue and must not take the state fetched back to earlier ones.
TEST_F(NmNetwork, SignalsOlderThanTheStateFetchedDoNotTakeItBack) {
    using S = std::vector<std::uint32_t>;
    const QString mobile = mock_.AddProfile("Mobil", "gsm");
    const QString modem = mock_.AddModem("modem0", "ttyUSB0");
    auto net = Open();
    // Shared with the adapter's thread: hold keeps it inside the notice, and held tells the test
    // that it has got there.
    std::atomic<bool> hold = false, held = false;
    net->SetChangeNotice([&] {
        while (hold) { // the adapter's thread, busy elsewhere
            held = true;
            QThread::msleep(5);
        }
    });
    // Set before the profile is added, since that change is what triggers the notice. Waiting for
    // held then makes sure that the activation and device changes below queue up behind a busy
    // thread.
    hold = true;
    mock_.AddProfile("Kabel", "802-3-ethernet");
    ASSERT_TRUE(WaitFor([&] { return held.load(); }));
    const QString ac = mock_.AddActive(modem, mobile, "2", kAcActivating);
    for (const std::uint32_t device : {kDevPrepare, kDevConfig, kDevIpConfig}) {
        mock_.SetDeviceState(modem, device);
    }
    hold = false;
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));
    const RasHandle h = Conns(*net).at(0).hrasconn;
    QThread::msleep(300); // the older signals are handled meanwhile
    // The fetch finds the device at its last state, which gives Authenticated. If the queued
    // signals counted, the list would go on with OpenPort and ConnectDevice from kDevPrepare and
    // kDevConfig.
    EXPECT_EQ(Steps(*net, h), (S{RASCS_OpenPort, RASCS_Authenticated}));
    mock_.SetActiveState(ac, kAcActivated);
    ASSERT_TRUE(StateIs(*net, h, RASCS_Connected)) << "the signals after the fetch count";
    EXPECT_EQ(Steps(*net, h), S{RASCS_Connected});
    mock_.RemoveActive(modem, ac);
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).empty(); }));

    // A dial that had failed already when it was fetched: why it failed is in the older signals alone.
    held = false;
    hold = true;
    mock_.AddProfile("Kabel 2", "802-3-ethernet");
    ASSERT_TRUE(WaitFor([&] { return held.load(); }));
    const QString failed = mock_.AddActive(modem, mobile, "3", kAcActivating);
    mock_.SetDeviceState(modem, kDevConfig);
    // Reason 12 travels in this signal alone. The two changes after it leave the device settled
    // and the connection deactivated, so a fetch shows that the dial ended but not why.
    mock_.EmitSignal(modem, kDeviceIface, "StateChanged", "uuu", {uint(kDevFailed), uint(kDevConfig), 12u});
    mock_.SetDeviceState(modem, 30);
    mock_.SetActiveState(failed, kAcDeactivated);
    hold = false;
    ASSERT_TRUE(WaitFor([&] { return Conns(*net).size() == 1; }));
    const RasHandle f = Conns(*net).at(0).hrasconn;
    EXPECT_TRUE(WaitFor([&] { return Status(*net, f).first == RASCS_Disconnected; }));
    // The older signals may not set the state back, yet the reason in them is still taken: 12
    // gives the same code as in the table of failed activations.
    EXPECT_EQ(Status(*net, f).second, kNmErrPppStart);
    mock_.RemoveActive(modem, failed);
    // The notice refers to hold and held, which are destroyed before net, so it is taken off
    // first.
    net->SetChangeNotice({});
}

TEST_F(NmNetwork, ARestartedNetworkManagerIsAskedAgainUntilItAnswersAndPhonebookChangesAreTold) {
    mock_.AddProfile("Mobil", "gsm");
    auto net = Open();
    std::mutex m;
    int notices = 0;
    net->SetPhonebookNotice([&] {
        const std::lock_guard lock(m);
        ++notices;
    });
    // Reads the count under the same lock the notice takes, since the notice may run on another
    // thread.
    auto told = [&] {
        const std::lock_guard lock(m);
        return notices;
    };
    const QString dsl = mock_.AddProfile("DSL", "pppoe");
    EXPECT_TRUE(WaitFor([&] { return told() == 1; }));
    mock_.AddProfile("Kabel", "802-3-ethernet"); // not an entry: nothing to tell
    // Deletes the profile over the bus as another program would, not through the adapter. Kabel
    // told nothing, so this is the second notice.
    mock_.Call(dsl, "org.freedesktop.NetworkManager.Settings.Connection", "Delete", {});
    EXPECT_TRUE(WaitFor([&] { return told() == 2; }));
    EXPECT_EQ(Entries(*net), std::vector<std::string>{"Mobil"});

    // It goes; it takes its name again before its objects answer.
    mock_.StopMock();
    ASSERT_TRUE(WaitFor([&] { return !net->Reachable(); }));
    // The mock owns its bus name again but has no objects yet. Reachable must stay false until
    // NetworkManager answers, so owning the name is not enough.
    ASSERT_EQ(mock_.StartBareMock(), "");
    QThread::msleep(400);
    EXPECT_FALSE(net->Reachable());
    mock_.ExportObjects();
    mock_.AddProfile("Mobil", "gsm");
    EXPECT_TRUE(WaitFor([&] { return net->Reachable() && net->EntryCount() == 1; }));
    // Between the export and the profile the phonebook is empty for a moment; an adapter that asks just
    // then tells that change and the one back (seen on a loaded machine). A restart alone tells nothing.
    const int efter = told();
    // The two notices so far came from adding and deleting DSL. An empty phonebook seen in between
    // adds one for the loss and one for the return, which makes four; three would mean a change
    // told only halfway.
    EXPECT_TRUE(efter == 2 || efter == 4) << efter << ": the same phonebook as before it went";
}

// NetworkManager killed during two calls and started again: it takes one connection back (the same
// profile on the same device), the other is gone.
TEST_F(NmNetwork, ARestartKeepsACallStillActiveAndEndsOneGoneWhenItWasLastSeenUp) {
    using S = std::vector<std::uint32_t>;
    // Fixed ids let the profiles created after the restart count as the same ones, although the
    // mock builds them anew.
    const QString mobileUuid = "3c2e1d5a-5b9e-4a51-9a0c-6f1d2b7e8a01";
    const QString dslUuid = "9d8c7b6a-1e2f-4a3b-8c4d-5e6f7a8b9c02";
    QString mobile = mock_.AddProfile("Mobil", "gsm", -1, {}, mobileUuid);
    const QString dsl = mock_.AddProfile("DSL", "pppoe", -1, {}, dslUuid);
    QString modem = mock_.AddModem("modem0", "ttyUSB0");
    const QString eth = mock_.AddEthernet("eth0");
    NmOptions o;
    o.busAddress = mock_.Address();
    o.lingerMs = 400;
    // Bounds the wait for a call to return after a restart. It is short here so that the call that
    // never does ends within the test.
    o.resumeWaitMs = 1500;
    NmDialupNetwork net(o);
    mock_.AddActive(modem, mobile, "2", kAcActivated);
    mock_.AddActive(eth, dsl, "3", kAcActivated);
    ASSERT_TRUE(WaitFor([&] { return Conns(net).size() == 2; }));
    RasHandle hm = 0, hd = 0;
    for (const RasConnRecord& r : Conns(net)) {
        (std::string(r.szEntryName) == "Mobil" ? hm : hd) = r.hrasconn;
    }
    ASSERT_TRUE(StateIs(net, hm, RASCS_Connected));
    ASSERT_TRUE(StateIs(net, hd, RASCS_Connected));
    // Takes away the steps of going up, so that later readings show only what happened from the
    // loss onwards.
    Steps(net, hm);
    Steps(net, hd);

    mock_.StopMock();
    ASSERT_TRUE(WaitFor([&] { return !net.Reachable(); }));
    // Read after the loss has been noticed, so it is not earlier than the loss itself.
    const auto lost = std::chrono::steady_clock::now();
    EXPECT_EQ(Conns(net).size(), 2u) << "both stay as they were while it is away";
    EXPECT_EQ(Status(net, hm).first, RASCS_Connected);
    EXPECT_EQ(Status(net, hd).first, RASCS_Connected);
    // Nobody can carry out the hang-up now, so it fails and leaves the call as it was. The state
    // is not changed on a mere request.
    EXPECT_EQ(net.HangUp(hd), kNmErrNotReachable);
    // Puts time between the loss and the restart, so the age checked below can tell an end dated
    // at the loss from one dated when NetworkManager came back.
    QThread::msleep(300);

    ASSERT_EQ(mock_.StartMock(), "");
    mobile = mock_.AddProfile("Mobil", "gsm", -1, {}, mobileUuid);
    mock_.AddProfile("DSL", "pppoe", -1, {}, dslUuid);
    modem = mock_.AddModem("modem0", "ttyUSB0");
    mock_.AddEthernet("eth0");
    // The connection returns under id "4" instead of "2", so its path is no help in finding the
    // old call. It is also still activating, and a plain reading of its state would show the call
    // as down.
    const QString back = mock_.AddActive(modem, mobile, "4", kAcActivating);
    mock_.SetDeviceState(modem, kDevConfig);
    QThread::msleep(200);
    EXPECT_EQ(Status(net, hm).first, RASCS_Connected) << "taken back through its states: still up";
    mock_.SetActiveState(back, kAcActivated);

    // DSL has its profile and device back but no active connection, so its call ends. The limit of
    // five seconds leaves ample room beyond the 1500 ms of resumeWaitMs.
    ASSERT_TRUE(WaitFor([&] { return Status(net, hd).first == RASCS_Disconnected; }, 5000));
    std::vector<RasStateStep> steps;
    ASSERT_EQ(net.GetConnectSteps(hd, steps), kRasOk);
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lost);
    EXPECT_EQ(steps.back().state, RASCS_Disconnected);
    EXPECT_EQ(steps.back().error, 0u);
    EXPECT_GE(steps.back().ageMs, since.count()) << "it ended when NetworkManager went away";
    EXPECT_EQ(Status(net, hm), (std::pair<std::uint32_t, std::uint32_t>{RASCS_Connected, 0u}));
    // A lone Connected means that neither an end nor a new start was recorded, which a caller that
    // charges by steps would count as a second call.
    EXPECT_EQ(Steps(net, hm), S{RASCS_Connected}) << "one call, never down in between";
    // The call taken back must follow its new active connection, or its real end would go
    // unnoticed.
    mock_.SetActiveState(back, kAcDeactivated);
    EXPECT_TRUE(StateIs(net, hm, RASCS_Disconnected));
    EXPECT_EQ(Status(net, hm).second, 0u);
}

TEST_F(NmNetwork, WithoutNetworkManagerNothingHangsAndItIsPickedUpWhenItStarts) {
    mock_.StopMock();
    // Waits until the bus name is free, so that the adapter opens with no NetworkManager there.
    ASSERT_TRUE(WaitFor([&] { return !mock_.HasOwner(); }));
    auto net = Open();
    std::atomic<int> notices = 0;
    net->SetPhonebookNotice([&] { ++notices; });
    EXPECT_FALSE(net->Reachable());
    std::vector<std::string> names;
    EXPECT_EQ(net->EnumEntries(names), kNmErrNotReachable);
    // Entries are refused with an error while connections are an empty list with kRasOk, which
    // Conns checks. A polling caller needs no special case for a missing NetworkManager.
    EXPECT_TRUE(Conns(*net).empty());
    RasDialParams p;
    p.entryName = "Mobil";
    RasHandle h = 0;
    EXPECT_EQ(net->Dial(p, {}, h), kNmErrNotReachable);
    EXPECT_FALSE(net->ErrorText(kNmErrNotReachable).empty());

    ASSERT_EQ(mock_.StartMock(), "");
    mock_.AddProfile("Mobil", "gsm");
    // The same adapter object recovers without being opened again, so a program started before
    // NetworkManager does not need a restart.
    EXPECT_TRUE(WaitFor([&] { return net->Reachable() && net->EntryCount() == 1; }));
    // The program read an empty phonebook at its start: the first list is news to it.
    EXPECT_TRUE(WaitFor([&] { return notices > 0; })) << "the first phonebook is told";
    mock_.StopMock();
    EXPECT_TRUE(WaitFor([&] { return !net->Reachable(); }));

    NmOptions none;
    // Here the bus itself is missing, not only the service on it. The time limit includes the
    // constructor, which must give up quickly because it would hold up the start of the program.
    none.busAddress = "unix:path=/nonexistent/kaldometer-bus";
    const auto start = std::chrono::steady_clock::now();
    NmDialupNetwork absent(none);
    EXPECT_FALSE(absent.Reachable());
    EXPECT_TRUE(Conns(absent).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(NmNetwork, EntriesAreCreatedAndEditedInTheConnectionEditor) {
    mock_.AddProfile("Mobil", "gsm", -1, {}, "5d2f0c6e-1111-4222-8333-944455556666");
    const QString editor = QString::fromStdString(dir_.File("editor"));
    const QString args = QString::fromStdString(dir_.File("editor.args"));
    QFile script(editor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Stands in for nm-connection-editor: notes its arguments, and "creates" a profile when asked.
    script.write(
        QStringLiteral(
            "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n"
            "[ \"$1\" = --create ] && exec '%2' -c 'import dbus; b = dbus.bus.BusConnection(\"%3\"); "
            "dbus.Interface(b.get_object(\"org.freedesktop.NetworkManager\", "
            "\"/org/freedesktop/NetworkManager/Settings\"), \"org.freedesktop.NetworkManager.Settings\")"
            ".AddConnection({\"connection\": {\"id\": \"Ny forbindelse\", \"type\": \"gsm\", "
            "\"uuid\": \"0a0b0c0d-0000-4000-8000-000000000001\"}})'\nexit 0\n")
            .arg(args, mock_.Python(), QString::fromStdString(mock_.Address()))
            .toUtf8());
    script.close();
    // The script is closed first, so that its text is written out and Linux does not refuse to run
    // a file still open for writing. Without the execute bit it could not be started as the
    // editor.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    NmOptions o;
    o.busAddress = mock_.Address();
    o.editor = editor.toStdString();
    NmDialupNetwork net(o);
    bool changed = false;
    std::string created;
    // The new profile comes into being through the script's own call to the mock, so its name has
    // to be found among the profiles afterwards; the editor hands nothing back.
    ASSERT_EQ(net.CreateEntry(changed, created), kRasOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(created, "Ny forbindelse");
    EXPECT_EQ(Entries(net), (std::vector<std::string>{"Mobil", "Ny forbindelse"}));
    // Reset so that the true below comes from EditEntry and not from the creation before it.
    changed = false;
    ASSERT_EQ(net.EditEntry("MOBIL", changed), kRasOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(net.EditEntry("Ukendt", changed), kRasErrEntryNotFound);
    QFile noted(args);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    // Two lines mean two starts of the editor: the unknown entry never got that far. Editing names
    // the profile by its id, not by the name "MOBIL" the caller gave.
    EXPECT_EQ(QString::fromUtf8(noted.readAll()), "--create\n--edit=5d2f0c6e-1111-4222-8333-944455556666\n");

    o.editor = dir_.File("no-such-editor");
    // A second adapter is built because the options are given at construction. With no program at
    // the path, the creation reports a missing editor and no change.
    NmDialupNetwork without(o);
    EXPECT_EQ(without.CreateEntry(changed, created), kNmErrNoEditor);
    EXPECT_FALSE(changed);
}

} // namespace
} // namespace km::platform::nm
