// A disk that fails under the resident program: full from the n-th write of a call's end on, failing its
// n-th sync on, or remounted read-only in the middle of a call. The user is told once, nothing else is
// damaged, and the next start brings the call back once.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <thread>

#include "CrashRig.h"
#include "TestConfig.h"
#include "support/FileText.h"

namespace km::crash {
namespace {

using namespace std::chrono_literals;
using km::test::FileContents;
using km::test::WaitUntil;
using km::test::WriteFileContents;

// Drives the resident program through a disk fault, once for each row of the table at the end. A
// call is dialled, a fault file is written, the call is hung up, and after the stop the program
// starts again with the fault removed. SetUp seeds settings, a modem entry and a November record
// whose file must keep the same bytes throughout. ThisMonth and Told read back the current month's
// records and the error lines, from which the test judges both runs. The fault file must be gone
// before the second start, since that run is expected to finish the recording.
struct Fault {
    const char* name;
    int err;
    const char* kind; // write, sync or change (every change)
    int nth;
    bool midCall;        // from a moment in the call on, else from its end on
    bool stopsTheAppend; // the call's append to its data file is among the calls that fail
};

class DeviceFault : public ::testing::TestWithParam<Fault> {
protected:
    Rig rig;
    // Built from rig.data, so rig has to stay declared above it.
    std::string november = rig.data + "km112026.dat";

    void SetUp() override {
        ASSERT_EQ(rig.Run("kaldometer-cli",
                          {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}, false),
                  0);
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"ISDN", "1"}, {"Forbindelse", "Net"}, {"BUSekunder", "1"}}) {
            ASSERT_EQ(rig.Run("kaldometer-cli", {"reg", "set", "Start", name, value}, false), 0);
        }
        ASSERT_EQ(rig.Run("kaldometer-modem", {"add-entry", "Net", "--isdn"}, false), 0);
        ASSERT_EQ(rig.Run("kaldometer-cli",
                          {"add", november, "--date", "2026-11-03", "--time", "10:00", "--connection", "Net",
                           "--seconds", "60", "--ore", "100"},
                          false),
                  0);
    }

    std::vector<TOpkald> ThisMonth() const {
        return RecordsOf(FileContents(rig.MonthFile(LocalNow())), nullptr);
    }

    // The failures the user was told of, each with how often it was told.
    static std::map<std::string, int> Told(const std::string& dialogs) {
        // The whole line is the key: the same text twice gives one entry of 2, two different texts
        // give two entries of 1.
        std::map<std::string, int> told;
        for (const std::string& line : km::test::SplitLines(dialogs)) {
            if (line.find("kunne ikke") != std::string::npos) {
                ++told[line];
            }
        }
        return told;
    }
};

