// The states the harness builds from a recording: what a sync puts on disk stays in every later state, what
// no sync covers may be lost, also a rename's file bytes behind its name.

#include <gtest/gtest.h>

#include "CrashLog.h"

namespace km::crash {
namespace {

Op Make(KmFsOp kind, std::uint64_t ino, const std::string& path, const std::string& data = {},
        const std::string& path2 = {}) {
    Op op;
    op.kind = kind;
    op.ino = ino;
    op.path = path;
    op.path2 = path2;
    op.data = data;
    return op;
}

// A folder /r holding the file "a" (inode 1) with "old".
Tree Before() {
    Tree t;
    t.folders = {"/r"};
    t.nodes = {"old"};
    t.names = {{"/r/a", 0}};
    t.byIno = {{1, 0}};
    return t;
}

// Every version of /r/a the states leave at or after step from (absent as "-").
std::set<std::string> VersionsOfA(const Recording& rec, std::size_t from) {
    std::mt19937 random(1);
    std::set<std::string> versions;
    for (const CrashState& s : rec.States(64, random)) {
        if (s.at >= from) {
            std::string bytes;
            versions.insert(Recording::Contents(rec.Apply(s), "/r/a", bytes) ? bytes : "-");
        }
    }
    return versions;
}

// A new copy written beside the file and renamed over it.
std::vector<Op> Replace(bool syncFile, bool syncFolder) {
    std::vector<Op> ops = {Make(kFsCreate, 2, "/r/a.tmp"), Make(kFsWrite, 2, "/r/a.tmp", "new")};
    if (syncFile) {
        ops.push_back(Make(kFsSync, 2, "/r/a.tmp"));
    }
    ops.push_back(Make(kFsRename, 0, "/r/a.tmp", {}, "/r/a"));
    if (syncFolder) {
        ops.push_back(Make(kFsSyncFolder, 0, "/r"));
    }
    ops.push_back(Make(kFsMark, 0, "done"));
    return ops;
}

TEST(CrashLog, AReplacementWithoutItsSyncsMayLeaveTheNameWithoutTheBytes) {
    const Recording rec(Before(), Replace(false, false));
    EXPECT_EQ(VersionsOfA(rec, 0), (std::set<std::string>{"old", "new", ""}));
}

TEST(CrashLog, AReplacementSyncedBeforeItsRenameIsTheOldOrTheNewAndTheNewOnceItsFolderIsSynced) {
    const Recording rec(Before(), Replace(true, true));
    EXPECT_EQ(VersionsOfA(rec, 0), (std::set<std::string>{"old", "new"}));
    EXPECT_EQ(VersionsOfA(rec, rec.MarkAt("done")), (std::set<std::string>{"new"}));
}

TEST(CrashLog, AWriteInPlaceStaysOnceItsFileIsSyncedAndOnlyThen) {
    const std::vector<Op> ops = {Make(kFsWrite, 1, "/r/a", "NEW"), Make(kFsMark, 0, "written"),
                                 Make(kFsSync, 1, "/r/a"), Make(kFsMark, 0, "synced")};
    const Recording rec(Before(), ops);
    EXPECT_EQ(VersionsOfA(rec, rec.MarkAt("written")), (std::set<std::string>{"old", "NEW"}));
    EXPECT_EQ(VersionsOfA(rec, rec.MarkAt("synced")), (std::set<std::string>{"NEW"}));
    // The mark between two steps is where a state's version of the file is judged.
    EXPECT_EQ(rec.MarksAround(2), (std::pair<std::size_t, std::size_t>{1, 3}));
}

} // namespace
} // namespace km::crash
