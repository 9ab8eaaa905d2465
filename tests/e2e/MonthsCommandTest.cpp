/*
 * Runs kaldometer-cli months as a separate process on month files in a temporary folder and
 * compares its table, its JSON and its failure with fixed texts. The three runs share that folder,
 * and their order matters: February has no file in the first two and is blocked by a directory
 * before the third.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CallRecordBytes.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using km::test::RecordBytes;

// 36234 is 15 March 1999; 36175 is 15 January 1999.
TEST(MonthsCli, ListsTheMonthsBackToTheFourthEmptyOneWithAveragesAndForecast) {
    km::test::TempDir dir;
    km::test::WriteRecords(dir.File("km031999.dat"), {km::test::Call(36234.5, 600, 1000)});
    // The call with Status(0) is left out: January shows one call of 300 s and 500 øre.
    km::test::WriteRecords(dir.File("km011999.dat"),
                           {km::test::Call(36175.5, 300, 500), km::test::Call(36175.6, 60, 70).Status(0)});
    const auto r =
        km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli",
                               {"months", "--folder", dir.path.string(), "--today-is", "1999-03-15"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The averages divide by the three listed months, the empty one included: 900 s / 3 =
    // 00:05:00, 1500 øre / 3 = 5,00, and 2 calls / 3 is cut to 0. The forecast stretches 15 days
    // to 31: 1000 * 31 / 15 = 2066.67, cut to 2066.
    EXPECT_EQ(r.out, "Marts 1999\t1\t00:10:00\t10,00\t1,00\n"
                     "Februar 1999\t0\t00:00:00\t0,00\t\n"
                     "Januar 1999\t1\t00:05:00\t5,00\t1,00\n"
                     "snit\t0 opkald\t00:05:00\tKr. 5,00\tKr. 1,00/minut\n"
                     "forventet\tForventet: Kr. 20,66\n");

    const auto json = km::test::RunCapturing(
        {"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli",
        {"months", "--json", "--folder", dir.path.string(), "--today-is", "1999-03-15"}, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.substr(0, json.out.find("},{")),
              "{\"maaneder\":[{\"maaned\":\"Marts 1999\",\"aar\":1999,\"md\":3,\"antal\":1,\"sekunder\":600,"
              "\"oere\":1000,\"tid\":\"00:10:00\",\"forbrug\":\"10,00\",\"pris_minut\":\"1,00\","
              "\"bytes\":null,\"data\":\"–\"");
    EXPECT_NE(json.out.find("\"forventet\":\"Forventet: Kr. 20,66\",\"forventet_oere\":2066,"
                            "\"forventet_bytes\":null}"),
              std::string::npos)
        << json.out;

    // A missing month counts as zero calls, but a directory under the file's name cannot be read
    // and must end the command.
    std::filesystem::create_directory(dir.File("km021999.dat"));
    const auto bad =
        km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli",
                               {"months", "--folder", dir.path.string(), "--today-is", "1999-03-15"}, dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("km021999.dat"), std::string::npos) << bad.err;
}

} // namespace
