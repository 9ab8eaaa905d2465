/*
 * Checks the month list that FyldMaaneder builds from monthly data files, working backwards from a
 * given day. A test writes its calls into files in the fixture's temporary directory, fills the
 * list, and compares row texts, averages and the forecast. The expectations pin down where the
 * walk back in time ends, which trailing rows are dropped, and that divisions round down. A file
 * that cannot be read makes the whole result a failure.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "calllog/Datafiler.h"
#include "calllog/Maaneder.h"
#include "support/CallRecordBytes.h"
#include "support/PaaEngelsk.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

namespace km::test {
namespace {

struct MaanederTest : ::testing::Test {
    TempDir dir;
    PlainDurableFiles files;
    const Regional r = Regional::Danish();

    // The file name comes from the first of the month, so the dates inside the calls do not decide
    // which file they land in. A second call for the same month is meant to replace its content.
    void Month(int year, int month, const std::vector<RecordBytes>& calls) {
        WriteRecords(DatafilNavn(dir.path.string() + "/", EncodeDate(year, month, 1)), calls);
    }
    // Keeps the Resultat, so a test that expects a failure can look at it; the others go through
    // Fill.
    Resultat<MaanedsOversigt> Filled(TDateTime idag) {
        return FyldMaaneder(files, dir.path.string() + "/", idag, r);
    }
    // A failure throws its message, which fails the test that did not expect it.
    MaanedsOversigt Fill(TDateTime idag) { return Filled(idag).Vaerdi(); }
    static std::vector<std::string> Months(const MaanedsOversigt& m) {
        std::vector<std::string> out;
        for (const MaanedsRaekke& row : m.Raekker) {
            out.push_back(row.Tekst[0]);
        }
        return out;
    }
};

TEST_F(MaanederTest, NoFilesListNothingAndSetNoSection) {
    const MaanedsOversigt m = Fill(EncodeDate(1999, 3, 15));
    EXPECT_TRUE(m.Raekker.empty());
    for (const auto& s : m.Snit) {
        EXPECT_FALSE(s.has_value());
    }
}

TEST_F(MaanederTest, StopsAtTheFourthEmptyMonthInARow) {
    // Calls now and six months back: the older month is never reached.
    Month(1999, 3, {Call(EncodeDate(1999, 3, 2), 600, 1000)});
    // February, January, December and November are the four empty months, so the walk ends before
    // October and September. Their rows are trailing ones and are dropped, which leaves March
    // alone.
    Month(1998, 9, {Call(EncodeDate(1998, 9, 2), 600, 1000)});
    EXPECT_EQ(Months(Fill(EncodeDate(1999, 3, 15))), (std::vector<std::string>{"Marts 1999"}));

    // Now and two months back: an empty row between, averages divided by 3.
    std::filesystem::remove(DatafilNavn(dir.path.string() + "/", EncodeDate(1998, 9, 1)));
    Month(1999, 1,
          {Call(EncodeDate(1999, 1, 5), 300, 500), Call(EncodeDate(1999, 1, 6), 100, 100).Status(0)});
    const MaanedsOversigt m = Fill(EncodeDate(1999, 3, 15));
    EXPECT_EQ(Months(m), (std::vector<std::string>{"Marts 1999", "Februar 1999", "Januar 1999"}));
    // With 0 seconds there is nothing to divide by, so the price per minute is an empty text and
    // not 0,00.
    EXPECT_EQ(m.Raekker[1].Tekst, (std::array<std::string, 5>{"Februar 1999", "0", "00:00:00", "0,00", ""}));
    EXPECT_EQ(m.Raekker[2].Tekst,
              (std::array<std::string, 5>{"Januar 1999", "1", "00:05:00", "5,00", "1,00"}));
    // 2 calls, 900 s, 1500 øre over 3 rows; 1500 × 60 div 900 = 100.
    EXPECT_EQ(m.Snit[0], "0 opkald");
    // 900 div 3 = 300 s and 1500 div 3 = 500 øre, while 2 calls div 3 rows rounds down to 0.
    EXPECT_EQ(m.Snit[1], "00:05:00");
    EXPECT_EQ(m.Snit[2], "Kr. 5,00");
    EXPECT_EQ(m.Snit[3], "Kr. 1,00/minut");
}

TEST_F(MaanederTest, AMonthOfNoØreIsEmptyYetListedWithItsSeconds) {
    Month(1999, 3, {Call(EncodeDate(1999, 3, 2), 90, 250)});
    Month(1999, 2, {Call(EncodeDate(1999, 2, 2), 120, 0)});
    Month(1999, 1, {Call(EncodeDate(1999, 1, 2), 30, 30)});
    Month(1998, 12, {Call(EncodeDate(1998, 12, 2), 60, 0)});
    const MaanedsOversigt m = Fill(EncodeDate(1999, 3, 15));
    EXPECT_EQ(Months(m), (std::vector<std::string>{"Marts 1999", "Februar 1999", "Januar 1999"}));
    // 120 seconds give a divisor, so the minute price is 0 × 60 div 120 = 0,00 here, unlike the
    // empty text of a month without calls.
    EXPECT_EQ(m.Raekker[1].Tekst,
              (std::array<std::string, 5>{"Februar 1999", "1", "00:02:00", "0,00", "0,00"}));
    // December's seconds stay in the totals though its row is removed: 300 s over 3 rows.
    EXPECT_EQ(m.Snit[0], "1 opkald");
    // 90 + 120 + 30 + 60 = 300 s, div 3 = 100 s.
    EXPECT_EQ(m.Snit[1], "00:01:40");
}

TEST_F(MaanederTest, TheForecastSpreadsTheMonthSoFarOverItsDays) {
    struct Case {
        int day;
        bool calls;
        std::string want;
    };
    // On the 1st without calls the forecast is empty, but on the 15th without calls it is 0,00.
    const Case cases[] = {
        {1, false, ""},
        {1, true, "Forventet: Kr. 31,00"}, // 100 × 31 div 1
        {15, true, "Forventet: Kr. 2,06"}, // 100 × 31 div 15
        {31, true, "Forventet: Kr. 1,00"}, // 100 × 31 div 31
        {15, false, "Forventet: Kr. 0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // The cases share one fixture, so a file from the case before would otherwise give calls
        // to a case that wants none.
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        if (c.calls) {
            Month(1999, 3, {Call(EncodeDate(1999, 3, 1), 60, 100)});
        }
        EXPECT_EQ(Fill(EncodeDate(1999, 3, c.day)).Forventet, c.want);
    }
}

// The months' megabytes: only calls with a count add to them, a month without any shows no data, and the
// forecast spreads the current month's as it does its kroner.
TEST_F(MaanederTest, MegabytesPerMonthAndTheirForecast) {
    // Byte 114 set to 1 marks that the record carries a byte count; without it Reserveret2 is not
    // read as one.
    const auto medData = [](RecordBytes post, std::int32_t bytes) {
        post.Reserveret2(bytes);
        post.b[114] = 1;
        return post;
    };
    Month(1999, 3,
          {medData(Call(EncodeDate(1999, 3, 1), 60, 100), 40'000'000), Call(EncodeDate(1999, 3, 2), 60, 100),
           medData(Call(EncodeDate(1999, 3, 3), 60, 100), 20'000'000),
           medData(Call(EncodeDate(1999, 3, 4), 60, 100), 900'000'000).Status(0)});
    Month(1999, 2, {Call(EncodeDate(1999, 2, 2), 60, 100)});
    Month(1999, 1, {medData(Call(EncodeDate(1999, 1, 2), 60, 100), 0)});
    const MaanedsOversigt m = Fill(EncodeDate(1999, 3, 10));
    ASSERT_EQ(m.Raekker.size(), 3u);
    EXPECT_EQ(m.Raekker[0].Bytes, 60'000'000u) << "the deleted call's bytes do not count";
    EXPECT_EQ(m.Raekker[0].DataTekst, "60,0 MB");
    EXPECT_FALSE(m.Raekker[1].Bytes.has_value());
    EXPECT_EQ(m.Raekker[1].DataTekst, "–") << "no data, not 0 MB";
    EXPECT_EQ(m.Raekker[2].DataTekst, "0,0 MB");
    // The product is 1 860 000 000, which still fits 32 unsigned bits, and div 10 gives 186 000
    // 000.
    EXPECT_EQ(m.ForventetBytes, 60'000'000u * 31 / 10);
    EXPECT_EQ(m.Forventet, "Forventet: Kr. 9,30, 186,0 MB"); // three active calls of 1 kr.
    {
        const test::PaaEngelsk engelsk;
        EXPECT_EQ(Fill(EncodeDate(1999, 3, 10)).Forventet, "Expected: kr. 9,30, 186,0 MB");
    }
    // On the 31st the factor is 31/31, so the input must come back unchanged, although multiplying
    // it by 31 first would pass 64 bits.
    EXPECT_EQ(ForventetData(UINT64_MAX / 2, EncodeDate(1999, 3, 31)), UINT64_MAX / 2) << "no overflow";
}

TEST_F(MaanederTest, AReadFailureEndsTheFilling) {
    Month(1999, 3, {Call(EncodeDate(1999, 3, 2), 600, 1000)});
    // A folder under February's file name exists but cannot be read as a file, which differs from
    // a missing file, counted as an empty month.
    std::filesystem::create_directory(DatafilNavn(dir.path.string() + "/", EncodeDate(1999, 2, 1)));
    const Resultat<MaanedsOversigt> m = Filled(EncodeDate(1999, 3, 15));
    ASSERT_FALSE(m.Ok());
    EXPECT_NE(m.Besked().find("km021999.dat"), std::string::npos) << m.Besked();
}

} // namespace
} // namespace km::test
