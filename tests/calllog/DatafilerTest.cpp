/*
 * Tests the month files of calls, in which each call is a fixed record of 148 bytes. A typical
 * test puts raw records on disk with WriteRecords, runs the functions under test through a
 * DurableFiles double, and then checks totals, decoded calls or the bytes themselves. The double
 * counts writes, copies and truncates and can be told to fail one of them, so the order of steps
 * inside a test matters: a flag or counter keeps its value until the test changes it or the
 * fixture ends. Later tests cover walks over several months and the Opkaldsdata class, which takes
 * its folder and backup choice from the settings.
 */
#include <filesystem>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include <limits>

#include "calllog/Datafiler.h"
#include "calllog/Opkaldsdata.h"
#include "common/Faelles.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/CallRecordBytes.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::ReadFile;
using test::RecordBytes;
using test::WriteRecords;

// The result counts days, so a time of day is added as a fraction: Day(1999, 3, 4) + 0.25 is six
// in the morning of 4 March.
double Day(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// Collects what LaesMaaned hands to its callback, in file order, and passes no event hook. The
// default range of 1 to 31 takes in all days of a month, yet a record whose start is no date at
// all is still left out.
std::vector<TOpkald> ReadAll(DurableFiles& files, const std::string& path, int first = 1, int last = 31) {
    std::vector<TOpkald> out;
    LaesMaaned(files, path, first, last, [&](const TOpkald& o) { out.push_back(o); });
    return out;
}

// The folder is put in front as it stands, so it must end with its slash; an empty one gives a
// bare file name. The day is dropped: 31 March 1999 ends up in 031999.
TEST(Datafil, NameIsFolderKmMonthYearDat) {
    EXPECT_EQ(DatafilNavn("/home/ib/Opkald/", Day(1999, 3, 31)), "/home/ib/Opkald/km031999.dat");
    EXPECT_EQ(DatafilNavn("", Day(2000, 12, 1)), "km122000.dat");
    EXPECT_EQ(BakNavn("/a/km031999.dat"), "/a/km031999.bak");
}

// The month is read from the six digits at the end of the name, before the extension if there is
// one. Upper case and a prefix other than km are accepted, and the result is the first day of that
// month.
TEST(Datafil, MonthFromFileName) {
    EXPECT_EQ(MaanedAfFilnavn("/x/km031999.dat"), Day(1999, 3, 1));
    EXPECT_EQ(MaanedAfFilnavn("KM122000.DAT"), Day(2000, 12, 1));
    // Dots in a folder name must not be taken for the start of the extension; this name has none.
    EXPECT_EQ(MaanedAfFilnavn("/dir.with.dots/xx011998"), Day(1998, 1, 1));
    // Rejected are months 13 and 0, letters among the digits, too few digits, an empty name,
    // digits split by a folder separator and a letter after the year.
    for (const char* bad : {"km131999.dat", "km001999.dat", "kmab1999.dat", "km0319.dat", "",
                            "/km03/1999.dat", "km03199x.dat"}) {
        EXPECT_THROW(MaanedAfFilnavn(bad), EConvertError) << bad;
    }
}

// GoogleTest builds a new fixture for each test, so counters, failure flags and the folder do not
// leak from one test to the next. The path is just a name here; no file exists until a test makes
// one. Keep dir declared before path, because path is initialised from it.
class DatafilTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::PlainDurableFiles files;
    std::string path = dir.File("km031999.dat");
};

TEST_F(DatafilTest, ThreeHundredByteFileHoldsTwoRecordsAndTheNextAppendOverwritesTheFragment) {
    WriteRecords(path, {Call(Day(1999, 3, 1), 60, 100), Call(Day(1999, 3, 2), 120, 200)},
                 {0xDE, 0xAD, 0xBE, 0xEF});
    ASSERT_EQ(fs::file_size(path), 300u);
    EXPECT_EQ(ReadAll(files, path).size(), 2u);
    // The sum holds seconds, price and number of calls, in that order: 60 + 120, 100 + 200, and 2.
    EXPECT_EQ(SummerMaaned(files, path, 1, 31), (MaanedsSum{180, 300, 2}));

    TOpkald third = LaesOpkald(Call(Day(1999, 3, 3), 30, 50).b);
    ASSERT_TRUE(GemOpkald(third, path, false, files));
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), 444u);
    const OpkaldBytes want = KodOpkald(third);
    // The new record starts at 296, which is 2 x 148, and not at the old end of 300. It covers the
    // four stray bytes, so the file grows to 444 and later records stay aligned.
    EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin() + 296));
    EXPECT_EQ(ReadAll(files, path).size(), 3u);
}

