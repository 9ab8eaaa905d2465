/*
 * Runs programs in a temporary home with their file-system calls logged, and puts a check to the
 * folder states a power cut could have left. The state loop wipes and rewrites the home for each
 * new state before it calls the check, so recording has to be finished by then. The check counts
 * into the tally, whose total can end the loop early and whose figures decide the test.
 */
#include "CrashRig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "common/DateTime.h"
#include "common/Faelles.h"

namespace km::crash {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TDateTime LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Counted in days, so the milliseconds are divided by the 86400000 of a day: 500 ms add about
    // 0.0000058.
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec) +
           static_cast<double>(ms) / 86400000.0;
}

// Positive when b is the later one; a difference of 0.5 days gives 43200.
double Seconds(TDateTime a, TDateTime b) {
    return (b - a) * 86400.0;
}

TDateTime ParseStamp(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Three fields are enough, so a date alone means midnight. With fewer the result is 0.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3) {
        return 0;
    }
    return EncodeDateTime(y, mo, d, h, mi, s);
}

// Decodes whole records only. torn is written just when bytes are left over, so a caller passes an
// empty string and looks whether it was filled.
std::vector<TOpkald> RecordsOf(const std::string& bytes, std::string* torn) {
    std::vector<TOpkald> out;
    for (std::size_t i = 0; i + kOpkaldBytes <= bytes.size(); i += kOpkaldBytes) {
        out.push_back(LaesOpkald(reinterpret_cast<const std::uint8_t*>(bytes.data() + i)));
    }
    if (torn != nullptr && bytes.size() % kOpkaldBytes != 0) {
        *torn = std::to_string(bytes.size() % kOpkaldBytes) + " bytes of a record at the end";
    }
    return out;
}

void Tally::Miss(const CrashState& s, const std::string& what) {
    // The cap bounds the printout only. A miss past it still fails Report, as long as the check
    // does not count that state as held.
    if (misses.size() < 25) {
        misses.push_back(s.name + ": " + what);
    }
}

void Tally::Report() const {
    std::printf("crash states: %d tried, %d held\n", tried, held);
    for (const std::string& m : misses) {
        ADD_FAILURE() << m;
    }
    EXPECT_EQ(held, tried);
    EXPECT_GE(tried, kEnoughStates);
}

void TryStates(const Recording& rec, const std::string& root, Tally& tally,
               const std::function<void(const CrashState&)>& check) {
    // The fixed seed makes a repeated run over the same recording try the same states.
    std::mt19937 random(26);
    std::set<std::uint64_t> seen;
    // The total is looked at between rounds, so a round once begun is finished. Samples per cut
    // double from 8 to 256 in the sixth round. The check has to raise tried, or all six rounds
    // run.
    for (int round = 0; round < 6 && tally.tried < kEnoughStates; ++round) {
        for (const CrashState& s : rec.States(8 << round, random)) {
            const Tree tree = rec.Apply(s);
            // Kept across rounds, because each round yields the same prefixes again. Hashing first
            // saves writing and checking a tree already tried.
            if (seen.insert(Recording::Hash(tree)).second) {
                Recording::Materialize(tree, root);
                check(s);
            }
        }
    }
}

bool OldOrNew(const Recording& rec, std::size_t at, const std::string& path, const std::string* bytes) {
    // With no mark before the cut the first index is 0, and Complete(0) is the snapshot itself. A
    // file absent at either mark makes nullptr acceptable.
    const auto [before, after] = rec.MarksAround(at);
    for (const std::size_t m : {before, after}) {
        std::string version;
        const bool present = Recording::Contents(rec.Complete(m), path, version);
        if (bytes == nullptr ? !present : present && version == *bytes) {
            return true;
        }
    }
    return false;
}

