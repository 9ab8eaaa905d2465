/*
 * Replays a log of file-system calls to work out what a folder could hold after a power cut. Log
 * records become steps, a snapshot gives the starting tree, and resolving the two ties steps to a
 * file's bytes and to the later sync that makes them durable. From that come candidate states,
 * each a cut point with a flag per earlier step, which are applied to a copy of the snapshot and
 * then hashed, looked into or written back to disk. The snapshot has to be read before the
 * recorded programs change the folder.
 */
#include "CrashLog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

namespace km::crash {

namespace fs = std::filesystem;

// "/r/a" gives "/r". A path directly below the root, such as "/a", and one without a slash both
// give "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<Op> ReadLog(const std::string& log) {
    std::ifstream in(log, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Op> ops;
    std::size_t at = 0;
    // A tail shorter than a header ends the loop quietly, and a log that cannot be opened reads as
    // empty and gives no steps.
    while (at + sizeof(KmFsRecord) <= bytes.size()) {
        KmFsRecord r;
        // Records follow each other without padding, so one can start at any address; the copy
        // avoids reading a misaligned struct.
        std::memcpy(&r, bytes.data() + at, sizeof r);
        // A size of 0 would keep the loop from moving on, so a size below the header's is refused
        // just like a record that runs past the end.
        if (r.size < sizeof r || at + r.size > bytes.size()) {
            throw std::runtime_error("torn record in the file-system log " + log);
        }
        Op op;
        op.kind = static_cast<KmFsOp>(r.op);
        op.pid = r.pid;
        op.ino = r.ino;
        op.offset = r.offset;
        op.length = r.length;
        std::size_t p = at + sizeof r;
        op.path = bytes.substr(p, r.pathLen);
        p += r.pathLen;
        op.path2 = bytes.substr(p, r.path2Len);
        p += r.path2Len;
        op.data = bytes.substr(p, r.dataLen);
        ops.push_back(std::move(op));
        at += r.size;
    }
    return ops;
}

// The text travels as the record's path, which is what Marks compares. With a 56-byte header,
// "done" makes a record of 60 bytes. Append mode puts it behind whatever is logged already.
void AppendMark(const std::string& log, const std::string& text) {
    KmFsRecord r{};
    r.op = kFsMark;
    r.pathLen = static_cast<std::uint32_t>(text.size());
    r.size = sizeof r + text.size();
    std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    bytes += text;
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Tree Recording::Snapshot(const std::string& root) {
    Tree tree;
    // Resolved here because the paths below it become the map keys, and steps find files by exact
    // string match.
    const std::string top = fs::canonical(root).string();
    tree.folders.insert(top);
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string path = entry.path().string();
        if (entry.is_directory()) {
            tree.folders.insert(path);
        } else if (entry.is_regular_file()) {
            struct stat st {};
            ::stat(path.c_str(), &st);
            // A second hard link to a file already read gets the same node, so a later write to
            // that inode shows under both names.
            const auto known = tree.byIno.find(st.st_ino);
            if (known != tree.byIno.end()) {
                tree.names[path] = known->second;
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            tree.nodes.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const int node = static_cast<int>(tree.nodes.size()) - 1;
            tree.byIno[st.st_ino] = node;
            tree.names[path] = node;
        }
    }
    return tree;
}

// Marks stay even when their text contains an ignored string. Dropping comes before resolving, so
// step numbers used by the other methods count the kept steps only.
Recording::Recording(Tree before, std::vector<Op> ops, const std::vector<std::string>& ignore)
    : before_(std::move(before)) {
    for (Op& op : ops) {
        const bool ignored =
            op.kind != kFsMark && std::any_of(ignore.begin(), ignore.end(), [&](const std::string& i) {
                return op.path.find(i) != std::string::npos || op.path2.find(i) != std::string::npos;
            });
        if (!ignored) {
            ops_.push_back(std::move(op));
        }
    }
    Resolve();
}

// The first pass follows inode numbers to nodes in log order; the second looks ahead from each
// step for its sync and needs the nodes of all steps. For create, write, sync, rename, folder sync
// on a snapshot with one file, the create makes node 1, the write is synced by step 2, and create
// and rename by step 4.
void Recording::Resolve() {
    std::map<std::uint64_t, int> current = before_.byIno;
    int nodes = static_cast<int>(before_.nodes.size());
    steps_.assign(ops_.size(), Step{});
    createdNodes_.assign(ops_.size(), -1);
    const auto nodeOf = [&](std::uint64_t ino) {
        const auto it = current.find(ino);
        if (it != current.end()) {
            return it->second;
        }
        current[ino] = nodes; // a file that came in from outside: its earlier bytes are unknown
        return nodes++;
    };
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        const Op& op = ops_[j];
        Step& s = steps_[j];
        switch (op.kind) {
        case kFsCreate:
            // Overwrites an earlier entry, because an inode number can be reused after its file is
            // deleted. Steps before this one keep the old node.
            current[op.ino] = nodes;
            createdNodes_[j] = nodes++;
            s.names = true;
            break;
        case kFsWrite:
        case kFsTruncate:
        case kFsSync:
            // The sync gets a node too, so the second pass can match it with the writes and
            // truncates of the same file.
            s.node = nodeOf(op.ino);
            break;
        case kFsRename:
        case kFsUnlink:
        case kFsMakeFolder:
        case kFsRemoveFolder:
            s.names = true;
            break;
        default:
            break;
        }
    }
    // New nodes start with no bytes, which is what a created file shows when its name survives the
    // cut and its writes do not.
    before_.nodes.resize(static_cast<std::size_t>(nodes));
    // When each step is on disk: a file's bytes at the next sync of that file, a folder's names at the
    // next sync of the folder (both folders for a rename), everything at a sync of the whole system.
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        const Op& op = ops_[j];
        std::size_t& by = steps_[j].syncedBy;
        by = ops_.size();
        // These change nothing in the tree, so they count as covered by themselves.
        if (op.kind == kFsMark || op.kind == kFsSync || op.kind == kFsSyncFolder || op.kind == kFsSyncAll) {
            by = j;
            continue;
        }
        std::vector<std::string> folders;
        if (steps_[j].names) {
            folders.push_back(FolderOf(op.path));
            // A move from /r/x/a to /r/y/a needs a sync of /r/x and one of /r/y; the later of the
            // two then counts.
            if (op.kind == kFsRename && FolderOf(op.path2) != folders[0]) {
                folders.push_back(FolderOf(op.path2));
            }
        }
        std::size_t latest = j;
        bool all = true;
        const auto firstSync = [&](const std::function<bool(const Op&, const Step&)>& covers) {
            // Starts after j, since an earlier sync cannot cover this step. The step count as
            // result means that none was found.
            for (std::size_t s = j + 1; s < ops_.size(); ++s) {
                if (ops_[s].kind == kFsSyncAll || covers(ops_[s], steps_[s])) {
                    return s;
                }
            }
            return ops_.size();
        };
        if (steps_[j].node >= 0) {
            const int node = steps_[j].node;
            latest =
                firstSync([&](const Op& o, const Step& st) { return o.kind == kFsSync && st.node == node; });
            all = latest < ops_.size();
        }
        for (const std::string& folder : folders) {
            const std::size_t s = firstSync(
                [&](const Op& o, const Step&) { return o.kind == kFsSyncFolder && o.path == folder; });
            all = all && s < ops_.size();
            latest = std::max(latest, s);
        }
        by = all ? latest : ops_.size();
    }
}