// The third argument of GemOpkald asks for the copy. Each append that asks for it copies the whole
// file again, so after two of them the copy equals the data file.
TEST_F(DatafilTest, AppendCreatesTheFileAndCopiesToBakOnlyWithBuLog) {
    const TOpkald o = LaesOpkald(Call(Day(1999, 3, 1), 60, 100).b);
    ASSERT_TRUE(GemOpkald(o, path, true, files));
    ASSERT_TRUE(GemOpkald(o, path, true, files));
    EXPECT_EQ(fs::file_size(path), 296u);
    EXPECT_EQ(ReadFile(BakNavn(path)), ReadFile(path));
    EXPECT_EQ(files.copies, 2);

    ASSERT_TRUE(GemOpkald(o, path, false, files));
    EXPECT_EQ(files.copies, 2);
    // The data file now holds three records while the copy still holds two, since the last append
    // did not ask for one.
    EXPECT_EQ(fs::file_size(BakNavn(path)), 296u);
}

TEST_F(DatafilTest, FailuresReturnFalseSilentlyAndAFailedCopyDoesNot) {
    const TOpkald o = LaesOpkald(Call(Day(1999, 3, 1), 60, 100).b);
    const std::string missing = dir.File("nowhere/km031999.dat");
    EXPECT_FALSE(GemOpkald(o, missing, true, files));
    // A missing folder is a failure and is not created on the way.
    EXPECT_FALSE(fs::exists(dir.path / "nowhere"));

    files.failWrite = true;
    EXPECT_FALSE(GemOpkald(o, path, true, files));
    EXPECT_EQ(files.copies, 0) << "no backup of a record that was not written";
    files.failWrite = false;

    files.failCopy = true;
    // The record is already in the file when the copy fails, so the append still counts as done.
    // Returning false here would invite a retry and a second copy of the call.
    EXPECT_TRUE(GemOpkald(o, path, true, files));

    // A folder that bears the data file's name cannot be opened for writing; this too gives false
    // and no exception.
    fs::create_directory(dir.path / "km041999.dat");
    EXPECT_FALSE(GemOpkald(o, dir.File("km041999.dat"), false, files));
}

// A sync that fails after the bytes went in (fsync's EIO) must not leave a call that a retry adds again, nor
// one a reader counts before it is on disk.
TEST_F(DatafilTest, AnAppendWhoseSyncFailsIsTakenBackAndCountsOnceWhenTriedAgain) {
    const TOpkald o = LaesOpkald(Call(Day(1999, 3, 2), 120, 200).b);
    for (const bool enGang : {false, true}) {
        SCOPED_TRACE(enGang ? "GemOpkaldEnGang" : "GemOpkald");
        // Each round starts over from one whole record and two stray bytes, 150 in all. The append
        // covers the stray bytes and reaches 296 before the sync fails, and taking it back leaves
        // 148.
        WriteRecords(path, {Call(Day(1999, 3, 1), 60, 100)}, {0xDE, 0xAD});
        // One sync fails and the next works again, so the retry below succeeds without the flag
        // being reset.
        files.sync.failSyncs = 1;
        const Udfald r = enGang ? GemOpkaldEnGang(o, path, true, files) : GemOpkald(o, path, true, files);
        EXPECT_FALSE(r);
        EXPECT_EQ(fs::file_size(path), 148u)
            << "the failed record (and the fragment it covered) is taken back";
        EXPECT_EQ(files.copies, 0) << "no backup of a record that is not on disk";
        ASSERT_TRUE(enGang ? GemOpkaldEnGang(o, path, false, files) : GemOpkald(o, path, false, files));
        const std::vector<TOpkald> calls = ReadAll(files, path);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1], o);
    }
}

