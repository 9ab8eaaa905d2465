// The sync that makes an append durable, seen from outside the adapter: fsync is interposed for this test
// program, and fails for the one file a test names.

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calllog/Datafiler.h"
#include "platform/posix/PosixDurableFiles.h"
#include "support/CallRecordBytes.h"
#include "support/TempDir.h"

namespace {

// A file name whose fsync fails with EIO; empty: none fails.
char g_fejlendeFil[PATH_MAX] = {};
std::atomic<int> g_sync{0};

bool NavngivetFil(int fd) {
    if (g_fejlendeFil[0] == '\0') {
        return false;
    }
    char link[64];
    char sti[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, sti, sizeof sti - 1);
    if (n <= 0) {
        return false;
    }
    sti[n] = '\0';
    return std::strstr(sti, g_fejlendeFil) != nullptr;
}

} // namespace

// Every fsync of this program, the adapter's and the hive's alike.
extern "C" int fsync(int fd) {
    if (NavngivetFil(fd)) {
        ++g_sync;
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace km {
namespace {

struct FejlendeSync {
    explicit FejlendeSync(const std::string& navn) {
        std::snprintf(g_fejlendeFil, sizeof g_fejlendeFil, "%s", navn.c_str());
        g_sync = 0;
    }
    ~FejlendeSync() { g_fejlendeFil[0] = '\0'; }
};

// A record is on disk before GemOpkald says so: when its file cannot be synced after the locked append,
// the call is not reported recorded (the meter keeps it and tries again).
TEST(SyncFejl, ALockedAppendThatCannotBeSyncedIsNoRecordedCall) {
    test::TempDir dir;
    platform::PosixDurableFiles files;
    const std::string fil = dir.File("km031999.dat");
    test::WriteRecords(fil, {test::Call(EncodeDate(1999, 3, 1), 60, 100)});
    const TOpkald opkald = LaesOpkald(test::Call(EncodeDate(1999, 3, 2), 120, 200).b);

    {
        const FejlendeSync fejl("km031999.dat");
        const Udfald r = GemOpkald(opkald, fil, false, files);
        EXPECT_FALSE(r) << "reported recorded without a sync";
        EXPECT_GE(g_sync.load(), 1);
        if (!r) {
            EXPECT_NE(r.Besked().find("km031999.dat"), std::string::npos) << r.Besked();
        }
    }
    // With the disk well again the call is appended and synced.
    EXPECT_TRUE(GemOpkald(opkald, fil, false, files));
}

// The bytes of the append are in the file when its sync fails: the file goes back to its old length before
// the failure is reported, so that the meter's retry (or the next start's recovery) adds the call once and no
// reader counts it before it is on disk.
TEST(SyncFejl, AnAppendThatCannotBeSyncedIsTakenBackAndTheRetryCountsTheCallOnce) {
    test::TempDir dir;
    platform::PosixDurableFiles files;
    const std::string fil = dir.File("km031999.dat");
    const TOpkald opkald = LaesOpkald(test::Call(EncodeDate(1999, 3, 2), 120, 200).b);
    for (const bool enGang : {false, true}) {
        SCOPED_TRACE(enGang ? "GemOpkaldEnGang" : "GemOpkald");
        test::WriteRecords(fil, {test::Call(EncodeDate(1999, 3, 1), 60, 100)});
        const auto gem = [&] {
            return enGang ? GemOpkaldEnGang(opkald, fil, false, files) : GemOpkald(opkald, fil, false, files);
        };
        {
            const FejlendeSync fejl("km031999.dat");
            EXPECT_FALSE(gem());
            EXPECT_EQ(std::filesystem::file_size(fil), kOpkaldBytes);
        }
        EXPECT_TRUE(gem());
        EXPECT_EQ(std::filesystem::file_size(fil), 2 * kOpkaldBytes);
        std::vector<TOpkald> calls;
        LaesMaaned(files, fil, 1, 31, [&](const TOpkald& o) { calls.push_back(o); });
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1], opkald);
    }
}

} // namespace
} // namespace km
