/*
 * Drives the SQLite-backed settings registry through real files in a temporary folder and compares
 * what it reports with what is on disk. Most tests open a hive, change it, and then read it back
 * through a second opening, a second connection or plain SQLite, so that a result held only in
 * memory cannot pass. Others prepare a file that is damaged, foreign or locked and open it
 * directly, because the shared opening helper treats a notice as a failure. Two tests fork a
 * writer, whose end is the thing under test. Closing matters throughout: the last clean close
 * folds the journal into the hive file, so scopes and resets decide which files exist when bytes
 * are compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include <QByteArray>
#include <QtGlobal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/Dialogs.h"
#include "platform/posix/PosixDurableFiles.h"
#include "platform/sqlite/SqliteRegistry.h"
#include "platform/sqlite/UserHive.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace km::platform {
namespace {

using km::test::FileContents;
using km::test::WriteFileContents;

// A count from the hive file through a connection of its own, so nothing of the adapter is trusted.
long long RawCount(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    // Stays -1 when opening, preparing or stepping fails, so a failed query cannot pass for a
    // count of zero.
    long long n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            n = sqlite3_column_int64(s, 0);
        }
        // Must come before the close: sqlite3_close refuses a connection that still has a
        // statement. After a failed prepare the pointer is null, which finalize accepts.
        sqlite3_finalize(s);
    }
    // Also needed when the open failed, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return n;
}

struct HiveFixture : ::testing::Test {
    test::TempDir dir;
    // Declared after dir because its initialiser calls dir.File, and members are initialised in
    // the order of their declaration.
    std::string file = dir.File("kaldometer.hive");

    // Each call makes a connection of its own to the same file, so two calls in one test give two
    // independent users of the hive. The checks here are not fatal: after a failed open the caller
    // gets a null pointer. A notice counts as a failure too, so tests that expect a file to be
    // moved aside call SqliteRegistry::Open themselves.
    std::unique_ptr<SqliteRegistry> OpenHive() {
        auto r = SqliteRegistry::Open(file);
        EXPECT_TRUE(r.registry) << r.error;
        EXPECT_TRUE(r.notice.empty()) << r.notice;
        // The move is required: a member of a local is not moved implicitly on return, and a
        // unique_ptr cannot be copied.
        return std::move(r.registry);
    }
};

TEST_F(HiveFixture, NamesFoldCaseIncludingDanishLettersAndKeepTheirFirstSpelling) {
    auto hive = OpenHive();
    const std::pair<const char*, const char*> same[] = {
        {"Højde", "HØJDE"}, {"æble", "ÆBLE"}, {"Kåre", "KÅRE"}, {"VisSamletData", "VisSamletdata"},
        {"café", "CAFÉ"},
    };
    // Each pair writes "1" under the first spelling and "2" under the second, in key and value
    // name alike. For Højde, reading tilslut\HØJDE must give "2", because the second write hit the
    // same value.
    for (const auto& [a, b] : same) {
        SCOPED_TRACE(a);
        ASSERT_TRUE(hive->WriteString(std::string("Tilslut\\") + a, a, "1"));
        ASSERT_TRUE(hive->WriteString(std::string("TILSLUT\\") + b, b, "2"));
        EXPECT_EQ(hive->ReadString(std::string("tilslut\\") + b, a), "2");
        // A list of exactly one name shows that the second write replaced the value instead of
        // adding one, and that the spelling of the first write was kept.
        EXPECT_EQ(hive->ValueNames(std::string("Tilslut\\") + b), std::vector<std::string>{a});
    }
    // Letters that only look alike stay apart.
    ASSERT_TRUE(hive->WriteString("Tilslut", "Hoejde", "320"));
    // "oe" is not folded to "ø", so this is a second value beside Hoejde and both must keep their
    // own numbers.
    ASSERT_TRUE(hive->WriteString("Tilslut", "Højde", "400"));
    EXPECT_EQ(hive->ReadString("TILSLUT", "HOEJDE"), "320");
    EXPECT_EQ(hive->ReadString("TILSLUT", "hØjde"), "400");
    // Only the five keys made in the loop appear, in the order they were made and in their first
    // spelling. Hoejde and the last Højde are values of Tilslut and do not count as keys.
    EXPECT_EQ(hive->SubKeys("tilslut"),
              (std::vector<std::string>{"Højde", "æble", "Kåre", "VisSamletData", "café"}));
}

TEST_F(HiveFixture, ListsInCreationOrderAcrossReopening) {
    {
        // This hive closes at the end of the block, so the order checked below has to come from
        // the file.
        auto hive = OpenHive();
        for (const char* k : {"Start", "Oversigt", "KM_Zeta", "KM_Alfa", "Tilslut"}) {
            ASSERT_TRUE(hive->CreateKey(std::string("Root\\") + k));
        }
        for (const char* v : {"z", "a", "m", "b"}) {
            // The names are neither sorted nor reverse sorted, so an order by name cannot match by
            // chance.
            ASSERT_TRUE(hive->WriteString("Root\\Start", v, v));
        }
        ASSERT_TRUE(hive->WriteString("Root\\Start", "A", "changed")); // keeps its place
        ASSERT_TRUE(hive->DeleteValue("Root\\Start", "m"));
        ASSERT_TRUE(hive->WriteString("Root\\Start", "M", "again")); // comes back at the end
    }
    auto hive = OpenHive();
    EXPECT_EQ(hive->SubKeys("root"),
              (std::vector<std::string>{"Start", "Oversigt", "KM_Zeta", "KM_Alfa", "Tilslut"}));
    // From z, a, m, b the write to "A" changes only the data of a, the delete leaves z, a, b, and
    // the new M goes last. M shows its new spelling because the old row was gone.
    EXPECT_EQ(hive->ValueNames("Root\\Start"), (std::vector<std::string>{"z", "a", "b", "M"}));
    EXPECT_EQ(hive->ReadString("Root\\Start", "a"), "changed");
    EXPECT_TRUE(hive->SubKeys("Nowhere").empty());
    EXPECT_TRUE(hive->ValueNames("Nowhere").empty());
}

TEST_F(HiveFixture, DeletingAKeyRemovesItsWholeTreeAndNothingElse) {
    auto hive = OpenHive();
    ASSERT_TRUE(hive->WriteString("R\\Takster\\TDK\\Dag", "Takst1", "250"));
    ASSERT_TRUE(hive->WriteString("R\\Takster\\TDK", "Takst1", "100"));
    ASSERT_TRUE(hive->WriteBinary("R\\Takster\\Sonofon\\Deep\\Deeper", "Dato", Bytes(8, 1)));
    ASSERT_TRUE(hive->WriteString("R\\Takster", "Own", "x"));
    // Shares its beginning with the key to be deleted, so a delete that matched by text prefix
    // instead of by whole path parts would take it along.
    ASSERT_TRUE(hive->WriteString("R\\TaksterX", "Keep", "y"));
    ASSERT_TRUE(hive->WriteString("R", "RootValue", "z"));

    // Spelled in other letters than when it was written: deleting folds case just as reading does.
    EXPECT_TRUE(hive->DeleteKey("r\\TAKSTER"));
    EXPECT_FALSE(hive->KeyExists("R\\Takster"));
    EXPECT_FALSE(hive->KeyExists("R\\Takster\\TDK\\Dag"));
    EXPECT_EQ(hive->ReadString("R\\TaksterX", "Keep"), "y");
    EXPECT_EQ(hive->ReadString("R", "RootValue"), "z");
    // The key is already gone, and a delete that finds nothing answers false.
    EXPECT_FALSE(hive->DeleteKey("R\\Takster"));
    EXPECT_FALSE(hive->DeleteKey("")); // the hive's root stays
    // No orphaned rows: root, R, TaksterX and their two values are all that is left.
    EXPECT_EQ(RawCount(file, "SELECT count(*) FROM keys"), 3);
    EXPECT_EQ(RawCount(file, "SELECT count(*) FROM vals"), 2);
    // A key made again under the old name starts empty.
    ASSERT_TRUE(hive->CreateKey("R\\Takster\\TDK"));
    // Would be true if the old values had stayed behind and become attached to the new key.
    EXPECT_FALSE(hive->ValueExists("R\\Takster\\TDK", "Takst1"));
    EXPECT_TRUE(hive->SubKeys("R\\Takster\\TDK").empty());
}

TEST_F(HiveFixture, StringAndBinaryValuesKeepTheirKindAndBytes) {
    auto hive = OpenHive();
    // Begins and ends with a zero byte and holds bytes that are not valid UTF-8. Handled as a C
    // string it would come back empty.
    const Bytes record = {0, 1, 0, 0xFF, 0x80, 0};
    ASSERT_TRUE(hive->WriteBinary("K", "B0", record));
    ASSERT_TRUE(hive->WriteBinary("K", "Tom", {}));
    ASSERT_TRUE(hive->WriteString("K", "Tekst", ""));
    ASSERT_TRUE(hive->WriteString("K", "Navn", "Søren €"));
    EXPECT_EQ(hive->ReadBinary("K", "b0"), record);
    // An empty binary value is there and has no bytes, which differs from the nullopt that a
    // missing value gives.
    EXPECT_EQ(hive->ReadBinary("K", "Tom"), Bytes{});
    // Reading a value as the other kind gives nullopt instead of a conversion; the same holds the
    // other way round for Navn on the next line.
    EXPECT_EQ(hive->ReadString("K", "B0"), std::nullopt);
    EXPECT_EQ(hive->ReadBinary("K", "Navn"), std::nullopt);
    EXPECT_EQ(hive->ReadString("K", "Tekst"), "");
    EXPECT_EQ(hive->ReadString("K", "Navn"), "Søren €");
    EXPECT_TRUE(hive->ValueExists("K", "tom"));
    // A value changes kind when written as the other kind.
    ASSERT_TRUE(hive->WriteString("K", "B0", "tekst"));
    // One name holds one value whatever its kind, so the binary data is replaced and can no longer
    // be read as binary.
    EXPECT_EQ(hive->ReadString("K", "B0"), "tekst");
    EXPECT_EQ(hive->ReadBinary("K", "B0"), std::nullopt);
    EXPECT_FALSE(hive->DeleteValue("K", "Missing"));
    // A missing key is answered like a missing value, with false.
    EXPECT_FALSE(hive->DeleteValue("Missing", "B0"));
}

TEST_F(HiveFixture, WritesAreDurableAndTheFileIsInWalMode) {
    auto hive = OpenHive();
    // Level 2 is SQLite's FULL: in WAL mode the journal is synced at every commit. At NORMAL the
    // latest commits could be lost in a power cut.
    EXPECT_EQ(hive->SynchronousLevel(), 2);
    EXPECT_EQ(hive->JournalMode(), "wal");
}

TEST_F(HiveFixture, AcknowledgedWritesSurviveAKillOfTheWriter) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The parent has no hive open here, since an SQLite connection must not be carried across a
    // fork; the child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto r = SqliteRegistry::Open(file);
        if (!r.registry) {
            // The child leaves through _exit, so that neither destructors nor gtest's closing work
            // run a second time in the copied process. The codes tell the parent what went wrong:
            // 3 for the open, 4 for a write to the hive, 5 for the pipe.
            _exit(3);
        }
        for (int i = 0;; ++i) {
            if (!r.registry->WriteString("Software\\Test", "v" + std::to_string(i), std::to_string(i * 7))) {
                _exit(4);
            }
            // Sent only after WriteString has returned true, so a number the parent reads stands
            // for a write the hive has acknowledged.
            const std::string ack = "ok " + std::to_string(i) + "\n";
            if (write(fds[1], ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) {
                _exit(5);
            }
        }
    }
    // Without this the parent would itself hold a write end, and fgets would wait for ever if the
    // child ended early.
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    ASSERT_NE(in, nullptr);
    int acked = -1;
    char line[64];
    // Stops after number 60, the 61st acknowledgement, or at the end of the pipe. The child may
    // have written further by then; those values are not checked.
    while (acked < 60 && std::fgets(line, sizeof line, in) != nullptr) {
        ASSERT_EQ(std::sscanf(line, "ok %d", &acked), 1) << line;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(in);
    // The writer loops without end, so an ordinary exit means one of its own failure codes.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with " << WEXITSTATUS(status);
    ASSERT_GE(acked, 60);

    auto hive = OpenHive();
    ASSERT_TRUE(hive);
    // Every acknowledged value must be there with its own content: v60, for example, must read
    // "420".
    for (int i = 0; i <= acked; ++i) {
        EXPECT_EQ(hive->ReadString("SOFTWARE\\test", "v" + std::to_string(i)), std::to_string(i * 7)) << i;
    }
}

TEST_F(HiveFixture, AnUnreadableFileIsMovedAsideAndAnEmptyHiveOpens) {
    const std::string garbage(5000, 'x');
    // Not a database at all; a database with its header smashed; a database of another shape.
    const auto notADatabase = [&] { WriteFileContents(file, garbage); };
    // The hive closes in the inner block first, so its content is in the main file before the
    // header is overwritten and no journal is left beside it.
    const auto smashedHeader = [&] {
        {
            auto hive = OpenHive();
            hive->WriteString("Software\\Kaldometer\\Start", "LydTid", "15");
        }
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // These 16 characters cover exactly the signature that a SQLite file starts with;
        // everything after it stays as it was.
        f.write("NOT SQLITE HEADR", 16);
    };
    // A proper SQLite file with a table that is even called keys, but with other columns and no
    // vals. Opening it without error is therefore not enough to accept it.
    const auto foreignShape = [&] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE keys(a, b); INSERT INTO keys VALUES(1, 2);", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    };
    int round = 0;
    // Each lambda has a type of its own, so they are wrapped in std::function to stand in one
    // list.
    for (const auto& make : {std::function<void()>(notADatabase), std::function<void()>(smashedHeader),
                             std::function<void()>(foreignShape)}) {
        SCOPED_TRACE(round++);
        // Clears the new hive that the round before left under this name. On the first round there
        // is nothing to remove, which is not an error.
        std::filesystem::remove(file);
        std::filesystem::remove(file + "-wal");
        std::filesystem::remove(file + "-shm");
        make();
        const std::string before = FileContents(file);

        auto r = SqliteRegistry::Open(file);
        ASSERT_TRUE(r.registry) << r.error;
        ASSERT_FALSE(r.movedAside.empty());
        EXPECT_NE(r.movedAside.find("kaldometer.hive.ulæselig-"), std::string::npos) << r.movedAside;
        EXPECT_NE(r.notice.find(r.movedAside), std::string::npos) << r.notice;
        // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of raw bytes.
        EXPECT_TRUE(FileContents(r.movedAside) == before); // the old file is untouched
        EXPECT_TRUE(r.registry->SubKeys("").empty());
        EXPECT_TRUE(r.registry->WriteString("Software", "Ny", "1"));
        // Closes the new hive before its files are removed, here and at the start of the next
        // round.
        r.registry.reset();
        std::filesystem::remove(r.movedAside);
        std::filesystem::remove(r.movedAside + "-wal");
        std::filesystem::remove(r.movedAside + "-shm");
    }
    // A second unreadable file in the same second gets a name of its own.
    std::filesystem::remove(file);
    WriteFileContents(file, garbage);
    auto first = SqliteRegistry::Open(file);
    first.registry.reset();
    std::filesystem::remove(file);
    // One byte longer than the first file, so the last check below would notice if the second move
    // had overwritten the first one's copy.
    WriteFileContents(file, garbage + "y");
    auto second = SqliteRegistry::Open(file);
    ASSERT_TRUE(second.registry);
    EXPECT_NE(first.movedAside, second.movedAside);
    EXPECT_TRUE(FileContents(first.movedAside) == garbage);
}

// A hive damaged inside, closed cleanly (no journal beside it): the connection that would keep it open finds
// the damage before anything else, and the file is moved aside as it was, with nothing of ours beside it.
TEST_F(HiveFixture, AHiveDamagedInsideIsMovedAsideAsItWas) {
    {
        auto hive = OpenHive();
        // Declared after the hive and so destroyed before it: the batch ends while the connection
        // is still open. The 200 values are spread over seven keys to fill several pages.
        RegistryBatch batch(*hive);
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(hive->WriteString("Software\\Kaldometer\\K" + std::to_string(i % 7),
                                          "V" + std::to_string(i), std::string(40, 'a')));
        }
    }
    ASSERT_FALSE(std::filesystem::exists(file + "-wal"));
    ASSERT_FALSE(std::filesystem::exists(file + "-shm"));
    {
        // Every page but the first loses its b-tree page type. The page size from the file's header: a
        // connection of ours would leave a journal beside it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char header[18] = {};
        f.read(reinterpret_cast<char*>(header), sizeof header);
        // The page size is stored at offset 16 with the high byte first: the bytes 16 and 0 give
        // 16 * 256 + 0 = 4096.
        const long long pageSize = header[16] * 256 + header[17];
        const long long pages = static_cast<long long>(std::filesystem::file_size(file)) / pageSize;
        ASSERT_GT(pages, 3);
        // Pages count from 1, so page 2 starts at one page size, 4096 in a file with pages of that
        // size. Page 1 is spared, which leaves the file header in order and puts the damage where
        // only reading further in can find it.
        for (long long page = 2; page <= pages; ++page) {
            f.seekp((page - 1) * pageSize);
            f.put('\x77');
        }
    }
    // Read after the stream's block has ended, so that the damage has been flushed to the file.
    const std::string before = FileContents(file);

    auto r = SqliteRegistry::Open(file);
    ASSERT_TRUE(r.registry) << r.error;
    ASSERT_FALSE(r.movedAside.empty());
    EXPECT_TRUE(FileContents(r.movedAside) == before);
    EXPECT_FALSE(std::filesystem::exists(r.movedAside + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(r.movedAside + "-shm"));
    EXPECT_TRUE(r.registry->SubKeys("").empty());
}

// A WAL file of another database found beside a good hive is never replayed into it: hive, WAL and
// shared-memory file are moved aside together as they were, and the notice names each with its new place.
TEST_F(HiveFixture, AForeignWalBesideAGoodHiveIsMovedAsideWithItUntouched) {
    {
        auto hive = OpenHive();
        ASSERT_TRUE(hive->WriteString("Software\\Kaldometer\\Start", "Forbindelse", "Tele"));
    }
    ASSERT_FALSE(std::filesystem::exists(file + "-wal")) << "a clean close leaves no journal";
    const std::string hiveBytes = FileContents(file);

    // The journal of another database, caught before its checkpoint.
    const std::string other = dir.File("other.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // Automatic checkpoints are off and the blob is larger than two pages of 4096 bytes, so the
    // committed pages stay in the journal and make it big enough for the size check below.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t(x); "
                 "INSERT INTO t VALUES(zeroblob(9000));",
                 nullptr, nullptr, nullptr);
    // Has to be read while db is still open, because closing the last connection checkpoints the
    // journal and removes it.
    const std::string walBytes = FileContents(other + "-wal");
    ASSERT_GT(walBytes.size(), 4096u);
    // SQLite finds a journal by its name alone, so under this one it would be taken as belonging
    // to the hive.
    WriteFileContents(file + "-wal", walBytes);
    sqlite3_close(db);

    auto r = SqliteRegistry::Open(file);
    ASSERT_TRUE(r.registry) << r.error;
    ASSERT_FALSE(r.movedAside.empty());
    EXPECT_TRUE(FileContents(r.movedAside) == hiveBytes) << "the hive must not take the foreign journal";
    EXPECT_TRUE(FileContents(r.movedAside + "-wal") == walBytes);
    for (const std::string& name : {file, file + "-wal", r.movedAside, r.movedAside + "-wal"}) {
        // The quotes are part of the search: without them the hive's path would also be found
        // inside the path of its own journal, and a notice naming only the latter would pass.
        EXPECT_NE(r.notice.find("'" + name + "'"), std::string::npos) << name << " in " << r.notice;
    }
    // The registry that opens is a new, empty one; the old setting is found only in the file moved
    // aside.
    EXPECT_FALSE(r.registry->ReadString("Software\\Kaldometer\\Start", "Forbindelse"));
}

// The hive, its journal and its folder are the user's alone, whatever the umask.
TEST_F(HiveFixture, HiveAndItsFolderAreCreatedPrivateUnderUmask022) {
    // Under this mask a file made with the usual modes would be 0644 and a folder 0755, so the
    // stricter modes below cannot come from the umask.
    const mode_t old = ::umask(022);
    const UserHive hive = OpenHiveIn(dir.File("config/kaldometer"));
    ASSERT_TRUE(hive.registry) << hive.error;
    ASSERT_TRUE(hive.registry->WriteString("Software", "A", "1"));
    ::umask(old);
    // Uses EXPECT because a lambda that returns a value cannot hold an ASSERT. The mask leaves
    // only the permission bits, without the file type.
    const auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(hive.file), 0600u);
    // The journal exists only while a connection is open, so the hive must still be alive at this
    // point.
    EXPECT_EQ(mode(hive.file + "-wal"), 0600u);
    EXPECT_EQ(mode(dir.File("config/kaldometer")), 0700u);
}

// Another program in a write transaction: an open reads at once, a write waits only briefly and fails
// (the caller keeps what it could not write), and once the other is done writes work again.
TEST_F(HiveFixture, AHiveHeldByAnotherWriterOpensAndReadsAndWritesFailFast) {
    {
        auto hive = OpenHive();
        ASSERT_TRUE(hive->WriteString("Start", "Forbindelse", "Tele"));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode this locks out other writers but not readers, which is why the open and the read
    // below succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto r = SqliteRegistry::Open(file);
    ASSERT_TRUE(r.registry) << r.error;
    EXPECT_EQ(r.registry->ReadString("Start", "Forbindelse"), "Tele");
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(r.registry->WriteString("Start", "Forbindelse", "Ny"));
    {
        // Six writes are tried in all, but only two waits are allowed for. Within the batch, the
        // failures after the first must therefore not each wait for the lock again.
        RegistryBatch batch(*r.registry);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(r.registry->WriteString("SidsteOpkald", "Sek", std::to_string(i)));
        }
    }
    // One wait for the single write and one for the batch; generous against a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same connection must recover once the lock is gone, without being opened anew.
    EXPECT_TRUE(r.registry->WriteString("Start", "Forbindelse", "Ny"));
}

// Answers each question with the next answer and runs the hook first.
struct AnsweringDialogs : Dialogs {
    std::vector<DlgAnswer> answers;
    std::vector<std::string> asked;
    std::function<void()> onAsk;
    DlgAnswer Message(const std::string& text, const std::string&, DlgButtons buttons, DlgIcon,
                      DlgAnswer) override {
        EXPECT_EQ(buttons, DlgButtons::RetryQuit);
        // Recorded before the hook runs, so the hook can tell from the size of asked which
        // question it is in.
        asked.push_back(text);
        if (onAsk) {
            onAsk();
        }
        // The first question makes the size 1 and takes answer 0. A question beyond the prepared
        // answers makes at() throw, so a caller that keeps asking cannot loop here for ever.
        const DlgAnswer a = answers.at(asked.size() - 1);
        return a;
    }
};

// Another program holds the hive at start: after trying for a while the program asks, "Prøv igen" opens
// it once the other is done, "Afslut" ends the start without settings of any kind.
TEST_F(HiveFixture, AHeldHiveAtStartAsksToTryAgainOrQuit) {
    const std::string folder = dir.File("config");
    {
        UserHive first = OpenHiveIn(folder);
        ASSERT_TRUE(first.registry);
        ASSERT_TRUE(first.registry->WriteString("Start", "Forbindelse", "Tele"));
    }
    const std::string hiveFile = folder + "/kaldometer.hive";
    sqlite3* other = nullptr;
    // Stronger than the lock in the test before: in WAL mode BEGIN EXCLUSIVE alone still lets
    // others read, while the exclusive locking mode, set before it, keeps readers out too. The
    // update writes each value back unchanged, so Forbindelse can still be checked at the end.
    const auto hold = [&] {
        ASSERT_EQ(sqlite3_open(hiveFile.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "UPDATE vals SET data = data;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    };
    // In exclusive locking mode the commit alone does not give up the file lock; closing the
    // connection does. The null pointer tells the end of the test that the lock is already
    // released.
    const auto release = [&] {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    };

    hold();
    AnsweringDialogs quitting;
    quitting.answers = {DlgAnswer::Quit};
    UserHive none = OpenHiveWaiting(folder, quitting, std::chrono::milliseconds(300));
    EXPECT_TRUE(none.quit);
    EXPECT_FALSE(none.registry);
    EXPECT_EQ(quitting.asked, (std::vector<std::string>{"Indstillingerne bruges af et andet program"}));

    AnsweringDialogs retrying;
    retrying.answers = {DlgAnswer::Retry, DlgAnswer::Retry};
    retrying.onAsk = [&] {
        // The first "Prøv igen" still meets the lock and must lead to a second question. The lock
        // goes during that one, so the attempt after it succeeds with exactly two questions asked.
        if (retrying.asked.size() == 2) {
            release();
        }
    };
    UserHive opened = OpenHiveWaiting(folder, retrying, std::chrono::milliseconds(300));
    ASSERT_TRUE(opened.registry) << opened.error;
    EXPECT_FALSE(opened.quit);
    EXPECT_EQ(retrying.asked.size(), 2u);
    EXPECT_EQ(opened.registry->ReadString("Start", "Forbindelse"), "Tele");
    if (other != nullptr) {
        release();
    }
}

TEST_F(HiveFixture, AConfigFolderThatCannotBeMadeIsAClearError) {
    WriteFileContents(dir.File("plain-file"), "x");
    // A folder cannot be made below a regular file whatever rights the user has, so this fails
    // even when the tests run as root.
    const UserHive hive = OpenHiveIn(dir.File("plain-file/config"));
    EXPECT_FALSE(hive.registry);
    EXPECT_NE(hive.error.find("kan ikke oprettes"), std::string::npos) << hive.error;
    EXPECT_NE(hive.error.find("plain-file/config"), std::string::npos) << hive.error;
}

TEST_F(HiveFixture, TheUserHiveLivesBelowKaldometerHome) {
    // The environment belongs to the whole process, so the old value is kept to be put back for
    // the tests that follow.
    const QByteArray old = qgetenv("KALDOMETER_HOME");
    qputenv("KALDOMETER_HOME", QByteArray::fromStdString(dir.File("home")));
    {
        const UserHive hive = OpenUserHive();
        ASSERT_TRUE(hive.registry) << hive.error;
        EXPECT_EQ(hive.file, dir.File("home") + "/config/kaldometer.hive");
        EXPECT_TRUE(hive.registry->WriteString("Software", "A", "1"));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("home/config/kaldometer.hive")));
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; isNull keeps the two apart when restoring.
    if (old.isNull()) {
        qunsetenv("KALDOMETER_HOME");
    } else {
        qputenv("KALDOMETER_HOME", old);
    }
}

// Values are kept between reads; every change, by this connection, another or a program that writes the
// file with SQLite itself, is read at the next read, and so is a batch that was rolled back.
TEST_F(HiveFixture, AValueReadAgainSeesEveryChangeWhoeverMadeIt) {
    auto hive = OpenHive();
    auto other = OpenHive();
    ASSERT_TRUE(hive->WriteString("Start", "BUSekunder", "30"));
    // Changes the file without the adapter, so neither hive is told and the change can be noticed
    // only from the database itself. Opened without the create flag, so a wrong path fails instead
    // of making a new file.
    const auto raw = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    // The steps run in order, each on what the one before left: the delete needs the value to be
    // there, and the creation after it needs it gone. An expected nullopt means the value must be
    // missing.
    const struct {
        const char* what;
        std::function<void()> change;
        std::optional<std::string> expected;
    } steps[] = {
        {"this connection", [&] { ASSERT_TRUE(hive->WriteString("Start", "BUSekunder", "40")); }, "40"},
        {"this connection in other letters",
         [&] { ASSERT_TRUE(hive->WriteString("START", "busekunder", "45")); }, "45"},
        {"another connection, then this one writes another value",
         [&] {
             ASSERT_TRUE(other->WriteString("Start", "BUSekunder", "47"));
             // This connection's own write under another name must not hide that the file was also
             // changed from outside; the next read has to give 47 and not the kept 45.
             ASSERT_TRUE(hive->WriteString("Start", "OpkaldsBU", "1"));
         },
         "47"},
        {"a batch here",
         [&] {
             hive->BeginBatch();
             ASSERT_TRUE(hive->WriteString("Start", "Andet", "x"));
             // Written in other letters inside the batch, so the value kept under the usual
             // spelling has to be dropped as well.
             ASSERT_TRUE(hive->WriteString("start", "BUSEKUNDER", "48"));
             ASSERT_TRUE(hive->EndBatch());
         },
         "48"},
        {"another connection", [&] { ASSERT_TRUE(other->WriteString("start", "busekunder", "50")); }, "50"},
        {"a plain SQLite program", [&] { raw("UPDATE vals SET data = CAST('60' AS BLOB)"); }, "60"},
        {"a delete by another", [&] { ASSERT_TRUE(other->DeleteValue("Start", "BUSekunder")); },
         std::nullopt},
        {"a create by another", [&] { ASSERT_TRUE(other->WriteString("Start", "BUSekunder", "70")); }, "70"},
        {"a key deleted here", [&] { ASSERT_TRUE(hive->DeleteKey("Start")); }, std::nullopt},
        {"a batch of another",
         [&] {
             other->BeginBatch();
             ASSERT_TRUE(other->WriteString("Start", "BUSekunder", "80"));
             ASSERT_TRUE(other->EndBatch());
         },
         "80"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        (void)hive->ReadString("Start", "BUSekunder"); // kept
        (void)hive->ReadString("Start", "BUSekunder");
        step.change();
        EXPECT_EQ(hive->ReadString("Start", "BUSekunder"), step.expected);
        // Asked in other letters, and has to agree with the read above, also when the value is
        // gone.
        EXPECT_EQ(hive->ValueExists("START", "BUSEKUNDER"), step.expected.has_value());
    }
    // Inside this connection's batch its own writes are read; a batch rolled back reads as before it.
    hive->BeginBatch();
    ASSERT_TRUE(hive->WriteString("Start", "BUSekunder", "90"));
    // Read before the batch is committed, so the value comes from this connection's own open
    // transaction.
    EXPECT_EQ(hive->ReadString("Start", "BUSekunder"), "90");
    hive->EndBatch();
    EXPECT_EQ(other->ReadString("Start", "BUSekunder"), "90");
    EXPECT_EQ(hive->ReadString("Start", "BUSekunder"), "90");
}

// The call's backup writes its values at every tick: the settings the tick reads stay kept across it.
TEST_F(HiveFixture, AWriteForgetsOnlyTheValuesOfItsName) {
    auto hive = OpenHive();
    ASSERT_TRUE(hive->WriteString("Start", "BUSekunder", "30"));
    ASSERT_TRUE(hive->WriteString("Start", "OpkaldsBU", "1"));
    // Returns how many of its two reads went to the file: 2 when neither value was kept, 0 when
    // both were. The reads leave both values kept again, so each call also prepares the next
    // count.
    const auto reads = [&] {
        const std::int64_t before = hive->FileReads();
        EXPECT_EQ(hive->ReadString("Start", "BUSekunder"), "30");
        EXPECT_EQ(hive->ReadString("Start", "OpkaldsBU"), "1");
        return hive->FileReads() - before;
    };
    EXPECT_EQ(reads(), 2);
    EXPECT_EQ(reads(), 0) << "kept";
    hive->BeginBatch();
    ASSERT_TRUE(hive->WriteString("SidsteOpkald", "Sek", "12"));
    ASSERT_TRUE(hive->WriteString("SidsteOpkald", "Oere", "250"));
    ASSERT_TRUE(hive->EndBatch());
    ASSERT_TRUE(hive->WriteString("SidsteOpkald", "Tid", "0:00:12"));
    EXPECT_EQ(reads(), 0) << "other names written";
    // Values are forgotten by their case-folded name, whichever key they are under. This write
    // therefore costs OpkaldsBU one new read although its own value is still "1", while BUSekunder
    // stays kept.
    ASSERT_TRUE(hive->WriteString("Andet", "opkaldsbu", "0"));
    EXPECT_EQ(reads(), 1) << "the same name, under another key";
    // An explicit CreateKey drops both kept values, unlike the writes to SidsteOpkald above, which
    // cost no new read.
    ASSERT_TRUE(hive->CreateKey("Ny"));
    EXPECT_EQ(reads(), 2) << "a key created";
}

TEST_F(HiveFixture, BatchesAreOneTransactionAndNest) {
    auto hive = OpenHive();
    auto other = OpenHive();
    hive->BeginBatch();
    hive->BeginBatch();
    ASSERT_TRUE(hive->WriteString("B", "x", "1"));
    // Ends only the inner level; the value becomes visible to the other connection when the outer
    // EndBatch commits.
    hive->EndBatch();
    EXPECT_FALSE(other->ValueExists("B", "x")); // the outer batch is still open
    hive->EndBatch();
    EXPECT_EQ(other->ReadString("B", "x"), "1");
}

// A batch whose commit cannot be written (here past the file-size limit, as a full disk would) reports the
// failure and stores nothing of it; what was stored before stays.
TEST_F(HiveFixture, ABatchThatCannotBeWrittenFailsAndStoresNothing) {
    {
        // Closed before the fork, so the child inherits no open connection, and the stored value
        // is in the file before the limit is tried.
        auto hive = OpenHive();
        ASSERT_TRUE(hive->WriteString("Start", "Foer", "1"));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto r = SqliteRegistry::Open(file);
        if (!r.registry) {
            _exit(3);
        }
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        const rlimit graense{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &graense) != 0) {
            _exit(4);
        }
        r.registry->BeginBatch();
        for (int i = 0; i < 400; ++i) { // 400 KiB: more than the limit lets any file grow to
            (void)r.registry->WriteString("Batch", "v" + std::to_string(i), std::string(1024, 'x'));
        }
        // 0 is the wanted result here: EndBatch reported the failure. 10 means it claimed success,
        // while 3 and 4 mean the child could not set up the test.
        _exit(r.registry->EndBatch() ? 10 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // If the signal for passing the limit were not ignored, the child would be killed by it and
    // never reach its exit code.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the batch was reported stored";
    auto hive = OpenHive();
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->ReadString("Start", "Foer"), "1");
    EXPECT_TRUE(hive->ValueNames("Batch").empty());
    // The key was first made inside the batch, so it must be gone together with the values.
    EXPECT_FALSE(hive->KeyExists("Batch"));
}

TEST_F(HiveFixture, AnImportOfFiveHundredValuesRunsInOneBatch) {
    std::string ini;
    for (int s = 0; s < 10; ++s) {
        ini += "[KM_Forbindelse " + std::to_string(s) + "]\r\n";
        for (int v = 0; v < 50; ++v) {
            // The byte E6 is æ in Latin-1, not UTF-8. The value is looked up further down as
            // "VÆRDI49" in UTF-8, so the import has to convert the text and the lookup has to fold
            // its case.
            ini += "V\xE6rdi" + std::to_string(v) + "=" + std::to_string(s * 100 + v) + "\r\n";
        }
    }
    WriteFileContents(dir.File("import.ini"), ini);
    {
        // The importing hive closes with this block, so the checks below read what reached the
        // file.
        auto hive = OpenHive();
        test::FakeClock clock;
        SettingsStore store(*hive, clock);
        platform::PosixDurableFiles files;
        ASSERT_TRUE(ImporterIndstillinger(store, files, dir.File("import.ini")));
    }
    auto hive = OpenHive();
    test::FakeClock clock;
    SettingsStore store(*hive, clock);
    ASSERT_EQ(store.ReadSections().size(), 10u);
    for (int s = 0; s < 10; ++s) {
        const std::string section = "KM_Forbindelse " + std::to_string(s);
        ASSERT_EQ(store.ReadSection(section).size(), 50u);
        // The numbers differ for every section and value: section 3 must give 349 here, so values
        // put under the wrong section are noticed.
        EXPECT_EQ(store.ReadString(section, "VÆRDI49", ""), std::to_string(s * 100 + 49));
    }
    // Ten sections of 50 values, counted in the file itself: none is lost or stored twice, and the
    // import leaves no values of its own.
    EXPECT_EQ(RawCount(file, "SELECT count(*) FROM vals"), 500);
}

} // namespace
} // namespace km::platform
