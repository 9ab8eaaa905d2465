#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calllog/Datafiler.h"
#include "calllog/Eksport.h"
#include "platform/posix/PosixDurableFiles.h"
#include "settings/IniFile.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsBackup.h"
#include "support/CallRecordBytes.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::ReadFile;
using test::WriteRecords;

// Makes the record's bytes with Call and parses them with LaesOpkald, so tests append what a
// reader would have got from a file. The same sek goes into two fields, which is why both sums in
// the month total come out equal. The day falls in March 1999, to match the file name
// km031999.dat.
TOpkald Record(int day, std::uint16_t sek) {
    return LaesOpkald(Call(EncodeDate(1999, 3, day), sek, sek).b);
}

class PosixDurableFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    platform::PosixDurableFiles files;
    // Must stay declared after dir, because members are initialised in order and this one uses
    // dir. It is only a name; the file does not exist until a test writes it.
    std::string path = dir.File("km031999.dat");
};

TEST_F(PosixDurableFilesTest, WritesAtTheOffsetAndCreatesOnlyTheFile) {
    const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_FALSE(files.WriteAt(path, 0, abc));
    // Overlaps the first write: abc at offset 1 keeps the leading a and gives a, a, b, c, so a
    // write neither truncates the file nor moves to its end.
    EXPECT_FALSE(files.WriteAt(path, 1, abc));
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{'a', 'a', 'b', 'c'}));

    const std::error_code ec = files.WriteAt(dir.File("missing/km031999.dat"), 0, abc);
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST_F(PosixDurableFilesTest, CopyReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
    WriteRecords(path, {Call(1, 1, 1), Call(2, 2, 2)});
    // The old target is 1000 bytes and the source two records, 296 bytes. A copy that merely wrote
    // over the start would leave a tail of sevens.
    test::WriteFile(dir.File("km031999.bak"), std::vector<std::uint8_t>(1000, 7));
    EXPECT_FALSE(files.ReplaceWithCopy(path, dir.File("km031999.bak")));
    EXPECT_EQ(ReadFile(dir.File("km031999.bak")), ReadFile(path));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) {
        ++entries;
    }
    // The .dat and the .bak; a temporary file left behind would be a third entry.
    EXPECT_EQ(entries, 2);
    // Here true means an error: the source does not exist, and the failed copy must not leave an
    // empty target.
    EXPECT_TRUE(files.ReplaceWithCopy(dir.File("none.dat"), dir.File("none.bak")));
    EXPECT_FALSE(fs::exists(dir.File("none.bak")));
}

TEST_F(PosixDurableFilesTest, AppendsKeepBakIdenticalAndOverwriteTrailingFragments) {
    ASSERT_TRUE(GemOpkald(Record(1, 10), path, true, files));
    EXPECT_EQ(ReadFile(BakNavn(path)), ReadFile(path));

    // A crash left half a record; the next append starts at the last whole record.
    std::vector<std::uint8_t> bytes = ReadFile(path);
    // One whole record of 148 bytes followed by 70 bytes of a broken one, 218 in all.
    bytes.resize(148 + 70, 0xEE);
    test::WriteFile(path, bytes);
    ASSERT_TRUE(GemOpkald(Record(2, 20), path, true, files));
    // Two whole records. The append went to offset 148, over the fragment; starting at the end of
    // the file would have given 218 + 148 = 366.
    EXPECT_EQ(fs::file_size(path), 296u);
    EXPECT_EQ(ReadFile(BakNavn(path)), ReadFile(path));
    ASSERT_TRUE(GemOpkald(Record(3, 30), path, true, files));
    EXPECT_EQ(ReadFile(BakNavn(path)), ReadFile(path));
    // 10 + 20 + 30 = 60 in each of the two summed fields, over 3 calls; the fragment counts for
    // nothing.
    EXPECT_EQ(SummerMaaned(files, path, 1, 31), (MaanedsSum{60, 60, 3}));

    EXPECT_FALSE(GemOpkald(Record(4, 40), dir.File("missing/km031999.dat"), true, files));
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST_F(PosixDurableFilesTest, ReadOnlyFileFailsTheAppend) {
    // Root is not held back by permission bits, so the append would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes read-only files";
    }
    WriteRecords(path, {Call(1, 1, 1)});
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(GemOpkald(Record(2, 2), path, true, files));
    EXPECT_EQ(fs::file_size(path), 148u);
    // An append that failed must not go on to make a backup.
    EXPECT_FALSE(fs::exists(BakNavn(path)));
}

