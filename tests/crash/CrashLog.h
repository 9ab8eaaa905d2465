#pragma once

// The file-system calls that fsrecord.c logged, and the states of the recorded folder that a power cut
// could leave at any moment of them: what was synced by then, plus any part of what was not.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CrashLogFormat.h"

namespace km::crash {

struct Op {
    KmFsOp kind = kFsMark;
    int pid = 0;
    std::uint64_t ino = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string path;
    std::string path2;
    std::string data;
};

std::vector<Op> ReadLog(const std::string& log);
// A note of the test's in the log, between two steps of a flow.
void AppendMark(const std::string& log, const std::string& text);

// The names and bytes below a folder: each file a node, two names of one node share its bytes.
struct Tree {
    std::set<std::string> folders;
    std::map<std::string, int> names;
    std::vector<std::string> nodes;
    std::map<std::uint64_t, int> byIno; // the snapshot's inode numbers
};

// One state a cut could leave: the recording's steps before `at`, those included.
struct CrashState {
    std::size_t at = 0;         // the cut comes before this step of the log
    std::vector<bool> included; // per step before `at`
    std::string name;           // says which it is, for a failure
};

class Recording {
public:
    // root: the recorded folder as it was when the log began (read now, before the run changes it).
    static Tree Snapshot(const std::string& root);

    // ignore: steps on paths holding one of these are left out (files no check looks at).
    Recording(Tree before, std::vector<Op> ops, const std::vector<std::string>& ignore = {});

    const std::vector<Op>& Ops() const { return ops_; }
    // The step that puts step j on disk (Ops().size(): none).
    std::size_t SyncedBy(std::size_t j) const { return steps_[j].syncedBy; }
    // The steps of marks with this text.
    std::vector<std::size_t> Marks(const std::string& text) const;
    std::size_t MarkAt(const std::string& text) const; // the first; fails the test when there is none
    // The last mark at or before step at (0 when none) and the first after it (Ops().size() when none).
    std::pair<std::size_t, std::size_t> MarksAround(std::size_t at) const;

    // Every state at each sync point and at the marks, with each prefix of what was not synced yet, and
    // `sample` random subsets per point; states that leave the same bytes come once.
    std::vector<CrashState> States(int sample, std::mt19937& random) const;
    // The folder as the cut leaves it.
    Tree Apply(const CrashState& state) const;
    // The folder with every step before at applied.
    Tree Complete(std::size_t at) const;
    // Writes tree at root, replacing what is there. Files named like SQLite's shared memory are left out:
    // they are rebuilt by the first open after a crash.
    static void Materialize(const Tree& tree, const std::string& root);
    static std::uint64_t Hash(const Tree& tree);
    // Whether path names a file in tree, and its bytes.
    static bool Contents(const Tree& tree, const std::string& path, std::string& bytes);

private:
    struct Step {
        int node = -1;            // the file a write, truncate or sync acts on
        std::size_t syncedBy = 0; // the first later step that puts it on disk (ops_.size(): none)
        bool names = false;       // changes a folder's names
    };
    void Resolve();
    static void ApplyOne(Tree& tree, const Op& op, int node);

    Tree before_;
    std::vector<Op> ops_;
    std::vector<Step> steps_;
    std::vector<int> createdNodes_; // per step: the node a create makes
};

std::string FolderOf(const std::string& path);

} // namespace km::crash
