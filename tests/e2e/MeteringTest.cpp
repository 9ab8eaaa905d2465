// The resident program meters a call that another dialer makes on the simulated network, records it in
// the month's data file, and recovers a call cut short by a kill at its next start.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestConfig.h"
#include "calllog/Opkald.h"
#include "common/DateTime.h"
#include "common/Faelles.h"
#include "metering/DialupNetwork.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using km::test::FileContents;
using km::test::WaitUntil;

// Local wall-clock time as a day number with a fraction, comparable with the Start of a record.
// Seconds and milliseconds come from the same reading of the clock, so they belong together. A day
// has 86 400 000 ms, so 500 ms add about 0.0000058. In tm, years count from 1900 and months from
// 0: 100 and 2 become March 2000.
km::TDateTime LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return km::EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                              tm.tm_sec) +
           static_cast<double>(ms) / 86400000.0;
}

// The tests drive three programs over one home and one simulated network: kaldometer-modem makes
// the calls, the resident program meters them, and kaldometer-cli reads back the settings. The
// paths are built from dir, which must stay declared first.
struct Metering : ::testing::Test {
    km::test::TempDir dir;
    std::string home = dir.File("home");
    std::string calls = dir.File("calls") + "/";
    std::string dump = dir.File("status.txt");
    std::string dialogLog = dir.File("dialogs.txt");
    pid_t pid = -1;

    // ISDN is set both in the settings and on the modem's entry, and the price check below passes
    // --isdn too; the three must agree for the amounts to match.
    void SetUp() override {
        std::filesystem::create_directories(calls);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}),
                  0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Opkaldsmappe", calls}), 0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "ISDN", "1"}), 0);
        ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "Forbindelse", "Net"}), 0);
        ASSERT_EQ(Run("kaldometer-modem", {"add-entry", "Net", "--isdn"}), 0);
    }
    // Does nothing when the test has already stopped the program itself, since Stop then left pid
    // at -1.
    void TearDown() override { Stop(SIGTERM); }

    // Returns the exit status; the output is handed over only when out is given.
    int Run(const std::string& program, const std::vector<std::string>& args, std::string* out = nullptr) {
        const km::test::RunResult r =
            km::test::RunCapturing({"KALDOMETER_HOME=" + home, "KALDOMETER_NET=sim"}, program, args, dir);
        if (out != nullptr) {
            *out = r.out;
        }
        return r.status;
    }

    // Line ends are removed so that "1\n" compares equal to "1". The exit status is not looked at,
    // so callers must compare with the value they expect.
    std::string Reg(const std::string& section, const std::string& name) {
        std::string out;
        Run("kaldometer-cli", {"reg", "get", section, name}, &out);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
            out.pop_back();
        }
        return out;
    }

    // The resident program, offscreen, answering its message boxes with answer.
    void Start(const std::string& answer, std::vector<std::string> args = {}) {
        std::vector<std::string> env = km::test::ResidentEnv(home, dump);
        env.push_back("KALDOMETER_DIALOG_ANSWER=" + answer);
        env.push_back("KALDOMETER_DIALOG_LOG=" + dialogLog);
        ASSERT_EQ(km::test::Spawn({"kaldometer", std::move(args), env, "", ""}, pid), 0);
        // Ready once it has made the stored connection current.
        ASSERT_TRUE(WaitUntil([&] { return FileContents(dump).find("Net") != std::string::npos; }, 15s))
            << FileContents(dump);
    }

    // SIGTERM lets the program close down in its own way, while SIGKILL cannot be caught and gives
    // it no chance to save. Resetting pid keeps TearDown from signalling a number that the system
    // may since have given to another process.
    void Stop(int sig) {
        if (pid > 0) {
            km::test::KillAndReap(pid, sig);
            pid = -1;
        }
    }

    // calls already ends in a slash, so the file name can follow it directly.
    std::string DataFile(km::TDateTime day) const { return calls + "km" + km::MaanedKode(day) + ".dat"; }

    // Only whole records are read, so polling in the middle of an append gives those complete so
    // far. With records of 148 bytes, a file of 200 bytes gives one: 0 + 148 fits, 148 + 148 does
    // not.
    std::vector<km::TOpkald> Records(km::TDateTime day) const {
        const std::string bytes = FileContents(DataFile(day));
        std::vector<km::TOpkald> out;
        for (std::size_t i = 0; i + km::kOpkaldBytes <= bytes.size(); i += km::kOpkaldBytes) {
            out.push_back(km::LaesOpkald(reinterpret_cast<const std::uint8_t*>(bytes.data() + i)));
        }
        return out;
    }
};

