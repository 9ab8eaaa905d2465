// The command line where the program writes and reads the user's files meets what another program or user
// may have put there: symlinks, FIFOs, devices, files far beyond any plausible size.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using km::test::FileContents;
using km::test::WriteFileContents;
using CliRun = km::test::RunResult;

struct StorageFaults : ::testing::Test {
    km::test::TempDir dir;

    // At most 1 GiB of address space (not under the address sanitizer, which needs far more), killed after
    // 20 s: a hang shows as status 124.
    CliRun Cli(const std::vector<std::string>& args) {
        std::string limits;
#ifndef __SANITIZE_ADDRESS__
        limits = "ulimit -v 1048576 && ";
#endif
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir,
                                      limits + "exec timeout 20 env ");
    }
};

} // namespace

TEST_F(StorageFaults, ASettingsFileThatIsNoRegularFileIsRefusedAtOnce) {
    const std::string fifo = dir.File("kaldomtr.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"export to a FIFO", {"reg", "export", fifo}},
        {"import from a FIFO", {"reg", "import", fifo}},
        {"import from /dev/zero", {"reg", "import", "/dev/zero"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("ikke en almindelig fil"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(StorageFaults, AHugeSettingsFileIsRefusedBeforeItIsRead) {
    const std::string ini = dir.File("stor.ini");
    WriteFileContents(ini, "[Start]\r\nLydTid=15\r\n");
    ASSERT_EQ(::truncate(ini.c_str(), static_cast<off_t>(3ull << 30)), 0);
    const CliRun r = Cli({"reg", "import", ini});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "Filen '" + ini + "' er for stor til at være en initialiseringsfil.\n");
    EXPECT_EQ(Cli({"reg", "get", "Start", "LydTid"}).status, 1) << "nothing of it was imported";
}

// A month file that is a symlink to another file of the user's is refused, not written through.
TEST_F(StorageFaults, AMonthFileThatIsASymlinkIsNotWrittenThrough) {
    const std::string victim = dir.File("andet.txt");
    WriteFileContents(victim, "mine");
    const std::string month = dir.File("km031999.dat");
    fs::create_symlink(victim, month);
    const CliRun r = Cli({"add", month, "--date", "1999-03-15", "--time", "12:00", "--connection", "Net",
                          "--seconds", "60", "--ore", "25"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(FileContents(victim), "mine");
}

// Links planted at the names an export's temporary file could have had lead nowhere.
TEST_F(StorageFaults, AnExportNeverWritesThroughAPlantedTemporaryName) {
    const std::string victim = dir.File("andet.txt");
    WriteFileContents(victim, "mine");
    const std::string ud = dir.File("ud.txt");
    for (int n = 0; n < 100000; ++n) {
        fs::create_symlink(victim, ud + ".km" + std::to_string(n) + ".tmp");
    }
    fs::create_symlink(victim, ud + ".tmp");
    fs::create_directory(dir.File("data"));
    ASSERT_EQ(Cli({"add", dir.File("data/km031999.dat"), "--date", "1999-03-15", "--time", "12:00",
                   "--connection", "Net", "--seconds", "60", "--ore", "25"})
                  .status,
              0);
    const CliRun r = Cli({"export", "--style", "comma", "--output", ud, "--folder", dir.File("data") + "/",
                          "--from", "1999-03-01", "--to", "1999-03-31"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileContents(victim), "mine");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ud)));
    EXPECT_NE(FileContents(ud).find("Net"), std::string::npos);
}

// The folders the program makes hold calls, settings and their backups: the user's alone, whatever the umask.
TEST_F(StorageFaults, TheFoldersItMakesAreTheUsersAloneUnderUmask002) {
    const mode_t old = ::umask(002);
    const CliRun r = Cli({"reg", "set", "Start", "LydTid", "15"});
    ::umask(old);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& f : {dir.File("home"), dir.File("home/config")}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << f;
    }
}

// A sparse month file of 100 GiB is refused with a message before it is read; the other months load.
TEST_F(StorageFaults, AMonthFileBeyondAnyPlausibleSizeIsRefusedAndTheOtherMonthsLoad) {
    const std::string data = dir.File("data") + "/";
    fs::create_directory(data);
    ASSERT_EQ(Cli({"add", data + "km021999.dat", "--date", "1999-02-15", "--time", "12:00", "--connection",
                   "Februar", "--seconds", "60", "--ore", "25"})
                  .status,
              0);
    const std::string huge = data + "km031999.dat";
    WriteFileContents(huge, "");
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(100ull << 30)), 0);
    const std::string refused =
        "Filen '" + huge + "' er for stor til at være en opkaldsfil: den ville rumme over 10.000.000 opkald.";

    const CliRun overview = Cli({"overview", "--folder", data, "--from", "1999-02-01", "--to", "1999-03-31"});
    EXPECT_NE(overview.err.find(refused), std::string::npos) << overview.status << overview.err;
    EXPECT_NE(overview.out.find("Februar"), std::string::npos) << overview.out;
    const CliRun sum = Cli({"sum", "--folder", data, "--from", "1999-02-01", "--to", "1999-03-31"});
    EXPECT_EQ(sum.status, 1);
    EXPECT_NE(sum.err.find(refused), std::string::npos) << sum.err;
    // The month overview walks back from its day: March counts as empty, February is there.
    const CliRun months = Cli({"months", "--folder", data, "--today-is", "1999-03-20"});
    EXPECT_EQ(months.status, 1);
    EXPECT_NE(months.err.find(refused), std::string::npos) << months.err;
    EXPECT_NE(months.out.find("Februar 1999\t1\t"), std::string::npos) << months.out;
}

// A FIFO or a folder given as the schemes file is named for what it is, not reported missing.
TEST_F(StorageFaults, ASchemesFileThatIsNoRegularFileIsNotCalledMissing) {
    const std::string fifo = dir.File("takster.km2");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.File("mappe.km2"));
    for (const std::string& fil : {fifo, dir.File("mappe.km2")}) {
        SCOPED_TRACE(fil);
        const CliRun r = Cli({"schemes", "load", fil});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Filen '" + fil + "' er ikke en almindelig fil.\n");
    }
}