// When even taking it back fails, the copy stays; every retry finds it, wherever it lies in the month by then
// and whatever the user has changed in it, writes it again where it is (so it reaches the disk) and adds no
// second one.
TEST_F(DatafilTest, ACallLeftInItsFileByAFailedTryIsFoundThereAndNotAddedTwice) {
    const TOpkald o = LaesOpkald(Call(Day(1999, 3, 2), 120, 200, "10:15").b);
    // Status and note are what a user may change after the call was stored, so a retry must still
    // recognise this record as the same call.
    TOpkald rettet = o;
    rettet.Status = 0;
    rettet.Note = "privat";
    // Connection and start tell calls apart: this one and the next are different calls from o and
    // must not stop it from being added.
    TOpkald andenForbindelse = o;
    andenForbindelse.Forbindelse = "Wifi";
    TOpkald andetSekund = o;
    // One second is 1/86400 of a day. The clock text stays 10:15, so a match made on that text
    // alone would wrongly take this for the same call.
    andetSekund.Start += 1.0 / 86400;
    const TOpkald efter = LaesOpkald(Call(Day(1999, 3, 3), 30, 50).b);
    struct Case {
        const char* name;
        std::vector<TOpkald> foer; // the file before the retry, after the first record
        // The file after the retry, again without the first record. Where the user changed the
        // call, the changed version is expected, so the retry writes back what it found and not
        // its own o.
        std::vector<TOpkald> ventet;
    } cases[] = {
        {"the copy is the last record", {o}, {o}},
        {"another call came after the copy", {o, efter}, {o, efter}},
        {"the user changed status and note", {rettet, efter}, {rettet, efter}},
        {"another connection at the same start", {andenForbindelse}, {andenForbindelse, o}},
        {"the same clock text a second later", {andetSekund}, {andetSekund, o}},
        {"nothing of it there", {efter}, {efter, o}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecords(path, {Call(Day(1999, 3, 1), 60, 100)});
        for (const TOpkald& f : c.foer) {
            ASSERT_TRUE(GemOpkald(f, path, false, files));
        }
        // Setting up the case goes through the same double and counts writes too, hence the
        // difference and not a fixed number.
        const int writes = files.writes;
        ASSERT_TRUE(GemOpkaldEnGang(o, path, false, files));
        EXPECT_EQ(files.writes, writes + 1) << "found or not, the call is written once and flushed";
        std::vector<TOpkald> calls = ReadAll(files, path);
        ASSERT_FALSE(calls.empty());
        // The first record is the same in all cases and is dropped, so that what is left can be
        // compared with the case's list.
        calls.erase(calls.begin());
        EXPECT_EQ(calls, c.ventet);
    }
}

TEST_F(DatafilTest, AFailedSyncWhoseTakingBackFailsTooIsFoundByTheRetry) {
    WriteRecords(path, {Call(Day(1999, 3, 1), 60, 100)});
    const TOpkald o = LaesOpkald(Call(Day(1999, 3, 2), 120, 200).b);
    files.sync.failSyncs = 1;
    // This flag stays on to the end of the test. The record therefore remains in the file, which
    // keeps its 2 x 148 = 296 bytes.
    files.sync.failTruncate = true;
    EXPECT_FALSE(GemOpkald(o, path, false, files));
    EXPECT_EQ(files.sync.truncates, 1);
    EXPECT_EQ(fs::file_size(path), 296u);
    // Still failing where it lies: the call is not reported recorded, and stays once.
    files.sync.failSyncs = 1;
    EXPECT_FALSE(GemOpkaldEnGang(o, path, false, files));
    EXPECT_EQ(files.sync.truncates, 1) << "an existing record is never taken back";
    // The sync works this time: the retry finds the record, writes it in place and makes the copy,
    // and the file still holds two calls.
    ASSERT_TRUE(GemOpkaldEnGang(o, path, true, files));
    EXPECT_EQ(ReadAll(files, path).size(), 2u);
    EXPECT_EQ(ReadFile(BakNavn(path)), ReadFile(path));
}

TEST_F(DatafilTest, StatusTwoIsActiveStatusZeroIsNotCountedButStillListed) {
    WriteRecords(path, {Call(Day(1999, 3, 5), 10, 1).Status(2), Call(Day(1999, 3, 5), 20, 2).Status(0),
                        Call(Day(1999, 3, 5), 40, 4).Status(255)});
    // Any status but zero counts, 255 included: 10 + 40 seconds, 1 + 4 in price, two calls. The
    // record with status 0 adds nothing.
    EXPECT_EQ(SummerMaaned(files, path, 5, 5), (MaanedsSum{50, 5, 2}));
    EXPECT_EQ(ReadAll(files, path, 5, 5).size(), 3u);
}

TEST_F(DatafilTest, DayRangeUsesOnlyTheDayOfTheMonthOfStart) {
    // A record of another month in this file counts with this file's month; the time of day is ignored.
    WriteRecords(path, {Call(Day(1999, 3, 1) + 0.99, 1, 1), Call(Day(1999, 3, 10), 2, 2),
                        Call(Day(1998, 7, 10) + 0.5, 4, 4), Call(Day(1999, 3, 31), 8, 8)});
    EXPECT_EQ(SummerMaaned(files, path, 1, 1), (MaanedsSum{1, 1, 1}));
    // 10 March 1999 and 10 July 1998 both count as day 10, giving 2 + 4. The values in this test
    // are powers of two, so a total shows which records went into it.
    EXPECT_EQ(SummerMaaned(files, path, 10, 10), (MaanedsSum{6, 6, 2}));
    EXPECT_EQ(SummerMaaned(files, path, 2, 30), (MaanedsSum{6, 6, 2}));
    EXPECT_EQ(SummerMaaned(files, path, 1, 31), (MaanedsSum{15, 15, 4}));
    // A range whose first day is after its last is empty, not an error, and so is a month without
    // a file.
    EXPECT_EQ(SummerMaaned(files, path, 11, 10), (MaanedsSum{}));
    EXPECT_EQ(SummerMaaned(files, dir.File("km011990.dat"), 1, 31), (MaanedsSum{}));
    EXPECT_TRUE(ReadAll(files, dir.File("km011990.dat")).empty());
}

TEST_F(DatafilTest, DayOfAStartNearMidnightIsTheDayItsDateShows) {
    // The totals take a short cut for the day of a start; it must agree with the date shown in lists,
    // also where the millisecond rounding carries a start over midnight, and for dates before 1899-12-30.
    const double starts[] = {Day(1999, 3, 9) + 1 - 1e-9,
                             Day(1999, 3, 9) + 1 - 1e-5,
                             Day(1999, 3, 10) + 1e-9,
                             Day(1999, 2, 28) + 0.5,
                             Day(1999, 4, 1) - 1e-9,
                             -1.25,
                             -0.5,
                             -1 + 1e-9,
                             Day(1999, 3, 31) + 0.999999};
    for (const double start : starts) {
        // Records of mid March stand on both sides of the start under test, so the reader comes to
        // it with March's bounds in mind and must find its way back afterwards.
        WriteRecords(path, {Call(Day(1999, 3, 15), 1, 1), Call(start, 1, 1), Call(Day(1999, 3, 1), 1, 1)});
        const int want = DecodeDate(start).day;
        // The record itself counts once; the neighbours on the 15th and the 1st are added when the
        // start falls on the same day of the month.
        EXPECT_EQ(SummerMaaned(files, path, want, want).Antal, 1 + (want == 15) + (want == 1)) << start;
        const std::vector<TOpkald> listed = ReadAll(files, path, want, want);
        EXPECT_EQ(listed.size(), static_cast<std::size_t>(1 + (want == 15) + (want == 1))) << start;
    }
}

TEST_F(DatafilTest, TotalsAndListsPickTheRecordsTheFullDecoderPicks) {
    // The readers decide the day of most records by comparing the start with the bounds of the month they
    // saw last. Around every bound that matters (midnight of a range's first and last day, of the month's
    // ends, of 1899-12-30, of years 1 and 9999) and among records of other months, in shuffled orders, they
    // must pick what decoding each record in full picks.
    std::vector<double> starts = {std::nan(""),
                                  1.0 / 0.0,
                                  -1.0 / 0.0,
                                  1e308,
                                  -1e308,
                                  5e-324,
                                  -5e-324,
                                  Day(1998, 7, 10) + 0.5,
                                  Day(1, 1, 1),
                                  Day(1, 1, 1) - 1e-9,
                                  Day(9999, 12, 31) + 0.9999999,
                                  Day(9999, 12, 31) + 1,
                                  -1.25,
                                  -0.5};
    // Half a millisecond is about 5.79e-9 of a day, so 5.7e-9 and 6e-9 lie on either side of the
    // point where rounding to milliseconds reaches or misses midnight.
    const double offsets[] = {-1e-5, -1.1e-6, -1e-6, -9e-7, -6e-9, -5.7e-9, -1e-9, 0,
                              1e-9,  5.7e-9,  6e-9,  9e-7,  1e-6,  1.1e-6,  1e-5,  0.5};
    const double midnights[] = {Day(1999, 2, 28), Day(1999, 3, 1),  Day(1999, 3, 2),   Day(1999, 3, 10),
                                Day(1999, 3, 11), Day(1999, 3, 28), Day(1999, 3, 29),  Day(1999, 3, 30),
                                Day(1999, 3, 31), Day(1999, 4, 1),  Day(1899, 12, 30), Day(1899, 12, 31),
                                Day(1900, 1, 1),  Day(9999, 12, 1)};
    for (const double midnight : midnights) {
        for (const double offset : offsets) {
            starts.push_back(midnight + offset);
        }
    }
    for (int day = 1; day <= 31; ++day) {
        starts.push_back(Day(1999, 3, 1) + day - 1 + 0.3);
    }
    // Some ranges reach outside 1 to 31, one is reversed and one is day 0 alone; the readers must
    // agree with the full decoder on these as well.
    const std::pair<int, int> ranges[] = {{1, 31},  {0, 40},  {1, 28},  {1, 30},  {2, 30},
                                          {10, 10}, {10, 11}, {11, 10}, {29, 29}, {29, 31},
                                          {30, 30}, {31, 31}, {30, 32}, {0, 0},   {1, 1}};
    // The fixed seed makes the orders repeat, so a failing round can be run again. Each round
    // shuffles the order the last one left.
    std::mt19937 rng(1999);
    for (int round = 0; round < 8; ++round) {
        std::shuffle(starts.begin(), starts.end(), rng);
        std::vector<RecordBytes> records;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // Sek is the position plus one and so names the record in the lists compared below.
            // Positions divisible by 5 get status 0, the other multiples of 3 get 255 and the rest
            // 1; position 15 gets 0.
            records.push_back(
                Call(starts[i], static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i * 7))
                    .Status(static_cast<std::uint8_t>(i % 5 == 0   ? 0
                                                      : i % 3 == 0 ? 255
                                                                   : 1)));
        }
        WriteRecords(path, records);
        for (const auto& [first, last] : ranges) {
            MaanedsSum want;
            std::vector<int> wantListed;
            for (std::size_t i = 0; i < records.size(); ++i) {
                const TOpkald o = LaesOpkald(records[i].b);
                const int day = DagAfStart(o.Start);
                if (day < first || day > last) {
                    continue;
                }
                // The call is listed before its status is looked at, because a call with status 0
                // belongs in the list but not in the total.
                wantListed.push_back(o.Sek);
                if (o.Status != 0) {
                    want.Sekunder += o.Sek;
                    want.Oere += o.Oere;
                    ++want.Antal;
                }
            }
            std::vector<int> listed;
            LaesMaaned(files, path, first, last, [&](const TOpkald& o) { listed.push_back(o.Sek); });
            EXPECT_EQ(SummerMaaned(files, path, first, last), want) << first << ".." << last;
            EXPECT_EQ(listed, wantListed) << first << ".." << last;
        }
    }
}

