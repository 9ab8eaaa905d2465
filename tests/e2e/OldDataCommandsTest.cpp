/*
 * Drives the import-log and repair commands of kaldometer-cli over old text logs and checks the
 * exit status, the messages and the bytes of the data files they leave. Each test writes its logs
 * into one folder, imports them into another and reads the result back through the fixture. The
 * runs of a test share one settings home, so a value stored by one run is seen by the next. The
 * exit status separates a command that failed on its data (1) from one that was called wrongly
 * (2).
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using km::test::FileContents;
using km::test::WriteFileContents;

struct OldDataCli : ::testing::Test {
    km::test::TempDir dir;
    std::string gamle = dir.File("gamle");
    std::string data = dir.File("data");

    void SetUp() override {
        std::filesystem::create_directories(gamle);
        std::filesystem::create_directories(data);
    }
    km::test::RunResult Cli(const std::vector<std::string>& args) {
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }
    // The price text of each record of a data file.
    std::vector<std::string> Priser(const std::string& fil) {
        // A record takes 148 bytes, with the length of the price at offset 63 and its text from
        // offset 64. The loop condition passes over a shorter rest at the end of the file.
        const std::string b = FileContents(fil);
        std::vector<std::string> ud;
        for (std::size_t i = 0; i + 148 <= b.size(); i += 148) {
            // Without the cast a length byte above 127 could turn negative and then into a huge
            // count.
            ud.push_back(b.substr(i + 64, static_cast<unsigned char>(b[i + 63])));
        }
        return ud;
    }
};

TEST_F(OldDataCli, ImportLogThenRepairTheImportedPrices) {
    // A call is five lines: date, time, connection, duration and price. The two prices differ in
    // form on purpose, since only the first needs repair.
    WriteFileContents(gamle + "/km031998.log",
                      "Mandag d. 2.3.1998\r\n14:05\r\nISP\r\n00:10:00\r\nKr. 02,40\r\n"
                      "Tirsdag d. 3.3.1998\r\n14:05\r\nISP\r\n00:01:00\r\n0,50\r\n");
    WriteFileContents(gamle + "/km121997.log",
                      "Mandag d. 1.12.1997\r\n08:00\r\nISP\r\n00:00:30\r\nKr. 0,25\r\n");
    const auto imp = Cli({"import-log", "--from", gamle, "--to", data});
    EXPECT_EQ(imp.status, 0) << imp.err;
    EXPECT_EQ(imp.out, "Importen er afsluttet. Kaldometer importerede 2 fil(er).\n");
    // The import keeps the price text as the log has it, prefix and leading zero included.
    EXPECT_EQ(Priser(data + "/km031998.dat"), (std::vector<std::string>{"Kr. 02,40", "0,50"}));

    const auto ret = Cli({"repair", "--folder", data});
    EXPECT_EQ(ret.status, 0) << ret.err;
    // Two of the three records change, one in each file; "0,50" already has the right form and is
    // not counted.
    EXPECT_EQ(ret.out, "Kaldometer rettede 2 poster i 2 fil(er).\n");
    EXPECT_EQ(Priser(data + "/km031998.dat"), (std::vector<std::string>{"2,40", "0,50"}));
    EXPECT_EQ(Priser(data + "/km121997.dat"), (std::vector<std::string>{"0,25"}));

    // Without --folder the data folder of the settings is repaired.
    ASSERT_EQ(Cli({"reg", "set", "Start", "Opkaldsmappe", data}).status, 0);
    const auto igen = Cli({"repair"});
    EXPECT_EQ(igen.status, 0) << igen.err;
    // A second repair finds nothing to change, yet both files still count, so the last number is
    // not one of changed files.
    EXPECT_EQ(igen.out, "Kaldometer rettede 0 poster i 2 fil(er).\n");
}

TEST_F(OldDataCli, AMalformedRecordAndBadUsage) {
    WriteFileContents(gamle + "/km051999.log", "Mandag d. 3.5.1999\r\n14:05\r\nISP\r\n00:10:00\r\n2,40\r\n"
                                               "Tirsdag d. 4.5\r\n14:05\r\nISP\r\n00:10:00\r\n2,40\r\n");
    const auto r = Cli({"import-log", "--from", gamle, "--to", data});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("km051999.log, linje 6"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(FileContents(data + "/km051999.dat").size(), 148u); // the call before it is appended

    // Each argument list lacks a required option or a value, or has an unknown option.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import-log"},
                                               {"import-log", "--from", gamle},
                                               {"import-log", "--from", gamle, "--to", data, "--x", "y"},
                                               {"repair", "--folder"},
                                               {"repair", "--mappe", data}}) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(Cli(args).status, 2);
    }
}

} // namespace

// A log far beyond any month of calls is refused at once, not read whole into the memory.
TEST_F(OldDataCli, AHugeLogIsRefusedBeforeItIsRead) {
    const std::string log = gamle + "/km031998.log";
    WriteFileContents(log, "Mandag d. 2.3.1998\r\n14:05\r\nISP\r\n00:10:00\r\nKr. 02,40\r\n");
    // Extends the file to 3 GiB without writing the data. The valid call at its start would be
    // imported if the size were not checked first.
    ASSERT_EQ(::truncate(log.c_str(), static_cast<off_t>(3ull << 30)), 0);
    std::string limits;
#ifndef __SANITIZE_ADDRESS__
    // The limit is in KiB, so 1 GiB of address space: too little for the whole file.
    // AddressSanitizer reserves far more than that for itself, hence the exception.
    limits = "ulimit -v 1048576 && ";
#endif
    // If the 20 seconds run out, timeout exits with 124, which the check for status 1 catches.
    const auto r = km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli",
                                          {"import-log", "--from", gamle, "--to", data}, dir,
                                          limits + "exec timeout 20 env ");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Filen " + log + " er for stor til at være en logfil."), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data + "/km031998.dat"));
}
