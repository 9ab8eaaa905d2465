// The kernel-link network against real kernel links, in a network namespace of the test's own (root);
// the links are veth pairs named as pppd names its interfaces, brought up and down by the test or by a
// fake pon and poff.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "app/ConnTrace.h"
#include "platform/link/LinkDialupNetwork.h"
#include "platform/link/PppFejl.h"
#include "support/FileText.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace km::platform::link {
namespace {

using namespace std::chrono_literals;
using test::FileContents;
using test::WaitUntil;
using test::WriteFileContents;

// Runs a shell script to its end; its exit status.
int Sh(const std::string& script) {
    test::Launch l;
    l.program = "/bin/sh";
    l.args = {"-c", script};
    l.env = test::EnvironmentWith({});
    pid_t pid = -1;
    if (test::Spawn(l, pid) != 0) {
        // Anything but 0 will do: a shell that cannot be started then fails the callers' checks as
        // a failing script does.
        return -1;
    }
    return test::WaitExit(pid, 10s);
}

// A veth pair whose first end is name (down, or up with an address), the other end up.
std::string AddLink(const std::string& name, bool up) {
    // The other end is put up at once because a veth end has a carrier only while its peer is up;
    // a test can then work the connection from the first end alone. Only the text is built here:
    // it runs when a caller gives it to Sh or puts it into the fake pon.
    std::string s =
        "ip link add " + name + " type veth peer name p-" + name + " && ip link set p-" + name + " up";
    if (up) {
        s += " && ip addr add 10.9.0.1/32 dev " + name + " && ip link set " + name + " up";
    }
    return s;
}

// What the tracer raised, one line per event.
struct Events {
    // Guards both lists, which the handlers fill on the polling thread while the test reads them.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> names; // entry name of each new connection
    void Add(std::string line) {
        const std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
    // Returns a copy, so the caller can go through the lines without the lock while new ones are
    // added.
    std::vector<std::string> Copy() {
        const std::lock_guard lock(mutex);
        return lines;
    }
    std::vector<std::string> Names() {
        const std::lock_guard lock(mutex);
        return names;
    }
    // The prefix may be the event's word alone, for the events of all connections, or the word
    // with a handle after it.
    std::size_t Count(const std::string& prefix) {
        const std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
    }
};

// The tracer's events run on its polling thread, from the moment Open() lets them.
class GatedUi : public DirectUiInvoker {
public:
    // Nothing sets open_ back to false, so once the gate is open later calls pass without waiting.
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    bool InvokeAndWait(std::function<void()> fn) override {
        {
            std::unique_lock lock(mutex_);
            // The condition covers an Open() that came before the wait, which would otherwise be
            // missed, and a wakeup without cause.
            cv_.wait(lock, [this] { return open_; });
        }
        // The gate's mutex is released by now, so a handler does not run while holding it.
        return DirectUiInvoker::InvokeAndWait(std::move(fn));
    }
    // Opens the gate as well, since a thread waiting in InvokeAndWait would otherwise stay there
    // for good when a test ends early. The base is interrupted first, so a call let through by
    // this finds the interrupt already made.
    void Interrupt() override {
        DirectUiInvoker::Interrupt();
        Open();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Runs each test in a network namespace of its own, entered in SetUp and left in TearDown. SetUp
// points options_ at folders and commands in the temporary folder; a test adds its peers, fake
// commands and changed options before it calls Start(), which makes the network and the tracer on
// it. After that the test changes links with Sh, waits with Saw and compares what events_ has
// collected.
class LinkNet : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root for a network namespace of its own";
        }
        // After unshare this descriptor is the way back to the old namespace. Close-on-exec keeps
        // it out of the shells the test starts.
        home_ = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        // unshare moves the calling thread only. Threads and processes started later begin in the
        // new namespace, so this must come before Start() and before any link is made.
        if (home_ < 0 || ::unshare(CLONE_NEWNET) != 0) {
            GTEST_SKIP() << "cannot make a network namespace here";
        }
        // Tries out what the tests depend on, the ip command and veth links, so that a machine
        // without them skips the tests instead of failing them. Deleting one end of the pair
        // removes both.
        if (Sh("ip link set lo up && " + AddLink("kmprobe0", false) + " && ip link del kmprobe0") != 0) {
            GTEST_SKIP() << "cannot make veth links here";
        }
        std::filesystem::create_directories(dir_.File("peers"));
        std::filesystem::create_directories(dir_.File("run"));
        std::filesystem::create_directories(dir_.File("bin"));
        options_.mapper.peers = dir_.File("peers");
        options_.mapper.run = dir_.File("run");
        // The peer's name takes the place of %s and reaches the command as one argument, whatever
        // characters it holds.
        options_.opkald = dir_.File("bin/pon") + " %s";
        options_.afbryd = dir_.File("bin/poff") + " %s";
        options_.lingerMs = 500;
    }
    void TearDown() override {
        // The tracer holds a reference to the network and asks it from its polling thread, so it
        // has to go first.
        trace_.reset();
        net_.reset();
        // Back to the namespace the test began in: the next test of this process must not see these links.
        if (home_ >= 0) {
            // TearDown also runs when SetUp skipped the test; without root home_ is still -1 and
            // there is nothing to return to.
            EXPECT_EQ(::setns(home_, CLONE_NEWNET), 0);
            ::close(home_);
        }
    }