void PrintWhenAsked(const Recording& rec) {
    if (std::getenv("KM_CRASH_VERBOSE") == nullptr) {
        return;
    }
    for (std::size_t j = 0; j < rec.Ops().size(); ++j) {
        const Op& op = rec.Ops()[j];
        std::printf("%zu (synced by %zu): op %d pid %d ino %llu at %llu, %llu bytes %s %s\n", j,
                    rec.SyncedBy(j), op.kind, op.pid, static_cast<unsigned long long>(op.ino),
                    static_cast<unsigned long long>(op.offset),
                    static_cast<unsigned long long>(op.kind == kFsWrite ? op.data.size() : op.length),
                    op.path.c_str(), op.path2.c_str());
    }
}

Rig::Rig() {
    fs::create_directories(dir.File("root/home/data"));
    // canonical fails on a path that does not exist, so the folders are made first. The log and
    // status files are named beside root, not below it, because Materialize empties root.
    root = fs::canonical(dir.File("root")).string();
    home = root + "/home";
    data = home + "/data/";
    log = dir.File("fs.log");
    dump = dir.File("status.txt");
    dialogs = dir.File("dialogs.txt");
    fault = dir.File("fault");
}

std::vector<std::string> Rig::Env(bool recorded) const {
    std::vector<std::string> env = km::test::ResidentEnv(home, dump);
    env.push_back("KALDOMETER_DIALOG_LOG=" + dialogs);
    // A run that must not add steps to the log passes false and goes without the preload library.
    if (recorded) {
        env.push_back(std::string("LD_PRELOAD=") + KM_FSRECORD);
        env.push_back("KM_FSREC_ROOT=" + root);
        env.push_back("KM_FSREC_LOG=" + log);
        env.push_back("KM_FSREC_FAULT=" + fault);
    }
    return env;
}

int Rig::Run(const std::string& program, const std::vector<std::string>& args, bool recorded,
             std::string* out, std::string* err) {
    const km::test::RunResult r = km::test::RunCapturing(Env(recorded), program, args, dir);
    if (out != nullptr) {
        *out = r.out;
    }
    if (err != nullptr) {
        *err = r.err;
    }
    return r.status;
}

std::string Rig::Reg(const std::string& section, const std::string& name, bool recorded) {
    std::string out;
    Run("kaldometer-cli", {"reg", "get", section, name}, recorded, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

void Rig::StartResident(const std::string& answer, bool recorded) {
    std::vector<std::string> env = Env(recorded);
    env.push_back("KALDOMETER_DIALOG_ANSWER=" + answer);
    std::error_code ec;
    // A status file from an earlier start could already hold "Net" and end the wait below at once.
    fs::remove(dump, ec);
    // A failed ASSERT leaves this function only; the calling test goes on unless it checks for a
    // fatal failure.
    ASSERT_EQ(resident.Start({"kaldometer", {}, env, "", dir.File("kaldometer.err")}), 0);
    ASSERT_TRUE(km::test::WaitUntil(
        [&] { return km::test::FileContents(dump).find("Net") != std::string::npos; }, 15s))
        << km::test::FileContents(dump) << km::test::FileContents(dir.File("kaldometer.err"));
}

void Rig::StopResident() {
    resident.End();
}

std::vector<std::pair<std::string, std::vector<TOpkald>>> Rig::MonthFiles() const {
    std::vector<std::pair<std::string, std::vector<TOpkald>>> out;
    std::error_code ec;
    // With the error code, a missing data folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        const std::string name = entry.path().filename().string();
        // "km", six characters and ".dat" make the 12.
        if (name.size() == 12 && name.rfind("km", 0) == 0 && name.ends_with(".dat")) {
            out.emplace_back(name, RecordsOf(km::test::FileContents(entry.path().string()), nullptr));
        }
    }
    // Directory order is unspecified, so sorting makes two listings comparable.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::string Rig::MonthFile(TDateTime day) const {
    return data + "km" + MaanedKode(day) + ".dat";
}

} // namespace km::crash