TEST_F(DatafilTest, SumsWrapAs32BitSignedIntegers) {
    // 33 000 records of 65 535 seconds pass 2^31.
    std::vector<RecordBytes> many(33000, Call(Day(1999, 3, 1), 65535, 65535));
    WriteRecords(path, many);
    const MaanedsSum s = SummerMaaned(files, path, 1, 31);
    // The product is 2 162 655 000, which fits an unsigned 32-bit number but not a signed one;
    // read as signed it becomes -2 132 312 296.
    EXPECT_EQ(s.Sekunder, static_cast<std::int32_t>(static_cast<std::uint32_t>(33000u * 65535u)));
    EXPECT_LT(s.Sekunder, 0);
    EXPECT_EQ(s.Antal, 33000);
}

TEST_F(DatafilTest, ReadersSurviveRandomBytesAndOverlongLengths) {
    std::mt19937 rng(4711);
    for (int round = 0; round < 50; ++round) {
        // Lengths run from 0 to 1999 bytes, so a file holds at most 13 whole records and mostly
        // ends in a fragment.
        std::vector<std::uint8_t> junk(rng() % 2000);
        for (auto& b : junk) {
            b = static_cast<std::uint8_t>(rng());
        }
        test::WriteFile(path, junk);
        std::size_t seen = 0;
        LaesMaaned(files, path, 1, 31, [&](const TOpkald& o) {
            ++seen;
            EXPECT_LE(o.Forbindelse.size(), 64u); // 32 characters of at most two UTF-8 bytes
            EXPECT_LE(o.Note.size(), 48u);
        });
        EXPECT_LE(seen, junk.size() / 148);
        const MaanedsSum s = SummerMaaned(files, path, 1, 31);
        EXPECT_GE(s.Antal, 0);
        EXPECT_LE(static_cast<std::size_t>(s.Antal), junk.size() / 148);
        ErstatOpkald(TOpkald{}, TOpkald{}, path, files);
        (void)LaesSidsteOpkald(files, path);
    }
    // NaN, infinities and huge dates are no day at all; the record is skipped, nothing crashes.
    WriteRecords(path,
                 {Call(std::nan(""), 1, 1), Call(1e308, 1, 1), Call(-1e308, 1, 1), Call(1.0 / 0.0, 1, 1)});
    EXPECT_EQ(SummerMaaned(files, path, 1, 31), (MaanedsSum{}));
    EXPECT_TRUE(ReadAll(files, path).empty());
    // The fixture's path has the name of the March 1999 file, so the walk over the period reads
    // the same four records.
    EXPECT_EQ(SummerPeriode(files, dir.path.string() + "/", Day(1999, 3, 1), Day(1999, 3, 31)),
              (PeriodeSum{}));
}