    // The fake pon: writes its arguments, then what the peer's file says after "#pon ".
    void FakeCommands(const std::string& pon, const std::string& poff) {
        // Each argument gets a line of its own, so a name split at its blanks would show as
        // several lines. The lines are appended, so a second run would show as well. The texts
        // given in pon and poff are shell code that runs after this, with the peer's name in $1.
        WriteFileContents(dir_.File("bin/pon"),
                          "#!/bin/sh\nprintf '%s\\n' \"$@\" >>" + dir_.File("pon.args") + "\n" + pon + "\n");
        WriteFileContents(dir_.File("bin/poff"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >>" +
                                                     dir_.File("poff.args") + "\n" + poff + "\n");
        ::chmod(dir_.File("bin/pon").c_str(), 0755);
        ::chmod(dir_.File("bin/poff").c_str(), 0755);
    }
    // A file in the peers folder is all an entry needs, and the file's name is the entry's name.
    void Peer(const std::string& name) { WriteFileContents(dir_.File("peers/" + name), "noauth\n"); }

    // Call this when the peers, commands and options are in place. A link that is already up is
    // then reported as connected from the start, while one that appears later begins as dialing.
    void Start() {
        net_ = std::make_unique<LinkDialupNetwork>(options_);
        ASSERT_TRUE(net_->Watching());
        trace_ = std::make_unique<TRasConnTrace>(*net_, ui_);
        // The handlers are read on the polling thread: it raises nothing before they are all in place.
        struct Open {
            GatedUi& ui;
            // Opening in the destructor puts it after the last handler below, and the gate is
            // opened however the function is left from here on.
            ~Open() { ui.Open(); }
        } open{ui_};
        // The low 16 bits of dwSize carry the connection's state here, which is why the tests
        // expect kDialing or kConnected after "avail".
        trace_->OnConnectionAvail = [this](TRasConnTrace& t, RasHandle h) {
            RasConnRecord r;
            t.FindConnection(h, r);
            events_.Add("avail " + std::to_string(h) + " " + std::to_string(r.dwSize & 0xFFFF));
            // Add() has taken and released the same mutex, which is not recursive: a lock held
            // around both would block this thread on itself.
            const std::lock_guard lock(events_.mutex);
            events_.names.push_back(r.szEntryName);
        };
        trace_->OnStateChange = [this](TRasConnTrace&, RasHandle h, int o, int n) {
            events_.Add("change " + std::to_string(h) + " " + std::to_string(o) + " " + std::to_string(n));
        };
        trace_->OnDisconnected = [this](TRasConnTrace&, RasHandle h) {
            events_.Add("disc " + std::to_string(h));
        };
        trace_->OnConnectionLost = [this](TRasConnTrace&, RasHandle h) {
            events_.Add("lost " + std::to_string(h));
        };
    }
    // Counts from the start of the test, not from the last call: to wait for a second connection's
    // end, n must be 2. Gives false after 5 s.
    bool Saw(const std::string& prefix, std::size_t n = 1) {
        return WaitUntil([&] { return events_.Count(prefix) >= n; }, 5s);
    }
    // The events of one connection, without its handle.
    std::vector<std::string> Of(RasHandle h) {
        std::vector<std::string> out;
        const std::string id = " " + std::to_string(h);
        for (const std::string& l : events_.Copy()) {
            const std::size_t sp = l.find(' ');
            const std::string rest = l.substr(sp);
            // The handle must be the whole rest or have a blank after it, so handle 1 does not
            // take the lines of handle 12. For handle 3, "change 3 5 6" becomes "change 5 6".
            if (rest == id || rest.starts_with(id + " ")) {
                out.push_back(l.substr(0, sp) + rest.substr(id.size()));
            }
        }
        return out;
    }
    // The handles stand in the order in which the connections were reported.
    std::vector<RasHandle> Handles() {
        std::vector<RasHandle> out;
        for (const std::string& l : events_.Copy()) {
            if (l.starts_with("avail ")) {
                // The 6 skips "avail " with its blank, and stoul stops at the blank before the
                // state.
                out.push_back(static_cast<RasHandle>(std::stoul(l.substr(6))));
            }
        }
        return out;
    }

    test::TempDir dir_;
    LinkOptions options_;
    GatedUi ui_;
    int home_ = -1;
    Events events_;
    std::unique_ptr<LinkDialupNetwork> net_;
    std::unique_ptr<TRasConnTrace> trace_;
};

// Kept as text because events are compared as whole lines.
const std::string kDialing = std::to_string(RASCS_ConnectDevice);
const std::string kConnected = std::to_string(RASCS_Connected);
const std::string kDisconnected = std::to_string(RASCS_Disconnected);

TEST_F(LinkNet, ALinkIsDialingThenConnectedThenEndedWhenDownAndLostWhenRemoved) {
    Start();
    ASSERT_EQ(Sh(AddLink("ppp0", false)), 0);
    ASSERT_TRUE(Saw("avail"));
    ASSERT_EQ(Sh("ip addr add 10.9.0.1/32 dev ppp0 && ip link set ppp0 up"), 0);
    ASSERT_TRUE(Saw("change"));
    ASSERT_EQ(Sh("ip link set ppp0 down"), 0);
    ASSERT_TRUE(Saw("disc"));
    // Taking the link down brings this event too: the connection is given up although the
    // interface still exists.
    ASSERT_TRUE(Saw("lost"));
    const std::vector<RasHandle> h = Handles();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(Of(h[0]),
              (std::vector<std::string>{"avail " + kDialing, "change " + kDialing + " " + kConnected,
                                        "change " + kConnected + " " + kDisconnected, "disc", "lost"}));
    EXPECT_EQ(events_.Names(), std::vector<std::string>{"ppp0"});
    // The same interface up again is a new call of the same entry; removed, it ends without a down.
    ASSERT_EQ(Sh("ip link set ppp0 up"), 0);
    ASSERT_TRUE(Saw("avail", 2));
    ASSERT_EQ(Sh("ip link del ppp0"), 0);
    ASSERT_TRUE(Saw("lost", 2));
    const std::vector<RasHandle> again = Handles();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(again[1], again[0]);
    EXPECT_EQ(Of(again[1]).back(), "lost");
    // No down was made before the removal, yet the connection is told as disconnected, once,
    // before it is lost.
    EXPECT_EQ(events_.Count("disc " + std::to_string(again[1])), 1u);
    EXPECT_EQ(events_.Names(), (std::vector<std::string>{"ppp0", "ppp0"}));
    std::vector<std::string> entries;
    ASSERT_EQ(net_->EnumEntries(entries), kRasOk);
    EXPECT_EQ(entries, std::vector<std::string>{"ppp0"}); // seen once, one entry
}

TEST_F(LinkNet, OtherInterfacesAreNoConnections) {
    Start();
    // eth7 is made first and removed first, so by the time wwan0 has been seen and lost, a report
    // of eth7 would be expected in the list too.
    ASSERT_EQ(Sh(AddLink("eth7", true) + " && " + AddLink("wwan0", true)), 0);
    ASSERT_TRUE(Saw("avail"));
    ASSERT_EQ(Sh("ip link del eth7 && ip link del wwan0"), 0);
    ASSERT_TRUE(Saw("lost"));
    EXPECT_EQ(events_.Names(), std::vector<std::string>{"wwan0"});
}

TEST_F(LinkNet, TenShortCallsAreEachReportedInOrder) {
    Start();
    std::string script = "set -e";
    for (int i = 0; i < 10; ++i) {
        // Each link lasts a few milliseconds and the next one has the same name, so the ten
        // handles below show that calls are not told apart by the interface's name.
        script += "; " + AddLink("ppp0", true) + "; sleep 0.003; ip link del ppp0";
    }
    ASSERT_EQ(Sh(script), 0);
    ASSERT_TRUE(Saw("lost", 10));
    const std::vector<RasHandle> h = Handles();
    ASSERT_EQ(h.size(), 10u);
    for (RasHandle one : h) {
        SCOPED_TRACE(one);
        const std::vector<std::string> ev = Of(one);
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.front(), "avail " + kDialing); // it appeared while watched: a new call
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "change " + kDialing + " " + kConnected), 1);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "disc"), 1);
        EXPECT_EQ(ev.back(), "lost");
    }
}