TEST_F(Metering, CallOfAnotherDialerIsRecordedWithItsTimeAndTheEnginesPrice) {
    Start("ok");
    const km::TDateTime day = LocalNow();
    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Net"}), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return FileContents(dump).find("Tilsluttet til Net") != std::string::npos; }, 10s))
        << FileContents(dump);
    // Long enough for the check below that more than 3 seconds passed between the recorded start
    // and the hang-up.
    std::this_thread::sleep_for(3500ms);
    // The call ends somewhere while the hang-up command runs, which takes long on a loaded machine.
    const km::TDateTime beforeHangUp = LocalNow();
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Net"}), 0);
    const km::TDateTime hangUp = LocalNow();
    ASSERT_TRUE(WaitUntil([&] { return !Records(day).empty(); }, 5s)) << FileContents(dump);

    const auto records = Records(day);
    ASSERT_EQ(records.size(), 1u);
    const km::TOpkald& o = records[0];
    EXPECT_EQ(o.Forbindelse, "Net");
    // The true end lies between the two clock readings, and day numbers times 86400 give seconds.
    // With a start at 12:00:00 and readings at 12:00:03.6 and 12:00:04.2, Sek may lie from 2.6 to
    // 5.2 with the second of slack, so 3, 4 or 5 pass.
    const double earliest = (beforeHangUp - o.Start) * 86400.0;
    const double latest = (hangUp - o.Start) * 86400.0;
    // Guards the start time: one recorded too late would shrink both bounds and let a Sek that is
    // too small pass.
    EXPECT_GT(earliest, 3.0);
    EXPECT_GE(static_cast<double>(o.Sek), earliest - 1.0);
    EXPECT_LE(static_cast<double>(o.Sek), latest + 1.0);

    // The price is worked out again by the command line from the recorded start and seconds, with
    // the same tariff file the settings were imported from. The amount is thus checked without
    // fixing a figure that would change with the hour and day of the run.
    const km::CivilDate d = km::DecodeDate(o.Start);
    const km::TimeOfDay t = km::DecodeTime(o.Start);
    char date[16];
    char start[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
    std::snprintf(start, sizeof start, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    std::string price;
    ASSERT_EQ(
        Run("kaldometer-cli",
            {"price", "--schemes", std::string(KALDOMETER_DATA_DIR) + "/takster.km2", "--scheme",
             "TeleDanmark", "--date", date, "--start", start, "--seconds", std::to_string(o.Sek), "--isdn"},
            &price),
        0);
    // The command ends its output with a newline, so one is added before comparing.
    EXPECT_EQ(std::to_string(o.Oere) + "\n", price);
    EXPECT_EQ(o.Pris, km::BeloebTekst(o.Oere));
    // The backup is marked recorded just after the append, from the program's own thread.
    EXPECT_TRUE(WaitUntil([&] { return Reg("SidsteOpkald", "Registreret") == "1"; }, 5s));
}

TEST_F(Metering, CallOfAKilledProgramIsOfferedAtTheNextStartWithItsLastBackup) {
    // Stored before the start. At the 30 s interval named in the last test, the 20 s wait below
    // would run out before the first backup.
    ASSERT_EQ(Run("kaldometer-cli", {"reg", "set", "Start", "BUSekunder", "10"}), 0);
    Start("");
    const km::TDateTime day = LocalNow();
    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Net"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return Reg("SidsteOpkald", "Sek") == "10"; }, 20s)) << FileContents(dump);
    // Nothing can be saved after this signal, so the values read next are those of the periodic
    // backup. Registreret 0 marks a call that is not yet in the data file.
    Stop(SIGKILL);
    EXPECT_EQ(Reg("SidsteOpkald", "Registreret"), "0");
    EXPECT_EQ(Reg("SidsteOpkald", "Tid"), "00:00:10");
    EXPECT_EQ(Reg("SidsteOpkald", "Forbindelse"), "Net");
    // Kept from before the restart, to show that the recovered record carries the backup's amount
    // and not a newly calculated one.
    const std::string oere = Reg("SidsteOpkald", "Oere");
    // The line goes down while no program is metering, so the record that appears after the
    // restart must come from the backup and not from a live call.
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Net"}), 0);
    EXPECT_TRUE(Records(day).empty());

    Start("ok");
    ASSERT_TRUE(WaitUntil([&] { return !Records(day).empty(); }, 10s)) << FileContents(dialogLog);
    const std::string asked = FileContents(dialogLog);
    EXPECT_NE(asked.find("Tilføj opkald\nOpkaldet "), std::string::npos) << asked;
    EXPECT_NE(asked.find("med forbindelsen Net, der varede 00:00:10, er ikke blevet registreret"),
              std::string::npos)
        << asked;
    const auto records = Records(day);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Sek, 10);
    EXPECT_EQ(std::to_string(records[0].Oere), oere);
    EXPECT_TRUE(WaitUntil([&] { return Reg("SidsteOpkald", "Registreret") == "1"; }, 5s));
    Stop(SIGTERM);

    // Answered for good: the next start asks nothing and adds nothing.
    std::filesystem::remove(dialogLog);
    Start("ok");
    // That something does not happen cannot be waited for, so a late message box gets half a
    // second to show itself. The dialog log was removed first, or the earlier question would be
    // found in it.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(FileContents(dialogLog).find("Tilføj opkald"), std::string::npos);
    EXPECT_EQ(Records(day).size(), 1u);
}

TEST_F(Metering, SigtermTwoSecondsIntoACallKeepsItsSeconds) {
    // Another dialer's call: the line stays up and the next start offers the call with its seconds.
    Start("");
    const km::TDateTime day = LocalNow();
    ASSERT_EQ(Run("kaldometer-modem", {"dial", "Net"}), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return FileContents(dump).find("Tilsluttet til Net") != std::string::npos; }, 10s))
        << FileContents(dump);
    // Just over 2 s, so at least two whole seconds have passed, yet far from the first periodic
    // backup. The seconds found afterwards must have been saved at the close.
    std::this_thread::sleep_for(2300ms);
    Stop(SIGTERM);
    // Charged from the first state, a moment before the line is up; the backup interval is 30 s.
    const int sek = std::stoi("0" + Reg("SidsteOpkald", "Sek"));
    // The 0 put in front of the text makes stoi give 0 for an empty value, so that this check
    // fails instead of an exception ending the test; "02" still reads as 2. The upper bound leaves
    // room for a slow machine.
    EXPECT_GE(sek, 2);
    EXPECT_LE(sek, 8);
    EXPECT_EQ(Reg("SidsteOpkald", "Registreret"), "0");
    EXPECT_TRUE(Records(day).empty());
    std::string live;
    // The call belongs to the other dialer, so it must still be up after the program has closed.
    Run("kaldometer-modem", {"status"}, &live);
    EXPECT_NE(live.find("Net"), std::string::npos) << live;
    ASSERT_EQ(Run("kaldometer-modem", {"hangup", "Net"}), 0);
    // The line has to be gone before the next start, which dials Net itself and should not meet
    // the old call.
    ASSERT_TRUE(WaitUntil(
        [&] {
            Run("kaldometer-modem", {"status"}, &live);
            return live.find("Net") == std::string::npos;
        },
        10s));

    // The program's own call: hung up and recorded at the close.
    std::filesystem::remove(dump);
    // With the old dump removed, Start cannot take the first run's text as a sign that the new
    // program is ready.
    Start("ok", {"--dial"});
    ASSERT_TRUE(WaitUntil([&] { return !Records(day).empty(); }, 10s)) << FileContents(dialogLog);
    ASSERT_EQ(Records(day).size(), 1u); // the call of the first run, recovered
    EXPECT_EQ(Records(day)[0].Sek, sek);
    // Metered: the new call's first backup.
    ASSERT_TRUE(WaitUntil([&] { return Reg("SidsteOpkald", "Registreret") == "0"; }, 10s))
        << FileContents(dump);
    std::this_thread::sleep_for(2300ms);
    Stop(SIGTERM);
    // Records come in file order: 0 is the recovered call, 1 the one this program dialled.
    const auto records = Records(day);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GE(records[1].Sek, 2);
    EXPECT_LE(records[1].Sek, 8);
    EXPECT_EQ(Reg("SidsteOpkald", "Registreret"), "1");
    Run("kaldometer-modem", {"status"}, &live);
    // The name is matched together with the connected state, so Net listed in another state would
    // not fail the check.
    EXPECT_EQ(live.find("Net\t" + std::to_string(km::RASCS_Connected)), std::string::npos) << live; // hung up
}

} // namespace
