#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/CallRecordBytes.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using km::test::FileContents;
using km::test::RecordBytes;
using CliResult = km::test::RunResult;

// Each test gets its own temporary folder, and the program's home lies inside it, so no settings
// are shared between tests.
struct CallCli : ::testing::Test {
    km::test::TempDir dir;

    CliResult Cli(const std::vector<std::string>& args) {
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }

    // The same with at most 1 GiB of address space (not under the address sanitizer, which needs far
    // more), and killed after 30 s: a hang shows as status 124.
    CliResult Limited(const std::vector<std::string>& args) {
        std::string limits;
#ifndef __SANITIZE_ADDRESS__
        // The limit is set in the shell that then starts the program, which inherits it.
        limits = "ulimit -v 1048576 && ";
#endif
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir,
                                      limits + "exec timeout 30 env ");
    }
};

} // namespace

TEST_F(CallCli, CallsListsAHandBuiltFileInFileOrder) {
    RecordBytes a;
    // 36234 is 15 March 1999; 36220 is 1 March 1999.
    a.Status(1).Start(36234.5).Klokken("12:00").Forbindelse("Tele \xD8st").Tid("00:10:00").Pris("2,40");
    a.Bruger("S\xF8ren").Sek(600).Oere(240).Note("n\xE6");
    RecordBytes b;
    b.Status(0).Start(36220.25).Klokken("06:00").Forbindelse("ISP").Tid("19:26:40").Pris("1,00").Sek(4464);
    b.Oere(100).Reserveret2(-1);
    RecordBytes c = a; // a call with its bytes: marked at 114, 5 000 000 000 over 116..119 and 115
    c.Reserveret2(5'000'000'000 & 0x7FFFFFFF);
    c.b[114] = 1;
    c.b[115] = static_cast<std::uint8_t>(5'000'000'000 >> 31);
    km::test::WriteRecords(dir.File("km031999.dat"), {a, b, c}, {1, 2, 3, 4});

    const CliResult r = Cli({"calls", dir.File("km031999.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\t1999-03-15\t12:00\tTele Øst\t00:10:00\t2,40\tSøren\tnæ\t600\t240\t0\t\n"
                     "0\t1999-03-01\t06:00\tISP\t19:26:40\t1,00\t\t\t4464\t100\t-1\t\n"
                     "1\t1999-03-15\t12:00\tTele Øst\t00:10:00\t2,40\tSøren\tnæ\t600\t240\t0\t5000000000\n");
    // The sum's JSON carries the bytes of the active calls that have them.
    const CliResult sum =
        Cli({"sum", "--json", "--folder", dir.path.string(), "--from", "1999-03-01", "--to", "1999-03-31"});
    EXPECT_EQ(sum.out, "{\"sekunder\":1200,\"oere\":480,\"bytes\":5000000000,\"opkald_med_data\":1}\n");
}

TEST_F(CallCli, AddAppendsAndSumTotalsTheActiveCallsOfTheRange) {
    const std::string feb = dir.File("km021999.dat");
    const std::string mar = dir.File("km031999.dat");
    ASSERT_EQ(Cli({"add", feb, "--date", "1999-02-27", "--time", "23:05", "--connection", "Net", "--seconds",
                   "70000", "--ore", "1250", "--user", "Ib", "--note", "lang"})
                  .status,
              0);
    ASSERT_EQ(Cli({"add", mar, "--date", "1999-03-02", "--time", "08:00", "--connection", "Net", "--seconds",
                   "60", "--ore", "5"})
                  .status,
              0);
    EXPECT_EQ(std::filesystem::file_size(feb), 148u);
    EXPECT_EQ(FileContents(dir.File("km021999.bak")), FileContents(feb));

    CliResult r = Cli({"calls", feb});
    EXPECT_EQ(r.out, "1\t1999-02-27\t23:05\tNet\t19:26:40\t12,50\tIb\tlang\t4464\t1250\t0\t\n");

    r = Cli({"sum", "--folder", dir.path.string(), "--from", "1999-02-27", "--to", "1999-03-02"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "4524 1255\n");
    r = Cli({"sum", "--json", "--folder", dir.path.string(), "--from", "1999-02-27", "--to", "1999-03-02"});
    EXPECT_EQ(r.out, "{\"sekunder\":4524,\"oere\":1255,\"bytes\":0,\"opkald_med_data\":0}\n");
    r = Cli({"sum", "--folder", dir.path.string(), "--from", "1999-02-28", "--to", "1999-03-01"});
    EXPECT_EQ(r.out, "0 0\n");
}

// Status 1 means that a well-formed command failed, status 2 that its arguments were missing or
// invalid.
TEST_F(CallCli, ExitStatusTellsFailureFromBadUsage) {
    const std::string missing = dir.File("nowhere/km031999.dat");
    CliResult r = Cli({"add", missing, "--date", "1999-03-02", "--time", "08:00", "--connection", "Net",
                       "--seconds", "1", "--ore", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    // The failed add must not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));
    EXPECT_EQ(Cli({"calls", dir.File("none.dat")}).status, 1);
    EXPECT_EQ(Cli({"calls"}).status, 2);
    // 30 February has the right form but is no date, so it counts as bad usage.
    EXPECT_EQ(Cli({"add", dir.File("x.dat"), "--date", "1999-02-30", "--time", "08:00", "--connection", "N",
                   "--seconds", "1", "--ore", "1"})
                  .status,
              2);
    EXPECT_EQ(Cli({"add", dir.File("x.dat"), "--date", "1999-02-01", "--time", "8:00", "--connection", "N",
                   "--seconds", "-1", "--ore", "1"})
                  .status,
              2);
    EXPECT_EQ(Cli({"sum", "--folder", dir.path.string(), "--from", "1999-02-01"}).status, 2);
}

// A FIFO or a device in place of a data file is refused at once with a Danish message, never waited on.
TEST_F(CallCli, SpecialFilesAreRefusedWithoutWaiting) {
    const std::string fifo = dir.File("km031999.dat");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The sum command is given only the folder and meets the FIFO through its name, which is that
    // of March's data file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"calls", fifo},
          {"calls", "/dev/zero"},
          {"sum", "--folder", dir.path.string(), "--from", "1999-03-01", "--to", "1999-03-31"}}) {
        const CliResult r = Limited(args);
        // Status 1 also rules out the timeout, which would give 124.
        EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("er ikke en almindelig fil"), std::string::npos) << r.err;
    }
}

// A sparse data file of 3 GiB is summed in chunks under a limit of 1 GiB of memory: its first and last
// whole records count, the holes between them are deleted records.
TEST_F(CallCli, AHugeSparseFileIsReadInChunks) {
    // The most calls a month file may hold, 1.48 GB: more than the 1 GiB the command may use.
    const std::string path = dir.File("km031999.dat");
    constexpr std::uint64_t kSize = 10'000'000ull * 148;
    const std::uint64_t last = (kSize / 148 - 1) * 148;
    {
        std::ofstream out(path, std::ios::binary);
        RecordBytes a;
        a.Status(1).Start(36234.5).Sek(600).Oere(240);
        RecordBytes b;
        b.Status(1).Start(36235.5).Sek(60).Oere(10);
        out.write(reinterpret_cast<const char*>(a.b), 148);
        out.seekp(static_cast<std::streamoff>(last));
        out.write(reinterpret_cast<const char*>(b.b), 148);
    }
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kSize)), 0);

    const CliResult r =
        Limited({"sum", "--folder", dir.path.string(), "--from", "1999-03-01", "--to", "1999-03-31"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "660 250\n");
}