TEST_F(LinkNet, ALinkUpBeforeTheStartIsListedWithoutAChange) {
    ASSERT_EQ(Sh(AddLink("ppp0", true)), 0);
    Start();
    ASSERT_TRUE(Saw("avail"));
    ASSERT_EQ(Sh("ip link set ppp0 down"), 0);
    ASSERT_TRUE(Saw("disc"));
    const std::vector<RasHandle> h = Handles();
    ASSERT_EQ(h.size(), 1u);
    // There is no "lost" at the end because the list is read as soon as "disc" is seen; the
    // connection is given up only later.
    EXPECT_EQ(Of(h[0]), (std::vector<std::string>{"avail " + kConnected,
                                                  "change " + kConnected + " " + kDisconnected, "disc"}));
}

TEST_F(LinkNet, TwoLinksAtOnceAreTwoConnectionsAndOneRemovedEndsOnlyItself) {
    Start();
    ASSERT_EQ(Sh(AddLink("ppp0", true) + " && " + AddLink("ppp1", true)), 0);
    ASSERT_TRUE(Saw("avail", 2));
    // Both must be connected before one is removed, or the list of the kept one could still be
    // short of its change.
    ASSERT_TRUE(Saw("change", 2));
    ASSERT_EQ(Sh("ip link del ppp1"), 0);
    ASSERT_TRUE(Saw("lost"));
    const std::vector<RasHandle> h = Handles();
    ASSERT_EQ(h.size(), 2u);
    // Either link may be reported first, so the handles are told apart by the name at the same
    // place in the other list.
    const RasHandle gone = events_.Names()[0] == "ppp1" ? h[0] : h[1];
    const RasHandle kept = gone == h[0] ? h[1] : h[0];
    EXPECT_EQ(Of(gone).back(), "lost");
    EXPECT_EQ(Of(kept),
              (std::vector<std::string>{"avail " + kDialing, "change " + kDialing + " " + kConnected}));
    RasConnStatus st;
    // Asks the network itself, not the tracer: the kept handle must still be valid there after the
    // other link has gone.
    ASSERT_EQ(net_->GetConnectStatus(kept, st), kRasOk);
    EXPECT_EQ(st.rasconnstate, RASCS_Connected);
    EXPECT_STREQ(st.szDeviceName, "ppp0");
}