TEST_F(DatafilTest, AFolderInPlaceOfTheFileIsAReadError) {
    fs::create_directory(path);
    // A missing file gives empty totals, but a path that exists and cannot be read throws, so the
    // two are not confused.
    EXPECT_THROW(SummerMaaned(files, path, 1, 31), DatafilFejl);
    EXPECT_THROW(ReadAll(files, path), DatafilFejl);
}

TEST_F(DatafilTest, ReadingStopsWhenTheEventHookSaysSo) {
    WriteRecords(path,
                 {Call(Day(1999, 3, 1), 1, 1), Call(Day(1999, 3, 2), 1, 1), Call(Day(1999, 3, 3), 1, 1)});
    int between = 0;
    std::vector<TOpkald> got;
    // The hook's answer decides: true reads on, false stops, and LaesMaaned returns false when it
    // was stopped.
    EXPECT_TRUE(LaesMaaned(
        files, path, 1, 31, [&](const TOpkald& o) { got.push_back(o); }, [&] { return ++between > 0; }));
    EXPECT_EQ(between, 2) << "called between two records, not before the first";
    got.clear();
    EXPECT_FALSE(LaesMaaned(
        files, path, 1, 31, [&](const TOpkald& o) { got.push_back(o); }, [] { return false; }));
    EXPECT_EQ(got.size(), 1u);
}

