// A call's life with the resident program's file-system calls recorded — start, the backups, the end, the
// record, a second call, a call still running at the close and the settings backup written then — and every
// state a power cut could leave on the way, each read again by the command line and a sample of them by the
// resident program's own recovery.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "CrashRig.h"
#include "TestConfig.h"
#include "common/DateTime.h"

namespace km::crash {
namespace {

using namespace std::chrono_literals;
using km::test::FileContents;
using km::test::WaitUntil;

// What the flow saw of one call, from its marks: "backup CALL SEK STAMP" once its backup held SEK seconds,
// "recorded CALL" once it was in its month file and marked recorded.
struct SeenCall {
    TDateTime start = 0;
    int sek = -1;
    bool recorded = false;
};

std::map<int, SeenCall> SeenBefore(const Recording& rec, std::size_t at) {
    std::map<int, SeenCall> calls;
    for (std::size_t j = 0; j < at && j < rec.Ops().size(); ++j) {
        const Op& op = rec.Ops()[j];
        if (op.kind != kFsMark) {
            continue;
        }
        int call = 0, sek = 0;
        char stamp[32] = {};
        char clock[32] = {};
        if (std::sscanf(op.path.c_str(), "backup %d %d %31s %31s", &call, &sek, stamp, clock) == 4) {
            calls[call].start = ParseStamp(std::string(stamp) + " " + clock);
            calls[call].sek = std::max(calls[call].sek, sek);
        } else if (std::sscanf(op.path.c_str(), "recorded %d", &call) == 1 ||
                   std::sscanf(op.path.c_str(), "waiting %d", &call) == 1) {
            calls[call].recorded = true;
        }
    }
    return calls;
}

// "BUSekunder" of the flow.
constexpr int kInterval = 1;

class CallLife : public ::testing::Test {
protected:
    Rig rig;