std::vector<std::size_t> Recording::Marks(const std::string& text) const {
    std::vector<std::size_t> at;
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        if (ops_[j].kind == kFsMark && ops_[j].path == text) {
            at.push_back(j);
        }
    }
    return at;
}

std::size_t Recording::MarkAt(const std::string& text) const {
    const auto at = Marks(text);
    // A missing mark fails the test without stopping it, so there still has to be a value to
    // return.
    EXPECT_FALSE(at.empty()) << "no mark " << text;
    return at.empty() ? ops_.size() : at.front();
}

std::pair<std::size_t, std::size_t> Recording::MarksAround(std::size_t at) const {
    std::size_t before = 0;
    std::size_t after = ops_.size();
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        if (ops_[j].kind != kFsMark) {
            continue;
        }
        // A mark at the cut itself counts as before it. With marks at 1 and 3, a cut at 2 gives 1
        // and 3, and a cut at 3 gives 3 and the step count.
        if (j <= at) {
            before = j;
        } else {
            after = j;
            break;
        }
    }
    return {before, after};
}

// Earlier steps may have been left out, so names can be missing here. Bytes belong to nodes and
// names only point to them, which is why renames and unlinks leave the nodes alone.
void Recording::ApplyOne(Tree& tree, const Op& op, int node) {
    switch (op.kind) {
    case kFsWrite: {
        std::string& bytes = tree.nodes[static_cast<std::size_t>(node)];
        // A write beyond the end leaves zeros in the gap, also when the write that filled it was
        // lost: "xy" at offset 5 of a 3-byte file gives 7 bytes, two of them zero.
        if (bytes.size() < op.offset + op.data.size()) {
            bytes.resize(op.offset + op.data.size(), '\0');
        }
        bytes.replace(op.offset, op.data.size(), op.data);
        break;
    }
    case kFsTruncate:
        tree.nodes[static_cast<std::size_t>(node)].resize(op.length, '\0');
        break;
    case kFsCreate:
        tree.names[op.path] = node;
        break;
    case kFsRename: {
        // When the create of the source was left out, neither branch applies and an existing
        // target stays as it was.
        const auto it = tree.names.find(op.path);
        if (it != tree.names.end()) {
            const int moved = it->second;
            tree.names.erase(it);
            tree.names[op.path2] = moved;
        } else if (tree.folders.count(op.path) != 0) {
            // A folder: everything below it moves along.
            std::map<std::string, int> names;
            for (const auto& [name, n] : tree.names) {
                // The slash in the prefix keeps /r/ab in place when /r/a moves. With /r/a renamed
                // to /r/b, /r/a/f becomes /r/b/f.
                names[name.rfind(op.path + "/", 0) == 0 ? op.path2 + name.substr(op.path.size()) : name] = n;
            }
            tree.names = std::move(names);
            std::set<std::string> folders;
            for (const std::string& f : tree.folders) {
                folders.insert(
                    f == op.path || f.rfind(op.path + "/", 0) == 0 ? op.path2 + f.substr(op.path.size()) : f);
            }
            tree.folders = std::move(folders);
        }
        break;
    }
    case kFsUnlink:
        tree.names.erase(op.path);
        break;
    case kFsMakeFolder:
        tree.folders.insert(op.path);
        break;
    case kFsRemoveFolder:
        // Names below it stay in the map, but Materialize, Hash and Contents pass over a file
        // whose folder is gone.
        tree.folders.erase(op.path);
        break;
    default:
        break;
    }
}

