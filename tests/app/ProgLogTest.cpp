/*
 * Tests the run log, a file of 20-byte records holding the start, the end and an acknowledged flag
 * of one program run. Helpers build such files byte by byte, TProgLog works on them, and the tests
 * compare both the raw bytes and the rows it lists. A run calls ProgLogSkriv(true) at start and
 * ProgLogSkriv(false) at close; a second TProgLog on the same path plays the next run. A record
 * whose end equals its start counts as still open, which is how an incorrect shutdown is
 * recognised. StreamFiles does the writing, so a test can count the writes or make them fail.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ProgLog.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

namespace km {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The durable-write port over plain streams; it logs each write and can be told to fail.
class StreamFiles : public DurableFiles {
public:
    // Both ways of opening a file are refused, so these tests hold only as long as the log reads
    // its file by other means than this port.
    std::unique_ptr<OpenFile> OpenForReading(const std::string&, std::error_code& ec) override {
        ec = std::make_error_code(std::errc::operation_not_supported);
        return nullptr;
    }
    std::unique_ptr<OpenFile> OpenLocked(const std::string&, bool, std::error_code& ec) override {
        ec = std::make_error_code(std::errc::operation_not_supported);
        return nullptr;
    }
    struct Write {
        std::uint64_t offset;
        std::size_t size;
    };
    // Filled after the stream write, so a call refused through fail, or one whose file cannot be
    // opened, leaves no entry.
    std::vector<Write> writes;
    bool fail = false;

    std::error_code WriteAt(const std::string& path, std::uint64_t offset,
                            std::span<const std::uint8_t> data) override {
        if (fail) {
            return std::make_error_code(std::errc::read_only_file_system);
        }
        if (!std::filesystem::exists(path)) {
            // An fstream opened for both reading and writing does not create a missing file, so an
            // empty one is made first. This fails when the folder is missing, and no folder is
            // created to help it.
            std::ofstream create(path, std::ios::binary);
            if (!create) {
                return std::make_error_code(std::errc::no_such_file_or_directory);
            }
        }
        // Opening with in as well as out keeps the existing content; out alone would truncate the
        // file and lose the records around the one being written.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        if (!f) {
            return std::make_error_code(std::errc::permission_denied);
        }
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Pushes the buffered bytes out now, so that a failed write shows in the stream state
        // tested by the return.
        f.flush();
        writes.push_back({offset, data.size()});
        return f ? std::error_code{} : std::make_error_code(std::errc::io_error);
    }
    // Copying, replacing the whole file and creating folders all fail here, so the log has to
    // manage with writes in place.
    std::error_code ReplaceWithCopy(const std::string&, const std::string&) override {
        return std::make_error_code(std::errc::operation_not_supported);
    }
    std::error_code ReplaceAtomically(const std::string&, std::span<const std::uint8_t>) override {
        return std::make_error_code(std::errc::operation_not_supported);
    }
    std::error_code CreateFolders(const std::string&) override {
        return std::make_error_code(std::errc::operation_not_supported);
    }
};

// Shifting takes the lowest byte first, whatever the byte order of the machine, so the expected
// bytes do not depend on where the tests run.
void PutLe64(Bytes& b, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

double GetLe64(const Bytes& b, std::size_t at) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        // Widened before the shift: a byte would otherwise be promoted to int, too narrow for
        // shifts of 32 bits and more.
        bits |= static_cast<std::uint64_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

// One record as the file holds it: two doubles, the flag, three reserved bytes.
void AddRecord(Bytes& file, double opened, double closed, std::uint8_t ack, std::uint8_t reserved = 0) {
    PutLe64(file, opened);
    PutLe64(file, closed);
    file.push_back(ack);
    // Fills the record up to its length: 8 + 8 + 1 + 3 = 20 bytes. A value other than zero lets a
    // test see whether these bytes survive.
    file.insert(file.end(), 3, reserved);
}

// A file that is missing or cannot be opened gives an empty vector, not an error.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Run n (1-based) began on day n of March 2000 at 08:00 and, unless left open, ended at 17:30.
double Opened(int n) {
    return EncodeDateTime(2000, 3, n, 8, 0, 0);
}
double Closed(int n) {
    return EncodeDateTime(2000, 3, n, 17, 30, 0);
}

TEST(TProgLogPost, RecordLayoutIsLittleEndianTwentyBytes) {
    const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0xd0, 0xd5, 0xe1, 0x40, 0x00, 0x00,
                            0x00, 0x00, 0xd8, 0xd5, 0xe1, 0x40, 0x01, 0x00, 0x00, 0x00};
    // Times are counted in days with the time of day as the fraction: 36526.5 is noon on 1 January
    // 2000 and 36526.75 is 18:00. Halves and quarters are exact in binary, so the values can be
    // compared with EXPECT_EQ.
    const auto coded = KodProgLogPost({36526.5, 36526.75, true});
    EXPECT_EQ(Bytes(coded.begin(), coded.end()), expected);

    Bytes withReserved = expected;
    // Decoding must ignore the reserved bytes, so they are given values that would show if they
    // leaked into the flag or the times.
    withReserved[17] = 0xAA;
    withReserved[18] = 0xBB;
    withReserved[19] = 0xCC;
    const TProgLogPost p = AfkodProgLogPost(std::span<const std::uint8_t, 20>(withReserved.data(), 20));
    EXPECT_EQ(p.Aabnet, 36526.5);
    EXPECT_EQ(p.Afsluttet, 36526.75);
    EXPECT_TRUE(p.Kvitteret);
    EXPECT_FALSE(p.Aaben());
}

class ProgLogTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Must stay below dir, whose path it uses while the members are initialised.
    std::string fil = dir.File(kProgLogNavn);
    StreamFiles files;
    // The day after the last of the 24 historical runs, so a run started now is the 25th and the
    // newest.
    test::FakeClock clock{EncodeDateTime(2000, 3, 25, 9, 15, 30)};
    // A fixed format, so the expected row texts do not depend on the regional settings of the
    // machine.
    Regional danish = Regional::Danish();

    // 24 earlier runs, the 20th left open; run 3 acknowledged, with reserved bytes that must survive.
    void WriteHistory() {
        Bytes b;
        for (int n = 1; n <= 24; ++n) {
            // Run 20 gets its start as its end too, which is how the file marks a run that never
            // closed.
            AddRecord(b, Opened(n), n == 20 ? Opened(n) : Closed(n), n == 3 ? 1 : 0, n == 3 ? 0xEE : 0);
        }
        WriteAll(fil, b);
    }
};

TEST_F(ProgLogTest, StartOfTheTwentyFifthRunListsTheLastTenNewestFirstAndAsks) {
    WriteHistory();
    TProgLog log(fil, files, clock);
    EXPECT_EQ(log.ProgLogSkriv(true, clock.Now()), std::nullopt);

    const Bytes b = ReadAll(fil);
    ASSERT_EQ(b.size(), 25u * 20u);
    Bytes own;
    AddRecord(own, clock.Now(), clock.Now(), 0);
    // The new record follows the 24 old ones, so it begins at byte 24 * 20 = 480.
    EXPECT_EQ(Bytes(b.begin() + 480, b.end()), own);

    // The first argument asks for every run instead of the last ten; the second is the option that
    // allows the question.
    const ProgLogVisning v = log.ProgLogVis(false, true, danish);
    ASSERT_TRUE(v.filFindes);
    ASSERT_EQ(v.raekker.size(), 10u);
    // The first number is the row's image: 6 for the current run or one that ended, 7 for one that
    // ended and is acknowledged, 8 for an incorrect shutdown, 9 for an acknowledged one.
    EXPECT_EQ(v.raekker[0], (ProgLogRaekke{6, "25-03-2000 09:15:30", "Denne session"}));
    EXPECT_EQ(v.raekker[1], (ProgLogRaekke{6, "24-03-2000 08:00:00", "24-03-2000 17:30:00"}));
    // Newest first among 25 runs, row i shows run 25 - i: row 5 is run 20 and row 9 is run 16.
    EXPECT_EQ(v.raekker[5], (ProgLogRaekke{8, "20-03-2000 08:00:00", "Ukorrekt afslutning!"}));
    EXPECT_EQ(v.raekker[9], (ProgLogRaekke{6, "16-03-2000 08:00:00", "16-03-2000 17:30:00"}));
    EXPECT_TRUE(v.spoerg);
    EXPECT_EQ(v.meddelelse, std::nullopt);

    // The option off, or every run listed: no question.
    EXPECT_FALSE(log.ProgLogVis(false, false, danish).spoerg);
    const ProgLogVisning alle = log.ProgLogVis(true, true, danish);
    ASSERT_EQ(alle.raekker.size(), 25u);
    EXPECT_FALSE(alle.spoerg);
    EXPECT_EQ(alle.raekker[22].billede, 7); // run 3, acknowledged
    EXPECT_EQ(alle.raekker[24].aabnet, "01-03-2000 08:00:00");
}

TEST_F(ProgLogTest, ResetAcknowledgesAllButTheLastAndTheQuestionGoes) {
    WriteHistory();
    TProgLog log(fil, files, clock);
    ASSERT_EQ(log.ProgLogSkriv(true, clock.Now()), std::nullopt);
    const Bytes before = ReadAll(fil);
    // Forgets the write made when the run started, so the count below covers the reset alone.
    files.writes.clear();

    EXPECT_EQ(log.ProgLogNulstil(), std::nullopt);
    const Bytes after = ReadAll(fil);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < 25; ++i) {
        for (std::size_t k = 0; k < 20; ++k) {
            const std::size_t at = i * 20 + k;
            // The flag is byte 16 of a record, right after the two times. i < 24 leaves out record
            // 25, the run in progress, which must stay unacknowledged.
            const std::uint8_t want = (k == 16 && i < 24) ? 1 : before[at];
            EXPECT_EQ(after[at], want) << "record " << i + 1 << " byte " << k;
        }
    }
    // One write, from the first flag that changed (run 1) to the last (run 24).
    ASSERT_EQ(files.writes.size(), 1u);
    EXPECT_EQ(files.writes[0].offset, 16u);
    // From the flag of run 1 to the flag of run 24 is 23 records, 460 bytes, plus the last flag
    // itself: 461.
    EXPECT_EQ(files.writes[0].size, 23u * 20u + 1u);

    const ProgLogVisning v = log.ProgLogVis(false, true, danish);
    ASSERT_EQ(v.raekker.size(), 10u);
    EXPECT_EQ(v.raekker[0].billede, 6);
    EXPECT_EQ(v.raekker[0].afsluttet, "Denne session");
    EXPECT_EQ(v.raekker[1].billede, 7);
    // Run 20 changes from image 8 to 9 but keeps its text: acknowledging silences the question
    // without hiding the shutdown.
    EXPECT_EQ(v.raekker[5], (ProgLogRaekke{9, "20-03-2000 08:00:00", "Ukorrekt afslutning!"}));
    EXPECT_FALSE(v.spoerg);

    // Nothing left to acknowledge: nothing written.
    files.writes.clear();
    EXPECT_EQ(log.ProgLogNulstil(), std::nullopt);
    EXPECT_TRUE(files.writes.empty());
}

TEST_F(ProgLogTest, ClosingWritesTheClocksTimeIntoThisRunsRecordOnly) {
    WriteHistory();
    TProgLog log(fil, files, clock);
    ASSERT_EQ(log.ProgLogSkriv(true, clock.Now()), std::nullopt);
    const Bytes before = ReadAll(fil);
    // Given in milliseconds: three hours, which takes the clock from 09:15:30 to 12:15:30.
    clock.Advance(3 * 3600 * 1000);

    // The argument is not the end time; the clock is.
    EXPECT_EQ(log.ProgLogSkriv(false, EncodeDate(1999, 1, 1)), std::nullopt);
    const Bytes after = ReadAll(fil);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 488, after.begin())); // all but the end time
    // The end time is the second double of the record at 480, so it fills bytes 488 to 495, and
    // the flag follows at 496.
    EXPECT_EQ(GetLe64(after, 488), clock.Now());
    EXPECT_TRUE(std::equal(before.begin() + 496, before.end(), after.begin() + 496));

    // The next run lists it as ended; run 20 is still an incorrect shutdown.
    TProgLog next(fil, files, clock);
    ASSERT_EQ(next.ProgLogSkriv(true, clock.Now()), std::nullopt);
    const ProgLogVisning v = next.ProgLogVis(false, true, danish);
    // The new run is number 26 and takes row 0, so run 25 moves to row 1 and run 20 to row 6.
    EXPECT_EQ(v.raekker[1], (ProgLogRaekke{6, "25-03-2000 09:15:30", "25-03-2000 12:15:30"}));
    EXPECT_EQ(v.raekker[6].afsluttet, "Ukorrekt afslutning!");
}

TEST_F(ProgLogTest, ARunEndingInTheInstantItBeganStillReadsAsEnded) {
    TProgLog log(fil, files, clock);
    ASSERT_EQ(log.ProgLogSkriv(true, clock.Now()), std::nullopt);
    // The clock has not moved, so writing its time unchanged would make the end equal the start
    // and mark the run as open. The log has to store something that still reads as ended.
    ASSERT_EQ(log.ProgLogSkriv(false, clock.Now()), std::nullopt);
    TProgLog next(fil, files, clock);
    ASSERT_EQ(next.ProgLogSkriv(true, clock.Now() + 1), std::nullopt);
    const ProgLogVisning v = next.ProgLogVis(false, true, danish);
    ASSERT_EQ(v.raekker.size(), 2u);
    EXPECT_EQ(v.raekker[1].billede, 6);
    // Checks only that the row is not an incorrect shutdown; the exact end time stored in this
    // case is left open.
    EXPECT_NE(v.raekker[1].afsluttet, "Ukorrekt afslutning!");
    EXPECT_FALSE(v.spoerg);
}

TEST_F(ProgLogTest, OnlyTheLastTenDecideTheQuestion) {
    Bytes b;
    for (int n = 1; n <= 15; ++n) {
        // Run 4 is the open one. Of 15 runs the last ten are 6 to 15, so it falls outside the
        // short list.
        AddRecord(b, Opened(n), n == 4 ? Opened(n) : Closed(n), 0);
    }
    WriteAll(fil, b);
    TProgLog log(fil, files, clock);
    const ProgLogVisning ti = log.ProgLogVis(false, true, danish);
    EXPECT_EQ(ti.raekker.size(), 10u);
    EXPECT_FALSE(ti.spoerg);
    const ProgLogVisning alle = log.ProgLogVis(true, true, danish);
    // Row 11 is run 15 - 11 = 4. It is visible here as an incorrect shutdown, yet listing all the
    // runs never asks.
    EXPECT_EQ(alle.raekker[11].billede, 8);
    EXPECT_FALSE(alle.spoerg);
}

TEST_F(ProgLogTest, MissingFileListsNothingAndResetCreatesItEmpty) {
    TProgLog log(fil, files, clock);
    const ProgLogVisning v = log.ProgLogVis(false, true, danish);
    EXPECT_FALSE(v.filFindes);
    EXPECT_TRUE(v.raekker.empty());
    EXPECT_FALSE(v.spoerg);
    // Listing must leave the disk as it was; it is the reset below that creates the file.
    EXPECT_FALSE(std::filesystem::exists(fil));

    EXPECT_EQ(log.ProgLogNulstil(), std::nullopt);
    ASSERT_TRUE(std::filesystem::exists(fil));
    EXPECT_EQ(std::filesystem::file_size(fil), 0u);
    // Closing without having opened a record writes nothing.
    EXPECT_EQ(log.ProgLogSkriv(false, 0), std::nullopt);
    EXPECT_EQ(std::filesystem::file_size(fil), 0u);
    EXPECT_FALSE(log.Fejlet());
}

TEST_F(ProgLogTest, ATornLastRecordIsReplacedByTheNewRun) {
    WriteHistory();
    Bytes b = ReadAll(fil);
    // Seven stray bytes make the file 487 bytes long, which is no whole number of records.
    b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7});
    WriteAll(fil, b);
    TProgLog log(fil, files, clock);
    ASSERT_EQ(log.ProgLogSkriv(true, clock.Now()), std::nullopt);
    const Bytes after = ReadAll(fil);
    // The new run is written at 480, over the stray bytes: 500 bytes, not 507. Appending at the
    // end would put this and all later records out of step.
    ASSERT_EQ(after.size(), 500u);
    EXPECT_EQ(GetLe64(after, 480), clock.Now());
    EXPECT_EQ(log.ProgLogVis(false, true, danish).raekker[0].afsluttet, "Denne session");
}

TEST_F(ProgLogTest, AFileThatCannotBeWrittenKeepsItsRecordsAndIsReportedOnce) {
    WriteHistory();
    const Bytes before = ReadAll(fil);
    files.fail = true;
    TProgLog log(fil, files, clock);

    const std::optional<std::string> first = log.ProgLogSkriv(true, clock.Now());
    ASSERT_TRUE(first.has_value());
    // The message names the file, so the user can tell which one could not be written.
    EXPECT_NE(first->find(fil), std::string::npos);
    EXPECT_TRUE(log.Fejlet());
    EXPECT_EQ(log.ProgLogNulstil(), std::nullopt); // already said
    EXPECT_EQ(ReadAll(fil), before);

    // The file works again at closing, but this run has no record: run 24 must not be marked ended,
    // nor run 20 touched.
    files.fail = false;
    EXPECT_EQ(log.ProgLogSkriv(false, clock.Now()), std::nullopt);
    EXPECT_EQ(ReadAll(fil), before);
    // Stays empty because refused calls leave no entry and the closing call made no write.
    EXPECT_TRUE(files.writes.empty());
}

TEST_F(ProgLogTest, AMissingFolderOrAFolderInPlaceOfTheFileIsReportedNotThrown) {
    // The parent folder does not exist, so creating the file fails.
    const std::string inMissing = dir.File("mangler/") + kProgLogNavn;
    TProgLog missing(inMissing, files, clock);
    EXPECT_TRUE(missing.ProgLogSkriv(true, clock.Now()).has_value());
    EXPECT_EQ(missing.ProgLogSkriv(false, clock.Now()), std::nullopt);
    EXPECT_FALSE(missing.ProgLogVis(false, true, danish).filFindes);
    // The failed start must not have created the folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.File("mangler")));

    // A folder under the file's name exists but cannot be read as a log, so the listing below
    // reports it as found, with no rows and with a message.
    std::filesystem::create_directory(fil);
    TProgLog folder(fil, files, clock);
    const ProgLogVisning v = folder.ProgLogVis(false, true, danish);
    EXPECT_TRUE(v.filFindes);
    EXPECT_TRUE(v.raekker.empty());
    EXPECT_TRUE(v.meddelelse.has_value());
    EXPECT_EQ(folder.ProgLogSkriv(true, clock.Now()), std::nullopt); // reported once already
    EXPECT_TRUE(folder.Fejlet());
    EXPECT_TRUE(std::filesystem::is_directory(fil));
}

TEST(SpoergOmUkorrektAfslutning, AsksTheWarningQuestionAndAnswersYes) {
    test::RecordingDialogs dialogs;
    // One answer for each call below: Yes must give true and No false.
    dialogs.answers = {DlgAnswer::Yes, DlgAnswer::No};
    EXPECT_TRUE(SpoergOmUkorrektAfslutning(dialogs));
    EXPECT_FALSE(SpoergOmUkorrektAfslutning(dialogs));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Kaldometer er blevet ukorrekt afsluttet. Ønsker du at se detaljer og få "
              "mulighed for at nulstille log'en?");
    EXPECT_EQ(dialogs.shown[0].title, "Ukorrekt afslutning");
    EXPECT_EQ(dialogs.shown[0].buttons, DlgButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Warning);
}

} // namespace
} // namespace km