// ErstatOpkald -----------------------------------------------------------------------------------

TEST_F(DatafilTest, OverwriteRewritesTheFirstMatchOnly) {
    // Records 0 and 1 differ only in Sek and the time of day of Start: both match; the first is rewritten.
    WriteRecords(path, {Call(Day(1999, 3, 4), 10, 1).Note("n"), Call(Day(1999, 3, 4) + 0.25, 10, 1),
                        Call(Day(1999, 3, 4), 99, 1), Call(Day(1999, 3, 4) + 0.5, 77, 5)});
    // Time of day, seconds, price in øre and status differ from the stored records on purpose:
    // none of them takes part in the match.
    TOpkald old = LaesOpkald(Call(Day(1999, 3, 4) + 0.9, 1234, 9).Status(0).b);
    TOpkald neu = old;
    neu.Status = 0;
    neu.Note = "slettet";
    ErstatOpkald(old, neu, path, files);
    const std::vector<TOpkald> all = ReadAll(files, path);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].Note, "n") << "a different Note does not match";
    EXPECT_EQ(all[1], neu);
    EXPECT_EQ(all[2].Sek, 99);
    EXPECT_EQ(all[2].Status, 1);
    // Later records match as well and stay as they were. WriteRecords does not go through the
    // double, so this one write is the rewrite itself.
    EXPECT_EQ(files.writes, 1);
}

// Files are read in chunks of 4096 records: records on both sides of a chunk's end and a match far past
// the first chunk are found where they are; a trailing fragment past a chunk's end is still no record.
TEST_F(DatafilTest, RecordsBeyondTheFirstReadChunkAreReadAndRewrittenInPlace) {
    std::vector<RecordBytes> records;
    for (int i = 0; i < 2 * 4096 + 3; ++i) {
        // Record 4103 alone has the clock text 07:07. Without it an earlier record of the same day
        // would match first, and the rewrite would never leave the first chunk.
        records.push_back(Call(Day(1999, 3, 1 + i % 28), 1, 2, i == 4096 + 7 ? "07:07" : "12:00"));
    }
    WriteRecords(path, records, {1, 2, 3});
    EXPECT_EQ(SummerMaaned(files, path, 1, 31), (MaanedsSum{2 * 4096 + 3, 2 * (2 * 4096 + 3), 2 * 4096 + 3}));
    int between = 0;
    std::size_t n = 0;
    EXPECT_TRUE(LaesMaaned(
        files, path, 1, 31, [&](const TOpkald&) { ++n; }, [&] { return ++between > 0; }));
    EXPECT_EQ(n, records.size());
    EXPECT_EQ(between, static_cast<int>(records.size()) - 1) << "once between every two records";

    const TOpkald old = LaesOpkald(records[4096 + 7].b);
    TOpkald neu = old;
    neu.Status = 0;
    ErstatOpkald(old, neu, path, files);
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    ASSERT_EQ(bytes.size(), records.size() * 148 + 3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The status is the first byte of a record, so this shows that one record changed and that
        // its neighbours across the chunk's end did not.
        ASSERT_EQ(bytes[i * 148], i == 4096 + 7 ? 0 : 1) << i;
    }
    // The last index is 8194, and 8194 % 28 is 18, so the last call starts on 19 March; the three
    // stray bytes after it are ignored.
    EXPECT_EQ(LaesSidsteOpkald(files, path)->Start, Day(1999, 3, 1 + (2 * 4096 + 2) % 28));
}

TEST_F(DatafilTest, OverwriteComparesEveryTextFieldAndTheCalendarDay) {
    using Change = void (*)(RecordBytes&);
    // Each entry changes one compared field of a record that otherwise matches, so a field
    // forgotten in the comparison shows up by name.
    const std::tuple<const char*, Change> differ[] = {
        {"day", [](RecordBytes& r) { r.Start(Day(1999, 3, 5)); }},
        {"Klokken", [](RecordBytes& r) { r.Klokken("12:01"); }},
        {"Forbindelse", [](RecordBytes& r) { r.Forbindelse("net"); }},
        {"Tid", [](RecordBytes& r) { r.Tid("0:01:00"); }},
        {"Pris", [](RecordBytes& r) { r.Pris("Kr. 1,00"); }},
        {"Bruger", [](RecordBytes& r) { r.Bruger("Ib "); }},
        {"Note", [](RecordBytes& r) { r.Note("x"); }},
    };
    const TOpkald old = LaesOpkald(Call(Day(1999, 3, 4), 1, 1).b);
    TOpkald neu = old;
    // Serves as a marker: a stored record shows 4242 if it was rewritten and 1 if it was left
    // alone.
    neu.Sek = 4242;
    for (const auto& [what, change] : differ) {
        RecordBytes stored = Call(Day(1999, 3, 4), 1, 1);
        change(stored);
        WriteRecords(path, {stored});
        ErstatOpkald(old, neu, path, files);
        EXPECT_EQ(ReadAll(files, path)[0].Sek, 1) << what << " differs, yet the record was rewritten";
    }
    // Bytes beyond the length and padding do not take part; an over-long length byte reads as the capacity.
    RecordBytes stored = Call(Day(1999, 3, 4), 1, 1).Padding(0x55);
    // Offset 12 holds a text's length and its characters follow, so this changes the seventh
    // place, past the end of the text. The field still compares equal.
    stored.b[12 + 1 + 6] = '!';
    WriteRecords(path, {stored});
    ErstatOpkald(old, neu, path, files);
    EXPECT_EQ(ReadAll(files, path)[0].Sek, 4242);
}