Tree Recording::Apply(const CrashState& state) const {
    Tree tree = before_;
    // Log order matters, as a later write has to win over an earlier one. The state needs a flag
    // for each step before its cut.
    for (std::size_t j = 0; j < state.at; ++j) {
        if (state.included[j]) {
            ApplyOne(tree, ops_[j], ops_[j].kind == kFsCreate ? createdNodes_[j] : steps_[j].node);
        }
    }
    return tree;
}

Tree Recording::Complete(std::size_t at) const {
    CrashState all;
    all.at = std::min(at, ops_.size());
    all.included.assign(all.at, true);
    return Apply(all);
}

std::vector<CrashState> Recording::States(int sample, std::mt19937& random) const {
    // Cuts fall on both sides of each sync, at the marks and at the end. Positions between these
    // differ only in unsynced steps, which the prefixes at the next point run through, up to the
    // limit on their number.
    std::set<std::size_t> points{ops_.size()};
    for (std::size_t j = 0; j < ops_.size(); ++j) {
        const KmFsOp k = ops_[j].kind;
        if (k == kFsSync || k == kFsSyncFolder || k == kFsSyncAll) {
            points.insert(j);
            points.insert(j + 1);
        } else if (k == kFsMark) {
            points.insert(j);
        }
    }
    std::vector<CrashState> states;
    std::set<std::vector<bool>> seen;
    const auto add = [&](CrashState s) {
        // The key is the flag vector, whose length is the cut, so equal bytes at two different
        // cuts are both returned. TryStates drops such repeats by hash.
        if (seen.insert(s.included).second) {
            states.push_back(std::move(s));
        }
    };
    constexpr std::size_t kMostPrefixes = 16;
    for (const std::size_t at : points) {
        CrashState base;
        base.at = at;
        base.included.assign(at, false);
        std::vector<std::size_t> open;
        for (std::size_t j = 0; j < at; ++j) {
            const bool effect = ops_[j].kind != kFsMark && ops_[j].kind != kFsSync &&
                                ops_[j].kind != kFsSyncFolder && ops_[j].kind != kFsSyncAll;
            if (!effect) {
                continue;
            }
            // Strict, because a sync at step 2 has done its work for a cut at 3 but not for a cut
            // at 2.
            if (steps_[j].syncedBy < at) {
                base.included[j] = true;
            } else {
                open.push_back(j);
            }
        }
        // Each prefix of what was not on disk yet (evenly spread when there are many).
        const std::size_t count = std::min(open.size() + 1, kMostPrefixes);
        for (std::size_t i = 0; i < count; ++i) {
            // With 3 open steps m is 0, 1, 2, 3; with 30 it goes 0, 2, 4 and so on to 30. With
            // nothing open count is 1, and the test avoids a division by zero.
            const std::size_t m = count == 1 ? 0 : i * open.size() / (count - 1);
            CrashState s = base;
            for (std::size_t p = 0; p < m; ++p) {
                s.included[open[p]] = true;
            }
            s.name = "cut before step " + std::to_string(at) + ", " + std::to_string(m) + " of " +
                     std::to_string(open.size()) + " unsynced steps in order";
            add(std::move(s));
        }
        // Subsets: any of the unsynced bytes, the names in the order a journal keeps them.
        std::vector<std::size_t> names;
        for (const std::size_t j : open) {
            if (steps_[j].names) {
                names.push_back(j);
            }
        }
        // With one open step or none, the prefixes above already are all the subsets.
        for (int n = 0; n < sample && open.size() > 1; ++n) {
            CrashState s = base;
            const std::size_t keptNames = std::uniform_int_distribution<std::size_t>(0, names.size())(random);
            std::string which;
            for (const std::size_t j : open) {
                // A name step is kept only among the first keptNames of them, so an open rename
                // does not survive when an open create before it is lost. Bytes are decided one by
                // one, so a rename may survive without its file's bytes.
                const bool keep = steps_[j].names
                                      ? std::find(names.begin(), names.begin() + static_cast<long>(keptNames),
                                                  j) != names.begin() + static_cast<long>(keptNames)
                                      : std::bernoulli_distribution(0.5)(random);
                if (keep) {
                    s.included[j] = true;
                    which += " " + std::to_string(j);
                }
            }
            s.name = "cut before step " + std::to_string(at) + ", of the unsynced steps only" +
                     (which.empty() ? std::string(" none") : which);
            add(std::move(s));
        }
    }
    return states;
}