// A process killed right after GemOpkald said true has lost nothing: every record it reported is in
// the file, whole, in order.
TEST_F(PosixDurableFilesTest, KillAfterTrueLosesNothing) {
    // The child sends each record's number through the pipe only after GemOpkald returned true, so
    // whatever the parent has read is a promise the file must keep.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        platform::PosixDurableFiles childFiles;
        // Has no end of its own: the child stops by the kill, or by _exit when something fails. 1
        // + i % 28 keeps the day within 1 to 28, which March always has.
        for (std::uint16_t i = 1;; ++i) {
            if (!GemOpkald(Record(1 + i % 28, i), path, true, childFiles)) {
                ::_exit(3);
            }
            const std::uint16_t done = i;
            if (::write(pipeFds[1], &done, sizeof done) != sizeof done) {
                ::_exit(4);
            }
        }
    }
    ::close(pipeFds[1]);
    std::uint16_t reported = 0;
    for (int n = 0; n < 25; ++n) {
        // Blocks until the child has reported one more append. A child that gave up closes the
        // pipe, and the short read fails the test instead of hanging it.
        ASSERT_EQ(::read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Ended by the signal, so the child was still appending and had not left with 3 or 4.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::uint16_t> seen;
    LaesMaaned(files, path, 1, 31, [&](const TOpkald& o) { seen.push_back(o.Sek); });
    // The child may have saved more records between the 25th report and the kill, so the file can
    // hold more than reported but not fewer.
    ASSERT_GE(seen.size(), reported);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], i + 1);
    }
    // A later append after the kill continues at a whole record.
    ASSERT_TRUE(GemOpkald(Record(1, 9999), path, false, files));
    EXPECT_EQ(fs::file_size(path) % 148, 0u);
}

// Two processes appending to one month's file, which neither has created yet, each 1000 calls: every
// append reports success and all 2000 records are in the file, whole, each process's in its own order.
TEST_F(PosixDurableFilesTest, ReadsFindTheEndTheFileHasNotTheOneItHadWhenOpened) {
    test::WriteFile(path, std::vector<std::uint8_t>(300, 1));
    std::error_code ec;
    const std::unique_ptr<OpenFile> file = files.OpenForReading(path, ec);
    ASSERT_TRUE(file) << ec.message();
    std::vector<std::uint8_t> into(1000);
    // Returns how many bytes were read. Meeting the end of the file gives a short count, not an
    // error.
    auto read = [&](std::uint64_t at, std::size_t size) {
        std::size_t got = 0;
        EXPECT_FALSE(file->ReadAt(at, std::span(into).first(size), got));
        return got;
    };
    EXPECT_EQ(read(0, 1000), 300u);
    EXPECT_EQ(read(100, 100), 100u);

    // Another process appends after the opening.
    {
        std::ofstream more(path, std::ios::binary | std::ios::app);
        more << std::string(500, 'x');
    }
    EXPECT_EQ(read(0, 1000), 800u);
    // 800 - 250 = 550 bytes, so into[549] holds the file's last byte, one of the appended ones.
    EXPECT_EQ(read(250, 1000), 550u);
    EXPECT_EQ(into[549], 'x');

    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    EXPECT_EQ(read(0, 1000), 100u);
    // Offset 200 is now beyond the 100 bytes left: nothing is read, still without an error.
    EXPECT_EQ(read(200, 10), 0u);

    // Under the lock, what this file wrote beyond its old end is read back whole.
    const std::unique_ptr<OpenFile> locked = files.OpenLocked(path, false, ec);
    ASSERT_TRUE(locked) << ec.message();
    // The file is 100 bytes long, so writing 200 bytes at 400 leaves a gap and moves the end to
    // 600.
    ASSERT_FALSE(locked->WriteAt(400, std::vector<std::uint8_t>(200, 9)));
    std::size_t got = 0;
    EXPECT_FALSE(locked->ReadAt(0, into, got));
    EXPECT_EQ(got, 600u);
    EXPECT_EQ(into[599], 9);
}