    void SetUp() override {
        ASSERT_EQ(rig.Run("kaldometer-cli",
                          {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}, false),
                  0);
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"ISDN", "1"}, {"Forbindelse", "Net"}, {"BUSekunder", "1"}}) {
            ASSERT_EQ(rig.Run("kaldometer-cli", {"reg", "set", "Start", name, value}, false), 0);
        }
        ASSERT_EQ(rig.Run("kaldometer-modem", {"add-entry", "Net", "--isdn"}, false), 0);
    }

    // Waits for the running call's backup to hold at least sek seconds and marks what it holds. Read value
    // by value: the start first, and only once it is this call's, so that the seconds read after it are
    // this call's too (the backup is written in one step).
    void MarkBackup(int call, int sek) {
        std::string stamp;
        int now = -1;
        ASSERT_TRUE(WaitUntil(
            [&] {
                stamp = rig.Reg("SidsteOpkald", "Dato");
                if (stamp.empty() || stamp == lastStamp_) {
                    return false;
                }
                const std::string s = rig.Reg("SidsteOpkald", "Sek");
                now = s.empty() ? -1 : std::stoi(s);
                return now >= sek && rig.Reg("SidsteOpkald", "Registreret") == "0";
            },
            20s))
            << FileContents(rig.dump);
        rig.Mark("backup " + std::to_string(call) + " " + std::to_string(now) + " " + stamp);
        nextStamp_ = stamp;
    }
    // The start of the call before, whose backup values may still be read while a new call begins.
    std::string lastStamp_;
    std::string nextStamp_;

    std::size_t Recorded() { return RecordsOf(FileContents(rig.MonthFile(LocalNow())), nullptr).size(); }

    // Waits for the month file to hold records and the backup to be marked recorded, then marks call.
    void MarkRecorded(int call, std::size_t records) {
        ASSERT_TRUE(WaitUntil(
            [&] { return rig.Reg("SidsteOpkald", "Registreret") == "1" && Recorded() == records; }, 10s))
            << FileContents(rig.dump);
        rig.Mark("recorded " + std::to_string(call));
        lastStamp_ = nextStamp_;
    }

    // The calls kept in the settings until their data file can be written, as the command line shows them.
    std::vector<TOpkald> Waiting(bool recorded) {
        std::string out;
        rig.Run("kaldometer-cli", {"reg", "list", "SidsteOpkald\\Ventende"}, recorded, &out);
        std::vector<TOpkald> calls;
        for (const std::string& line : km::test::SplitLines(out)) {
            const std::size_t eq = line.find('=');
            std::string bytes;
            for (std::size_t i = eq + 1; eq != std::string::npos && i + 1 < line.size(); i += 2) {
                bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
            }
            if (bytes.size() == kOpkaldBytes) {
                calls.push_back(RecordsOf(bytes, nullptr)[0]);
            }
        }
        return calls;
    }

    // Each call the flow saw before the cut is in all exactly once, with at least the seconds of its last
    // backup seen.
    static void CheckCalls(const Recording& rec, const CrashState& s, const std::vector<TOpkald>& all,
                           Tally& tally) {
        for (const auto& [call, seen] : SeenBefore(rec, s.at)) {
            int found = 0;
            for (const TOpkald& o : all) {
                if (std::abs(Seconds(o.Start, seen.start)) < 1.0) {
                    ++found;
                    if (o.Sek < seen.sek) {
                        tally.Miss(s, "call " + std::to_string(call) + " comes back with " +
                                          std::to_string(o.Sek) + " s, its backup held " +
                                          std::to_string(seen.sek) + " s");
                    }
                }
            }
            if (found != 1) {
                tally.Miss(s, "call " + std::to_string(call) + (seen.recorded ? " (reported recorded)" : "") +
                                  " is there " + std::to_string(found) + " times after the recovery");
            }
        }
    }

    std::vector<TOpkald> AllRecords() const {
        std::vector<TOpkald> all;
        for (const auto& [name, records] : rig.MonthFiles()) {
            all.insert(all.end(), records.begin(), records.end());
        }
        return all;
    }

    // The resident program's own recovery on the state: it asks once at most and leaves every call once.
    void Recover(const Recording& rec, const CrashState& s, Tally& tally) {
        ++tally.tried;
        const std::size_t misses = tally.misses.size();
        std::error_code ec;
        std::filesystem::remove(rig.dialogs, ec);
        rig.StartResident("ok", false);
        if (!WaitUntil(
                [&] {
                    return rig.Reg("SidsteOpkald", "Registreret", false) != "0" && Waiting(false).empty();
                },
                10s)) {
            tally.Miss(s, "the recovery left the backup unrecorded: " + FileContents(rig.dialogs));
        }
        rig.StopResident();
        CheckCalls(rec, s, AllRecords(), tally);
        const std::string asked = FileContents(rig.dialogs);
        std::size_t questions = 0;
        for (std::size_t at = asked.find("Tilføj opkald\n"); at != std::string::npos;
             at = asked.find("Tilføj opkald\n", at + 1)) {
            ++questions;
        }
        if (questions > 1) {
            tally.Miss(s, "the recovery asked " + std::to_string(questions) + " times");
        }
        if (tally.misses.size() == misses) {
            ++tally.held;
        }
    }

    // The backup as the command line reads it from the folder.
    struct Backup {
        std::string registreret;
        TDateTime start = 0;
        int sek = -1;
    };
    Backup ReadBackup() {
        const std::string sek = rig.Reg("SidsteOpkald", "Sek", false);
        return {rig.Reg("SidsteOpkald", "Registreret", false),
                ParseStamp(rig.Reg("SidsteOpkald", "Dato", false)), sek.empty() ? -1 : std::stoi(sek)};
    }
    // The backup as the program had written it when the cut came (every step before it on disk).
    const Backup& Written(const Recording& rec, const CrashState& s) {
        const auto known = written_.find(s.at);
        if (known != written_.end()) {
            return known->second;
        }
        Recording::Materialize(rec.Complete(s.at), rig.root);
        const Backup b = ReadBackup();
        Recording::Materialize(rec.Apply(s), rig.root);
        return written_[s.at] = b;
    }
    std::map<std::size_t, Backup> written_;

    // The state as the command line reads it, and what the next start's recovery would make of it; whether
    // that recovery has a call to offer.
    bool Check(const Recording& rec, const CrashState& s, Tally& tally) {
        ++tally.tried;
        const std::size_t misses = tally.misses.size();
        std::string out;
        std::string err;
        const int rc = rig.Run("kaldometer-cli", {"reg", "get", "Start", "ISDN"}, false, &out, &err);
        if (rc != 0 || out != "1\n" || !err.empty()) {
            tally.Miss(s, "the hive does not hold the settings it had (exit " + std::to_string(rc) + ", " +
                              out + err + ")");
        }
        std::vector<TOpkald> all;
        for (const auto& entry : std::filesystem::directory_iterator(rig.data)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("km", 0) != 0 || !name.ends_with(".dat")) {
                continue;
            }
            std::string torn;
            for (const TOpkald& o : RecordsOf(FileContents(entry.path().string()), &torn)) {
                all.push_back(o);
                if (o.Forbindelse != "Net" || o.Klokken.size() != 5 || o.Start < 40000) {
                    tally.Miss(s, "a torn record in " + name);
                }
            }
            if (!torn.empty()) {
                tally.Miss(s, name + ": " + torn);
            }
        }
        // The next start appends the waiting calls and offers the backup, each unless it is in its file.
        const auto inFile = [&](const TOpkald& c) {
            return std::any_of(all.begin(), all.end(), [&](const TOpkald& o) {
                return std::abs(Seconds(o.Start, c.Start)) < 1.0 && o.Klokken == c.Klokken;
            });
        };
        for (const TOpkald& w : Waiting(false)) {
            if (!inFile(w)) {
                all.push_back(w);
            }
        }
        const std::string registreret = rig.Reg("SidsteOpkald", "Registreret", false);
        bool offered = false;
        if (registreret == "0") {
            const TDateTime start = ParseStamp(rig.Reg("SidsteOpkald", "Dato", false));
            const std::string klokken = rig.Reg("SidsteOpkald", "Klokken", false);
            TOpkald backup;
            backup.Start = start;
            backup.Klokken = klokken;
            const std::string sek = rig.Reg("SidsteOpkald", "Sek", false);
            backup.Sek = static_cast<std::uint16_t>(sek.empty() ? 0 : std::stoi(sek));
            offered = !inFile(backup);
            if (offered) {
                all.push_back(backup);
            }
        }
        CheckCalls(rec, s, all, tally);
        // A call running at the cut comes back no older than the backup interval; only a call younger than
        // that may be missing.
        const Backup& cut = Written(rec, s);
        const bool cutRecorded = std::any_of(all.begin(), all.end(), [&](const TOpkald& o) {
            return std::abs(Seconds(o.Start, cut.start)) < 1.0 && o.Sek >= cut.sek - kInterval;
        });
        if (cut.registreret == "0" && cut.sek > kInterval && !cutRecorded) {
            tally.Miss(s, "the call running at the cut (" + std::to_string(cut.sek) +
                              " s backed up) does not come back with at least " +
                              std::to_string(cut.sek - kInterval) + " s");
        }
        for (const std::string& path : wholeFiles) {
            std::string bytes;
            const bool present = std::filesystem::exists(path);
            if (present) {
                bytes = FileContents(path);
            }
            if (!OldOrNew(rec, s.at, path, present ? &bytes : nullptr)) {
                tally.Miss(s, path.substr(path.rfind('/') + 1) + " is neither the old nor the new (" +
                                  std::to_string(bytes.size()) + " bytes)");
            }
        }
        if (tally.misses.size() == misses) {
            ++tally.held;
        }
        return offered;
    }

    // Files that must be one whole version at every cut: the settings backup written at the close.
    std::vector<std::string> wholeFiles{rig.data + "kaldomtr.ini"};
};