namespace {
bool SharedMemory(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, "-shm") == 0;
}
} // namespace

// Files go to their recorded absolute paths, so root has to be the resolved folder the snapshot
// came from. The old content is removed first to keep one state's leftovers out of the next. Two
// names of one node come out as separate files.
void Recording::Materialize(const Tree& tree, const std::string& root) {
    std::error_code ec;
    fs::remove_all(root, ec);
    for (const std::string& folder : tree.folders) {
        if (folder == root || folder.rfind(root + "/", 0) == 0) {
            fs::create_directories(folder);
        }
    }
    for (const auto& [path, node] : tree.names) {
        if (SharedMemory(path) || tree.folders.count(FolderOf(path)) == 0) {
            continue; // its folder never reached the disk
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string& bytes = tree.nodes[static_cast<std::size_t>(node)];
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// Leaves out the same files as Materialize, so trees differing only in those count as equal. The
// sorted containers give a fixed order. std::hash need not agree between runs of the program, so
// the result is for comparison within one run.
std::uint64_t Recording::Hash(const Tree& tree) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&](const std::string& s) { h = (h ^ std::hash<std::string>{}(s)) * 1099511628211ull; };
    for (const std::string& folder : tree.folders) {
        mix(folder);
    }
    for (const auto& [path, node] : tree.names) {
        if (!SharedMemory(path) && tree.folders.count(FolderOf(path)) != 0) {
            mix(path);
            mix(tree.nodes[static_cast<std::size_t>(node)]);
        }
    }
    return h;
}

// On false, bytes keeps its earlier value, so callers have to look at the result first.
bool Recording::Contents(const Tree& tree, const std::string& path, std::string& bytes) {
    const auto it = tree.names.find(path);
    if (it == tree.names.end() || tree.folders.count(FolderOf(path)) == 0) {
        return false;
    }
    bytes = tree.nodes[static_cast<std::size_t>(it->second)];
    return true;
}

} // namespace km::crash