TEST_F(PosixDurableFilesTest, TwoProcessesAppendingToOneFileLoseNothing) {
    constexpr int kEach = 1000;
    // Serves as a starting signal. Nothing is ever written to it; the children's reads return when
    // the last write end closes, which is why each child closes its own copy and the parent closes
    // its after both forks.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char* who : {"A", "B"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(go[1]);
            char c;
            (void)::read(go[0], &c, 1); // both start together, at the end of the pipe
            platform::PosixDurableFiles childFiles;
            for (std::uint16_t i = 1; i <= kEach; ++i) {
                TOpkald o = Record(1 + i % 28, i);
                // Marks which process wrote the record, so the two sequences can be told apart
                // when reading.
                o.Bruger = who;
                if (!GemOpkald(o, path, false, childFiles)) {
                    ::_exit(3);
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an append reported a failure";
    }

    EXPECT_EQ(fs::file_size(path), 2u * kEach * 148u);
    std::map<std::string, std::vector<std::uint16_t>> seen;
    LaesMaaned(files, path, 1, 31, [&](const TOpkald& o) {
        // The two processes' records may be mixed in any order, so they are sorted by writer
        // first; only the order within one writer is fixed.
        seen[o.Bruger].push_back(o.Sek);
        EXPECT_EQ(o.Status, 1);
        EXPECT_EQ(o.Forbindelse, "Net") << "a torn record";
    });
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [who, sek] : seen) {
        ASSERT_EQ(sek.size(), static_cast<std::size_t>(kEach)) << who;
        for (std::size_t i = 0; i < sek.size(); ++i) {
            ASSERT_EQ(sek[i], i + 1) << who;
        }
    }
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A symlink planted where the program writes a month file or the run log must not lead the write into
// the file it points at.
TEST_F(PosixDurableFilesTest, WrittenFilesAreNeverReachedThroughASymlink) {
    const std::string victim = dir.File("andet.txt");
    test::WriteFileContents(victim, "mine");
    fs::create_symlink(victim, path);
    const std::string runLog = dir.File("kmss");
    fs::create_symlink(victim, runLog);

    EXPECT_FALSE(GemOpkald(Record(1, 10), path, true, files));
    EXPECT_TRUE(files.WriteAt(runLog, 0, Bytes("run!")));
    std::error_code ec;
    EXPECT_EQ(files.OpenLocked(path, true, ec), nullptr);
    EXPECT_EQ(test::FileContents(victim), "mine");
    EXPECT_TRUE(fs::is_symlink(path));
}

// A replace's temporary file is made exclusively and never through a link planted at a name a guesser
// would try (the e2e test plants every name of a small random range).
TEST_F(PosixDurableFilesTest, AReplaceNeverWritesThroughAPlantedTemporaryName) {
    const std::string victim = dir.File("andet.txt");
    test::WriteFileContents(victim, "mine");
    const std::string ud = dir.File("ud.txt");
    const std::string bak = dir.File("km031999.bak");
    std::vector<std::string> planted = {ud + ".tmp", bak + ".tmp", path + ".tmp", ud + ".ny", bak + ".ny"};
    for (int n = 0; n < 100; ++n) {
        planted.push_back(ud + ".km" + std::to_string(n) + ".tmp");
        planted.push_back(ud + ".tmp" + std::to_string(n));
    }
    for (const std::string& link : planted) {
        fs::create_symlink(victim, link);
    }
    test::WriteFileContents(path, "data");

    EXPECT_TRUE(SkrivEksport(files, ud, "ny").Ok());
    EXPECT_FALSE(files.ReplaceWithCopy(path, bak));
    EXPECT_EQ(test::FileContents(victim), "mine");
    EXPECT_EQ(test::FileContents(ud), "ny");
    EXPECT_EQ(test::FileContents(bak), "data");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) {
        ++entries;
    }
    EXPECT_EQ(entries, planted.size() + 4) << "no temporary file is left behind";
}