TEST_F(LinkNet, PppdsPidFileNamesTheLinkAndAPeerIsNoSecondEntry) {
    Peer("Udbyder");
    // The first line is the pid of a process that is alive, here the test's own, and the second is
    // the interface. Through it ppp3 gets the name Udbyder, while wwan1 has no such file and goes
    // by its own name.
    WriteFileContents(dir_.File("run/ppp-Udbyder.pid"), std::to_string(::getpid()) + "\nppp3\n");
    Start();
    std::vector<std::string> entries;
    ASSERT_EQ(net_->EnumEntries(entries), kRasOk);
    EXPECT_EQ(entries, std::vector<std::string>{"Udbyder"});
    ASSERT_EQ(Sh(AddLink("ppp3", true) + " && " + AddLink("wwan1", true)), 0);
    ASSERT_TRUE(Saw("avail", 2));
    const std::vector<std::string> n = events_.Names();
    // Compared as sets, since the two links may be reported in either order.
    EXPECT_EQ(std::set<std::string>(n.begin(), n.end()), (std::set<std::string>{"Udbyder", "wwan1"}));
    ASSERT_EQ(net_->EnumEntries(entries), kRasOk);
    EXPECT_EQ(entries, (std::vector<std::string>{"Udbyder", "wwan1"}));
    // A peer is a file of pppd's and stays; a link seen is forgotten until it comes again.
    EXPECT_EQ(net_->DeleteEntry("Udbyder"), kLinkErrEntriesAreFiles);
    // The case of the name does not matter here either, and the next call shows that the entry is
    // gone.
    EXPECT_EQ(net_->DeleteEntry("WWAN1"), kRasOk);
    EXPECT_EQ(net_->DeleteEntry("wwan1"), kRasErrEntryNotFound);
    ASSERT_EQ(net_->EnumEntries(entries), kRasOk);
    EXPECT_EQ(entries, std::vector<std::string>{"Udbyder"});
}