TEST_F(CallLife, EveryStateAPowerCutCouldLeaveKeepsTheCalls) {
    const Tree before = Recording::Snapshot(rig.root);
    rig.StartResident("ok");
    rig.Mark("started");
    ASSERT_EQ(rig.Run("kaldometer-modem", {"dial", "Net"}), 0);
    MarkBackup(1, 1);
    MarkBackup(1, 3);
    ASSERT_EQ(rig.Run("kaldometer-modem", {"hangup", "Net"}), 0);
    MarkRecorded(1, 1);

    // The data folder turns read-only for the end of the second call: the call waits in the settings, the
    // user is told once, and the next call's start appends it.
    ASSERT_EQ(rig.Run("kaldometer-modem", {"dial", "Net"}), 0);
    MarkBackup(2, 2);
    km::test::WriteFileContents(rig.fault, std::to_string(EROFS) + " change 1 /data/km");
    ASSERT_EQ(rig.Run("kaldometer-modem", {"hangup", "Net"}), 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return rig.Reg("SidsteOpkald", "Registreret") == "1" && Waiting(true).size() == 1; }, 10s));
    rig.Mark("waiting 2");
    lastStamp_ = nextStamp_;
    std::filesystem::remove(rig.fault);
    ASSERT_EQ(rig.Run("kaldometer-modem", {"dial", "Net"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return Recorded() == 2; }, 10s));
    MarkBackup(3, 2);
    ASSERT_EQ(rig.Run("kaldometer-modem", {"hangup", "Net"}), 0);
    MarkRecorded(3, 3);
    EXPECT_TRUE(Waiting(true).empty());

    // Another dialer's call is still up at the close: its backup keeps its seconds.
    ASSERT_EQ(rig.Run("kaldometer-modem", {"dial", "Net"}), 0);
    MarkBackup(4, 2);
    rig.StopResident();
    const std::string told = FileContents(rig.dialogs);
    const auto lines = km::test::SplitLines(told);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("kunne ikke skrives i datamappen") != std::string::npos;
                            }),
              1)
        << told;
    rig.Mark("closed");
    ASSERT_EQ(rig.Run("kaldometer-modem", {"hangup", "Net"}, false), 0);

    const Recording rec(before, ReadLog(rig.log), {"modemnet"});
    PrintWhenAsked(rec);
    Tally tally;
    std::vector<CrashState> offering;
    TryStates(rec, rig.root, tally, [&](const CrashState& s) {
        if (Check(rec, s, tally)) {
            offering.push_back(s);
        }
    });
    // The program itself on a few of the states whose recovery offers a call, spread over the flow.
    constexpr std::size_t kRecoveries = 6;
    for (std::size_t i = 0; i < kRecoveries && !offering.empty(); ++i) {
        const CrashState& s = offering[i * (offering.size() - 1) / (kRecoveries - 1)];
        Recording::Materialize(rec.Apply(s), rig.root);
        Recover(rec, s, tally);
    }
    tally.Report();
}

} // namespace
} // namespace km::crash