// What stands at the target decides: a symlink is replaced by the file (its target untouched); a FIFO, a
// device or a folder is refused at once, without waiting for a writer, and left as it was.
TEST_F(PosixDurableFilesTest, AReplaceReplacesALinkAndRefusesWhatIsNotARegularFile) {
    const std::string victim = dir.File("andet.txt");
    test::WriteFileContents(victim, "mine");
    const std::string link = dir.File("link.ini");
    fs::create_symlink(victim, link);
    EXPECT_FALSE(files.ReplaceAtomically(link, Bytes("ny")));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(test::FileContents(link), "ny");
    EXPECT_EQ(test::FileContents(victim), "mine");

    const std::string fifo = dir.File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.File("mappe.ini");
    fs::create_directory(folder);
    for (const std::string& target : {fifo, folder}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(files.ReplaceAtomically(target, Bytes("ny")), IkkeAlmindeligFil());
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(files.ReplaceAtomically(dir.File("mangler/x.ini"), Bytes("ny")),
              std::errc::no_such_file_or_directory);
}

// The settings backup and its restore meet a FIFO or a device as the file: refused at once, never blocked
// in an open or read without end.
TEST_F(PosixDurableFilesTest, TheSettingsBackupRefusesAFifoOrADeviceWithoutBlocking) {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store(registry, clock);
    ASSERT_TRUE(store.WriteString("Start", "LydTid", "15"));
    const std::string fifo = dir.File("kaldomtr.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // In a child: a blocked open would hang the test instead of failing it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);
        const bool refused = !EksporterIndstillinger(store, files, fifo) &&
                             !ImporterIndstillinger(store, files, fifo) &&
                             !ImporterIndstillinger(store, files, "/dev/zero") &&
                             !EksporterIndstillinger(store, files, "/dev/zero");
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "blocked or killed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_fifo(fifo));
    const Udfald r = ImporterIndstillinger(store, files, "/dev/zero");
    EXPECT_NE(r.Besked().find("ikke en almindelig fil"), std::string::npos) << r.Besked();
}

// A settings file far beyond any backup is refused before it is read, not held in memory.
TEST_F(PosixDurableFilesTest, AnIniFileBeyondTheCapIsRefusedBeforeItIsRead) {
    const std::string ini = dir.File("stor.ini");
    test::WriteFileContents(ini, "[Start]\r\nLydTid=15\r\n");
    ASSERT_EQ(::truncate(ini.c_str(), static_cast<off_t>(3ull << 30)), 0);
    const Resultat<IniFile> r = IniFile::Laes(files, ini);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Besked(), "Filen '" + ini + "' er for stor til at være en initialiseringsfil.");
    ASSERT_EQ(::truncate(ini.c_str(), static_cast<off_t>(kIniMaksBytes)), 0);
    EXPECT_TRUE(IniFile::Laes(files, ini).Ok()) << "up to the cap it reads";
}

// Folders the program makes are the user's alone, also under a permissive umask.
TEST_F(PosixDurableFilesTest, FoldersAreMadeForTheUserAloneUnderAnyUmask) {
    const mode_t old = ::umask(002);
    const std::string deep = dir.File("a/b/c/");
    EXPECT_FALSE(files.CreateFolders(deep));
    ::umask(old);
    for (const std::string& f : {dir.File("a"), dir.File("a/b"), dir.File("a/b/c")}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << f;
    }
    EXPECT_FALSE(files.CreateFolders(deep)) << "an existing folder is fine";
    test::WriteFileContents(dir.File("fil"), "x");
    EXPECT_TRUE(files.CreateFolders(dir.File("fil")));
}

} // namespace
} // namespace km