TEST_F(LinkNet, ADialIsTheLinkItBringsUpUnderThePeersNameAndHangsUpThroughPoff) {
    Peer("Udbyder");
    // The script plays pppd. It writes the pid file before it makes the link, so the link can be
    // matched with its peer as soon as it appears; the other way round it could first be seen
    // under the name ppp0. The fake poff removes both.
    FakeCommands("printf '%s\\n%s\\n' $$ ppp0 >" + dir_.File("run/ppp-$1.pid") + "\n" + AddLink("ppp0", true),
                 "rm -f " + dir_.File("run/ppp-$1.pid") + "; ip link del ppp0");
    Start();
    std::mutex m;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> told;
    RasDialParams p;
    p.entryName = "udbyder"; // compared without regard to case; the file's own name is dialed
    RasHandle h = 0;
    ASSERT_EQ(net_->Dial(
                  p,
                  [&](std::uint32_t s, std::uint32_t e) {
                      const std::lock_guard lock(m);
                      told.emplace_back(s, e);
                  },
                  h),
              kRasOk);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(Saw("change"));
    EXPECT_EQ(Handles(), std::vector<RasHandle>{h}); // the dial's handle is the link's
    EXPECT_EQ(events_.Names(), std::vector<std::string>{"Udbyder"});
    EXPECT_EQ(FileContents(dir_.File("pon.args")), "Udbyder\n");
    RasHandle again = 0;
    // The entry still has its connection, so the second dial is refused by Dial itself.
    EXPECT_EQ(net_->Dial(p, {}, again), kRasErrPortAlreadyOpen);
    // HangUp only has poff run with the peer's name; the end of the connection is then seen from
    // the link's removal, as for any other link.
    ASSERT_EQ(net_->HangUp(h), kRasOk);
    ASSERT_TRUE(Saw("lost"));
    EXPECT_EQ(FileContents(dir_.File("poff.args")), "Udbyder\n");
    const std::lock_guard lock(m);
    // The dial's own news: its states up to connected, and no error.
    EXPECT_NE(std::find(told.begin(), told.end(), std::make_pair(std::uint32_t{RASCS_Connected}, 0u)),
              told.end());
    // Checked after the hang-up, so it also shows that an end asked for has brought no error by
    // then.
    EXPECT_TRUE(std::all_of(told.begin(), told.end(), [](const auto& t) { return t.second == 0; }));
}