TEST_F(DatafilTest, OverwriteOfAMissingFileDoesNothing) {
    ErstatOpkald(TOpkald{}, TOpkald{}, path, files);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(files.writes, 0);
}

TEST_F(DatafilTest, OverwriteWriteFailureIsReported) {
    WriteRecords(path, {Call(Day(1999, 3, 4), 1, 1)});
    files.failWrite = true;
    // The record is replaced by itself so that a match is sure to be found and the failing write
    // is reached. Unlike an append, which returns false, the overwrite throws.
    const TOpkald old = LaesOpkald(Call(Day(1999, 3, 4), 1, 1).b);
    EXPECT_THROW(ErstatOpkald(old, old, path, files), DatafilFejl);
}

TEST_F(DatafilTest, LastRecordIgnoresATrailingFragment) {
    EXPECT_FALSE(LaesSidsteOpkald(files, path));
    // A file with nothing but a fragment has no last record, just like a missing file.
    WriteRecords(path, {}, {1, 2, 3});
    EXPECT_FALSE(LaesSidsteOpkald(files, path));
    WriteRecords(path, {Call(Day(1999, 3, 1), 1, 1), Call(Day(1999, 3, 2), 2, 2)}, {1, 2, 3});
    ASSERT_TRUE(LaesSidsteOpkald(files, path));
    EXPECT_EQ(LaesSidsteOpkald(files, path)->Sek, 2);
}

// Walking a date range ---------------------------------------------------------------------------

using Visit = std::tuple<int, int, int, int>; // year, month, firstDay, lastDay

// Gathers the visits for comparison. The callback returns false at the thousandth, which ends a
// walk that would otherwise run on.
std::vector<Visit> Walk(TDateTime start, TDateTime end) {
    std::vector<Visit> v;
    GennemgaaMaaneder(start, end, [&](int y, int m, int f, int l) {
        v.emplace_back(y, m, f, l);
        return v.size() < 1000;
    });
    return v;
}

TEST(PeriodeWalk, VisitsTheMonthsOfTheRange) {
    // Just the first and last month are cut to the range's days. Those between get 1 to 31
    // whatever their length, as February does here, since days that do not exist match no record.
    EXPECT_EQ(Walk(Day(1999, 1, 28), Day(1999, 3, 3)),
              (std::vector<Visit>{{1999, 1, 28, 31}, {1999, 2, 1, 31}, {1999, 3, 1, 3}}));
    EXPECT_EQ(Walk(Day(1998, 12, 1), Day(1999, 1, 31)),
              (std::vector<Visit>{{1998, 12, 1, 31}, {1999, 1, 1, 31}}));
    EXPECT_EQ(Walk(Day(1999, 3, 15) + 0.7, Day(1999, 3, 15) + 0.1), (std::vector<Visit>{{1999, 3, 15, 15}}));
    // Within one month a reversed range is still visited, as 20 to 10, and the readers find
    // nothing in it. When the end lies in an earlier month there is no visit at all.
    EXPECT_EQ(Walk(Day(1999, 3, 20), Day(1999, 3, 10)), (std::vector<Visit>{{1999, 3, 20, 10}}));
    EXPECT_TRUE(Walk(Day(1999, 5, 1), Day(1999, 3, 31)).empty());
    EXPECT_TRUE(Walk(Day(2000, 1, 1), Day(1999, 12, 31)).empty());
    EXPECT_TRUE(Walk(std::nan(""), Day(1999, 12, 31)).empty());
    const std::vector<Visit> years = Walk(Day(1997, 11, 2), Day(2000, 2, 29));
    // Two months of 1997, twelve each of 1998 and 1999, and two of 2000.
    ASSERT_EQ(years.size(), 28u);
    EXPECT_EQ(years[1], Visit(1997, 12, 1, 31));
    EXPECT_EQ(years[2], Visit(1998, 1, 1, 31));
    EXPECT_EQ(years.back(), Visit(2000, 2, 1, 29));
}