TEST_P(DeviceFault, TheUserIsToldOnceAndTheNextStartBringsTheCallBack) {
    const Fault f = GetParam();
    const std::string novemberBefore = FileContents(november);
    rig.StartResident("ok");
    ASSERT_EQ(rig.Run("kaldometer-modem", {"dial", "Net"}, false), 0);
    // Gives the stored seconds only while Registreret reads 0; in other states, or with Sek empty,
    // it gives -1, which cannot end the wait below.
    const auto sek = [&] {
        const std::string s = rig.Reg("SidsteOpkald", "Sek", false);
        return rig.Reg("SidsteOpkald", "Registreret", false) == "0" && !s.empty() ? std::stoi(s) : -1;
    };
    int backedUp = -1;
    // The value that ends the wait stays in backedUp, at least 2, and is the lower bound for the
    // recovered call.
    ASSERT_TRUE(WaitUntil([&] { return (backedUp = sek()) >= 2; }, 20s)) << FileContents(rig.dump);
    const std::string fault =
        std::to_string(f.err) + " " + f.kind + " " + std::to_string(f.nth) + " " + rig.root + "/";
    // The preload library starts its count when it sees a changed fault file, so NTH counts from
    // here and not from the start of the program.
    WriteFileContents(rig.fault, fault);
    if (f.midCall) {
        std::this_thread::sleep_for(2500ms); // backups fail meanwhile
    }
    ASSERT_EQ(rig.Run("kaldometer-modem", {"hangup", "Net"}, false), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return FileContents(rig.dump).find("Net afbrudt") != std::string::npos; }, 10s))
        << FileContents(rig.dump);
    std::this_thread::sleep_for(500ms);
    rig.StopResident(); // the disk is still failing at the close
    // Removed only after the stop, so the closing writes still meet the fault and the next start
    // does not.
    std::filesystem::remove(rig.fault);

    const std::string told = FileContents(rig.dialogs);
    for (const auto& [message, times] : Told(told)) {
        EXPECT_EQ(times, 1) << message;
    }
    const bool recorded = !ThisMonth().empty();
    // Proves that the fault took effect: without this a row whose fault hit nothing would pass.
    if (f.stopsTheAppend) {
        EXPECT_FALSE(recorded) << "the fault never reached the data file";
    }
    // The other rows leave open whether the append succeeded, but a call missing from its file
    // must have been reported.
    if (!recorded) {
        EXPECT_FALSE(Told(told).empty())
            << "the call did not reach its data file and the user was not told:\n"
            << told;
    }
    EXPECT_EQ(FileContents(november), novemberBefore);

    std::filesystem::remove(rig.dialogs);
    rig.StartResident("ok", false);
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::string waiting;
            rig.Run("kaldometer-cli", {"reg", "list", "SidsteOpkald\\Ventende"}, false, &waiting);
            // An empty Registreret also differs from 0, so the waiting list and the month's file
            // are checked as well.
            return rig.Reg("SidsteOpkald", "Registreret", false) != "0" && waiting.empty() &&
                   !ThisMonth().empty();
        },
        10s))
        << FileContents(rig.dialogs);
    rig.StopResident();
    const std::vector<TOpkald> calls = ThisMonth();
    // A lost call would give 0 here, and one recorded by both runs 2.
    ASSERT_EQ(calls.size(), 1u) << "after the next start; the first run told:\n" << told;
    // With 2 seconds backed up, a recovered call of 3 passes and one of 1 fails.
    EXPECT_GE(calls[0].Sek, backedUp);
    EXPECT_EQ(rig.Reg("Start", "ISDN", false), "1");
    EXPECT_EQ(FileContents(november), novemberBefore);
    const std::string ini = FileContents(rig.data + "kaldomtr.ini");
    // An ini file cut off in the middle of a line lacks the final line break and fails here.
    EXPECT_TRUE(ini.empty() || (ini.starts_with("[") && ini.ends_with("\r\n"))) << ini;
}

// The name of each row becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Disk, DeviceFault,
    ::testing::Values(Fault{"FullAtTheFirstWriteOfTheEnd", ENOSPC, "write", 1, false, true},
                      Fault{"FullAtTheSecondWriteOfTheEnd", ENOSPC, "write", 2, false, false},
                      Fault{"FullAtTheThirdWriteOfTheEnd", ENOSPC, "write", 3, false, false},
                      Fault{"FullAtTheFourthWriteOfTheEnd", ENOSPC, "write", 4, false, false},
                      Fault{"FullAtTheFifthWriteOfTheEnd", ENOSPC, "write", 5, false, false},
                      Fault{"FullAtTheSixthWriteOfTheEnd", ENOSPC, "write", 6, false, false},
                      Fault{"FailingAtTheFirstSyncOfTheEnd", EIO, "sync", 1, false, false},
                      Fault{"FailingAtTheSecondSyncOfTheEnd", EIO, "sync", 2, false, false},
                      Fault{"FailingAtTheThirdSyncOfTheEnd", EIO, "sync", 3, false, false},
                      Fault{"ReadOnlyFromTheMiddleOfTheCall", EROFS, "change", 1, true, true}),
    [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

} // namespace
} // namespace km::crash