TEST_F(LinkNet, APppdThatStaysWithItsCallTellsWhyItEndedButNotWhenItWasStopped) {
    // As pppd with nodetach: the command lasts as long as its link, then ends as the peer's file says.
    WriteFileContents(dir_.File("peers/Modem"), "#link ppp0\n#end exit 16\n");         // the modem hung up
    WriteFileContents(dir_.File("peers/Stoppet"), "#link ppp1\n#end kill -TERM $$\n"); // poff's signal
    // The script takes the interface from the peer's "#link" line, writes the pid file and makes
    // the link. It then looks every 20 ms until the link is gone, and only then runs the "#end"
    // line. The command's exit therefore comes after the link's removal, which is the order the
    // network has to cope with here.
    FakeCommands("f=" + dir_.File("peers/$1") +
                     "; i=$(sed -n 's/^#link //p' $f)\nprintf '%s\\n%s\\n' $$ $i >" +
                     dir_.File("run/ppp-$1.pid") + "\n" + AddLink("$i", true) +
                     "\nwhile ip link show $i >/dev/null 2>&1; do sleep 0.02; done\neval \"$(sed -n 's/^#end "
                     "//p' $f)\"",
                 "exit 0");
    Start();
    std::mutex m;
    std::vector<std::uint32_t> errors;
    const auto notifier = [&](std::uint32_t, std::uint32_t e) {
        const std::lock_guard lock(m);
        // The states on the way up come with 0 and are left out, so the list holds reasons for an
        // end only.
        if (e != 0) {
            errors.push_back(e);
        }
    };
    RasDialParams p;
    RasHandle h = 0;
    for (const char* peer : {"Modem", "Stoppet"}) {
        SCOPED_TRACE(peer);
        p.entryName = peer;
        ASSERT_EQ(net_->Dial(p, notifier, h), kRasOk);
        const std::size_t n = events_.Count("change");
        ASSERT_TRUE(Saw("change", n + 1)); // connected
        ASSERT_EQ(Sh(std::string("ip link del ") + (peer == std::string("Modem") ? "ppp0" : "ppp1")), 0);
        ASSERT_TRUE(Saw("lost", peer == std::string("Modem") ? 1 : 2));
        EXPECT_EQ(Handles().back(), h); // the dial's own link
    }
    // "lost" does not mean that the reason is there: the command notices the missing link up to 20
    // ms later and exits after that.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::lock_guard lock(m);
            return !errors.empty();
        },
        5s));
    std::this_thread::sleep_for(300ms); // the second pppd has ended too by now
    const std::lock_guard lock(m);
    // One reason for two calls: exit status 16 of the first. The second command was ended by
    // SIGTERM, which counts as stopped and is not told as an error.
    EXPECT_EQ(errors, std::vector<std::uint32_t>{PppdFejl(16)});
    EXPECT_EQ(LinkErrorText(PppdFejl(16)), "Modemet lagde på.");
}

TEST_F(LinkNet, AFailedDialTellsPppdsReasonAndIsNeverAConnection) {
    Peer("Udbyder");
    FakeCommands("exit 8", "exit 0");
    Start();
    std::mutex m;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> told;
    RasDialParams p;
    p.entryName = "Udbyder";
    RasHandle h = 0;
    ASSERT_EQ(net_->Dial(
                  p,
                  [&](std::uint32_t s, std::uint32_t e) {
                      const std::lock_guard lock(m);
                      told.emplace_back(s, e);
                  },
                  h),
              kRasOk);
    // Dial has answered kRasOk because the command could be started; that it failed is told
    // through the notifier afterwards.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::lock_guard lock(m);
            return !told.empty();
        },
        5s));
    {
        const std::lock_guard lock(m);
        // The command's exit status 8 is told as 1008, the number ErrorText takes below. It is the
        // only news: no state on the way up comes before it.
        EXPECT_EQ(told, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{RASCS_Disconnected, 1008u}}));
    }
    EXPECT_EQ(net_->ErrorText(1008), "Opkaldsscriptet mislykkedes.");
    RasConnStatus st;
    // Once the failure is told, the dial's handle is no longer valid.
    EXPECT_EQ(net_->GetConnectStatus(h, st), kRasErrInvalidHandle);
    // That nothing happens cannot be waited for, so a wrong event gets a fixed time to show
    // itself.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(events_.Copy().empty()); // never listed: nothing to charge
}