TEST_F(DatafilTest, PeriodReadsAndSumsEachMonthFileForItsDays) {
    // Needs the slash at the end, since file names are appended to the folder directly.
    const std::string folder = dir.path.string() + "/";
    WriteRecords(folder + "km121998.dat", {Call(Day(1998, 12, 30), 1, 10), Call(Day(1998, 12, 31), 2, 20)});
    // January 1999 is missing.
    WriteRecords(folder + "km021999.dat",
                 {Call(Day(1999, 2, 1), 4, 40), Call(Day(1999, 2, 28), 8, 80).Status(0)});
    WriteRecords(folder + "km031999.dat", {Call(Day(1999, 3, 3), 16, 160), Call(Day(1999, 3, 4), 32, 320),
                                           Call(Day(1999, 1, 2), 64, 640)});

    // The record of 2 January lies in the March file and counts there as day 2, which adds 64
    // seconds. The price is 20 + 40 + 160 + 640 = 860; the February call with status 0 is left
    // out.
    EXPECT_EQ(SummerPeriode(files, folder, Day(1998, 12, 31), Day(1999, 3, 3)),
              (PeriodeSum{2 + 4 + 16 + 64, 860}));
    EXPECT_EQ(SummerPeriode(files, folder, Day(1999, 3, 4), Day(1999, 3, 1)), (PeriodeSum{}));
    // Covers all counted calls, 1 + 2 + 4 + 16 + 32 + 64 = 119 seconds, and passes over the many
    // months that have no file.
    EXPECT_EQ(SummerPeriode(files, folder, Day(1998, 12, 1), Day(2010, 1, 1)), (PeriodeSum{119, 1190}));

    std::vector<int> seconds;
    EXPECT_TRUE(IndlaesPeriode(files, folder, Day(1998, 12, 31), Day(1999, 2, 28),
                               [&](const TOpkald& o) { seconds.push_back(o.Sek); }));
    EXPECT_EQ(seconds, (std::vector<int>{2, 4, 8})) << "deleted records are listed too";

    seconds.clear();
    int between = 0;
    // The hook is called once between the two December calls and again after the first February
    // call, where it returns false. The change of month in between does not call it.
    EXPECT_FALSE(IndlaesPeriode(
        files, folder, Day(1998, 12, 1), Day(1999, 3, 31),
        [&](const TOpkald& o) { seconds.push_back(o.Sek); }, [&] { return ++between < 2; }));
    EXPECT_EQ(seconds, (std::vector<int>{1, 2, 4})) << "a stop inside February ends the whole walk";
}

// Two months of calls of the longest a record holds: each month's sum fits 32 bits, the period's does not
// and must not wrap.
TEST_F(DatafilTest, APeriodTotalPastThirtyTwoBitsIsSummedWhole) {
    const std::string folder = dir.path.string() + "/";
    constexpr int kAntal = 16385; // 2 x 16385 x 65535 passes 2^31
    for (int m = 1; m <= 2; ++m) {
        WriteRecords(folder + DatafilNavn("", Day(2000, m, 1)),
                     std::vector<RecordBytes>(kAntal, Call(Day(2000, m, 10), 65535, 65535)));
    }
    // Each month comes to 1 073 790 975, which fits 32 bits; the two together make 2 147 581 950,
    // just above the limit of 2 147 483 647.
    constexpr std::int64_t kSum = 2LL * kAntal * 65535;
    static_assert(kSum > std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(SummerPeriode(files, folder, Day(2000, 1, 1), Day(2000, 2, 29)), (PeriodeSum{kSum, kSum}));
}

TEST_F(DatafilTest, CallDataReadsFolderAndBackupSettingAtEveryCall) {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store(registry, clock);
    const std::string a = dir.path.string() + "/";
    // The folder given here is used as long as the settings name none.
    Opkaldsdata data(store, files, a);
    EXPECT_EQ(data.DatafilNavn(Day(1999, 3, 1)), a + "km031999.dat");

    // The folder must be there before the append, which does not create it.
    fs::create_directory(dir.path / "b");
    // Stored without a slash at the end; the name built from it below has one all the same.
    store.WriteString("Start", "Opkaldsmappe", a + "b");
    EXPECT_EQ(data.DatafilNavn(Day(1999, 3, 1)), a + "b/km031999.dat");

    const TOpkald o = LaesOpkald(Call(Day(1999, 3, 1), 5, 7).b);
    ASSERT_TRUE(data.GemOpkald(o, data.DatafilNavn(o.Start)));
    EXPECT_TRUE(fs::exists(a + "b/km031999.bak")) << "BULog is on by default";
    store.WriteBool("Start", "BULog", false);
    ASSERT_TRUE(data.GemOpkald(o, data.DatafilNavn(o.Start)));
    // The same object follows the changed setting: the second call goes into the data file but the
    // copy keeps its single record. The total below therefore counts the call twice, 2 x 5 seconds
    // and 2 x 7 in price.
    EXPECT_EQ(fs::file_size(a + "b/km031999.bak"), 148u);
    EXPECT_EQ(data.SummerPeriode(Day(1999, 3, 1), Day(1999, 3, 31)), (PeriodeSum{10, 14}));
}

} // namespace
} // namespace km