TEST_F(LinkNet, ADialWhosePppdWentOnAloneAndBroughtNoLinkEndsAfterItsWait) {
    Peer("Udbyder");
    FakeCommands("exit 0", "exit 0"); // pon's default: pppd detaches at once
    // How long the dial waits for a link after its command has ended well. It is short to keep the
    // test quick, but must leave time for the status call below, which needs the dial still on its
    // way.
    options_.linkVentMs = 300;
    Start();
    std::mutex m;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> told;
    RasDialParams p;
    p.entryName = "Udbyder";
    RasHandle h = 0;
    const auto notifier = [&](std::uint32_t s, std::uint32_t e) {
        const std::lock_guard lock(m);
        told.emplace_back(s, e);
    };
    ASSERT_EQ(net_->Dial(p, notifier, h), kRasOk);
    RasConnStatus st;
    EXPECT_EQ(net_->GetConnectStatus(h, st), kRasOk); // on its way, though not listed
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::lock_guard lock(m);
            return !told.empty();
        },
        5s));
    {
        const std::lock_guard lock(m);
        // Exit status 0 gives no reason of pppd's, so the network tells an error of its own.
        EXPECT_EQ(told, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                            {RASCS_Disconnected, kLinkErrNoLink}}));
    }
    EXPECT_EQ(net_->ErrorText(kLinkErrNoLink), "Forbindelsen kom ikke op.");
    EXPECT_TRUE(events_.Copy().empty());
}

TEST_F(LinkNet, ADialCommandThatCannotStartIsTheDialsOwnError) {
    Peer("Udbyder");
    options_.opkald = dir_.File("bin/findes-ikke") + " %s";
    Start();
    RasDialParams p;
    p.entryName = "Udbyder";
    // Not 0, so the check below shows that a failed Dial clears the handle.
    RasHandle h = 7;
    // A command that cannot be started is answered by Dial at once, which is why no notifier is
    // needed here.
    EXPECT_EQ(net_->Dial(p, {}, h), kLinkErrDialCommand);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(net_->ErrorText(kLinkErrDialCommand), "Opkaldskommandoen kan ikke startes.");
    // Nothing of it is left to block the next dial ("already open").
    EXPECT_EQ(net_->Dial(p, {}, h), kLinkErrDialCommand);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(events_.Copy().empty());
}

TEST_F(LinkNet, OnlyAPeerOfTheFolderIsDialedAndItsNameIsOneWord) {
    // The name holds blanks and a command substitution. If a shell read it as code, a file named
    // pwned would appear in the working folder, which is checked at the end.
    Peer("Min $(touch pwned) udbyder");
    FakeCommands("exit 0", "exit 0");
    Start();
    RasHandle h = 0;
    RasDialParams p;
    // A name with no file, a path and a word that looks like an option: each is refused because it
    // is not the name of a peer.
    for (const char* name : {"Andet", "../peers/Min", "-d"}) {
        p.entryName = name;
        EXPECT_EQ(net_->Dial(p, {}, h), kRasErrEntryNotFound) << name;
    }
    // Blanks alone count as no name given, which is a different error from a name that is not
    // found.
    p.entryName = "  ";
    EXPECT_EQ(net_->Dial(p, {}, h), kRasErrInvalidParameter);
    // The refused names must not have reached the command at all, not even to fail there.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("pon.args")));
    p.entryName = "Min $(touch pwned) udbyder";
    ASSERT_EQ(net_->Dial(p, {}, h), kRasOk);
    // Dial does not wait for the command, so the test has to.
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_.File("pon.args")); }, 5s));
    EXPECT_EQ(FileContents(dir_.File("pon.args")), "Min $(touch pwned) udbyder\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // A link that is no peer cannot be hung up from here.
    ASSERT_EQ(Sh(AddLink("wwan0", true)), 0);
    ASSERT_TRUE(Saw("avail"));
    // The link has no peer name to give to poff, so the call is refused and the link stays up.
    EXPECT_EQ(net_->HangUp(Handles().front()), kLinkErrCannotHangUp);
}

} // namespace
} // namespace km::platform::link
