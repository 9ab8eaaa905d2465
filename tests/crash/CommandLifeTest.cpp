// The command line's writers with their file-system calls recorded (an overview edit that moves a call to
// another month, another edit, a delete and a restore, the import of first-version logs, the repair of
// their prices, a schemes file loaded, the settings dialog's "OK", the wizard's writing of a schemes file,
// the settings backed up and restored) and every state a power cut could leave on the way: each record old
// or new and whole, each call once once the overview has loaded, the settings and schemes as read before or
// after the step, and the files written whole the old or the new.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CrashRig.h"
#include "TestConfig.h"
#include "common/Faelles.h"
#include "support/FileText.h"

namespace km::crash {
namespace {

using km::test::FileContents;
using km::test::WriteFileContents;

// A call by its note, or by its start when it has none (the imported ones).
std::string Key(const TOpkald& o) {
    return o.Note.empty() ? std::to_string(o.Start) + " " + o.Klokken : o.Note;
}

struct MonthRecords {
    std::set<std::string> whole;       // file name + bytes of every record
    std::map<std::string, int> active; // per call: how many active records
    std::vector<std::string> problems; // torn ends, records in the wrong month's file
};

MonthRecords ReadMonths(const Tree& tree, const std::string& data) {
    MonthRecords m;
    for (const auto& [path, node] : tree.names) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (FolderOf(path) + "/" != data || name.size() != 12 || name.rfind("km", 0) != 0 ||
            !name.ends_with(".dat")) {
            continue;
        }
        std::string bytes;
        Recording::Contents(tree, path, bytes);
        std::string torn;
        const std::vector<TOpkald> records = RecordsOf(bytes, &torn);
        if (!torn.empty()) {
            m.problems.push_back(name + ": " + torn);
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            m.whole.insert(name + bytes.substr(i * kOpkaldBytes, kOpkaldBytes));
            if (records[i].Status != 0) {
                ++m.active[Key(records[i])];
            }
            if ("km" + MaanedKode(records[i].Start) + ".dat" != name) {
                m.problems.push_back("the call " + Key(records[i]) + " is in " + name);
            }
        }
    }
    return m;
}

class CommandLife : public ::testing::Test {
protected:
    Rig rig;
    std::string oldLogs = rig.root + "/gamle";
    std::string schemes = rig.root + "/takster2.km2";
    std::string backup = rig.root + "/kopi.ini";
    std::string mine = rig.data + "mine.km2";
    // What the settings and schemes read as at each mark.
    std::vector<std::vector<std::string>> views = {
        {"reg", "list", "Start"}, {"schemes", "list"}, {"reg", "list", "Takster\\TeleDanmark"}};

    void SetUp() override {
        ASSERT_EQ(rig.Run("kaldometer-cli",
                          {"reg", "import", std::string(KALDOMETER_DATA_DIR) + "/takster.km2"}, false),
                  0);
        ASSERT_EQ(rig.Run("kaldometer-cli", {"reg", "set", "Start", "ISDN", "1"}, false), 0);
        for (const auto& [file, date, note] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"km112026.dat", "2026-11-03", "n03"},
                 {"km112026.dat", "2026-11-10", "n10"},
                 {"km112026.dat", "2026-11-17", "n17"},
                 {"km122026.dat", "2026-12-01", "d01"}}) {
            ASSERT_EQ(rig.Run("kaldometer-cli",
                              {"add", rig.data + file, "--date", date, "--time", "10:00", "--connection",
                               "Net", "--seconds", "60", "--ore", "100", "--note", note},
                              false),
                      0);
        }
        std::filesystem::create_directories(oldLogs);
        WriteFileContents(oldLogs + "/km031998.log",
                          "Mandag d. 2.3.1998\r\n14:05\r\nISP\r\n00:10:00\r\nKr. 02,40\r\n"
                          "Tirsdag d. 3.3.1998\r\n14:05\r\nISP\r\n00:01:00\r\n0,50\r\n");
        WriteFileContents(oldLogs + "/km121997.log",
                          "Mandag d. 1.12.1997\r\n08:00\r\nISP\r\n00:00:30\r\nKr. 0,25\r\n");
        std::string km2 = FileContents(std::string(KALDOMETER_DATA_DIR) + "/takster.km2");
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"TakstfilDato=2026-12-01", "TakstfilDato=2027-01-01"},
                 {"Takst1=29\r\n", "Takst1=31\r\n"}}) {
            ASSERT_NE(km2.find(from), std::string::npos) << from;
            km2.replace(km2.find(from), from.size(), to);
        }
        WriteFileContents(schemes, km2);
        ASSERT_EQ(rig.Run("crash_settings_ok", {"--schemes", mine, "TeleDanmark", "31"}, false), 0);
    }

    void Step(const std::string& mark, const std::vector<std::string>& args,
              const std::string& program = "kaldometer-cli") {
        std::string out;
        std::string err;
        ASSERT_EQ(rig.Run(program, args, true, &out, &err), 0) << mark << ": " << out << err;
        rig.Mark(mark);
    }

    // The month files once the overview has loaded them, which finishes a move left halfway.
    MonthRecords Loaded() {
        rig.Run("kaldometer-cli", {"overview", "--from", "2026-11-01", "--to", "2026-12-31"}, false);
        return ReadMonths(Recording::Snapshot(rig.root), rig.data);
    }

    std::vector<std::string> View() {
        std::vector<std::string> out(views.size());
        for (std::size_t i = 0; i < views.size(); ++i) {
            rig.Run("kaldometer-cli", views[i], false, &out[i]);
        }
        return out;
    }
};

TEST_F(CommandLife, EveryStateAPowerCutCouldLeaveHoldsTheOldOrTheNew) {
    const Tree before = Recording::Snapshot(rig.root);
    rig.Mark("start");
    const std::vector<std::string> period = {"overview", "--from", "2026-11-01", "--to", "2026-12-31"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = period;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    Step("moved", with({"--edit", "2", "--date", "2026-12-05"}));
    Step("edited", with({"--edit", "2", "--date", "2026-11-12", "--note", "n12"}));
    Step("deleted", with({"--select", "1", "--toggle-status"}));
    Step("restored", with({"--deleted", "--select", "1", "--toggle-status"}));
    Step("imported", {"import-log", "--from", oldLogs, "--to", rig.data});
    Step("repaired", {"repair"});
    Step("settings dialog", {"Statusvindue=2", "BUSekunder=45"}, "crash_settings_ok");
    Step("schemes", {"schemes", "load", schemes});
    Step("schemes written", {"--schemes", mine, "TeleDanmark", "35"}, "crash_settings_ok");
    ASSERT_EQ(rig.Run("kaldometer-cli", {"reg", "set", "Start", "Statusvindue", "1"}, false), 0);
    rig.Mark("set");
    Step("backed up", {"reg", "export", backup});
    ASSERT_EQ(rig.Run("kaldometer-cli", {"reg", "set", "Start", "Statusvindue", "2"}, false), 0);
    rig.Mark("changed");
    Step("restored settings", {"reg", "import", backup});

    const Recording rec(before, ReadLog(rig.log));
    PrintWhenAsked(rec);
    // What the settings, the schemes and the month files were at each mark.
    std::map<std::size_t, std::vector<std::string>> viewAt;
    std::map<std::size_t, MonthRecords> monthsAt;
    for (std::size_t j = 0; j < rec.Ops().size(); ++j) {
        if (rec.Ops()[j].kind == kFsMark) {
            Recording::Materialize(rec.Complete(j), rig.root);
            viewAt[j] = View();
            monthsAt[j] = Loaded();
        }
    }
    ASSERT_EQ(monthsAt.rbegin()->second.active.size(), 7u); // four calls and three imported
    ASSERT_NE(viewAt.begin()->second, viewAt.rbegin()->second);

    Tally tally;
    TryStates(rec, rig.root, tally, [&](const CrashState& s) {
        ++tally.tried;
        const std::size_t misses = tally.misses.size();
        const auto [prev, next] = rec.MarksAround(s.at);
        const MonthRecords& was = monthsAt.at(prev);
        const MonthRecords& will = next == rec.Ops().size() ? was : monthsAt.at(next);
        const MonthRecords now = Loaded();
        for (const std::string& p : now.problems) {
            tally.Miss(s, p);
        }
        for (const std::string& r : now.whole) {
            if (was.whole.count(r) == 0 && will.whole.count(r) == 0) {
                tally.Miss(s, "a record in " + r.substr(0, 12) + " is neither an old nor a new one");
            }
        }
        std::set<std::string> calls;
        for (const MonthRecords* m : {&was, &will, &now}) {
            for (const auto& [call, n] : m->active) {
                calls.insert(call);
            }
        }
        for (const std::string& call : calls) {
            const auto count = [&](const MonthRecords& m) {
                const auto it = m.active.find(call);
                return it == m.active.end() ? 0 : it->second;
            };
            const int n = count(now);
            if (n != count(was) && n != count(will)) {
                tally.Miss(s, "the call " + call + " is there " + std::to_string(n) + " times");
            }
        }
        const std::vector<std::string> view = View();
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (view[i] != viewAt[prev][i] && (next == rec.Ops().size() || view[i] != viewAt[next][i])) {
                tally.Miss(s, views[i][0] + " " + views[i][1] + " reads neither the old nor the new:\n" +
                                  view[i]);
            }
        }
        std::string bytes;
        const bool present = std::filesystem::exists(backup);
        if (present) {
            bytes = FileContents(backup);
        }
        if (!OldOrNew(rec, s.at, backup, present ? &bytes : nullptr)) {
            tally.Miss(s, "the settings backup is neither the old nor the new (" +
                              std::to_string(bytes.size()) + " bytes)");
        }
        if (tally.misses.size() == misses) {
            ++tally.held;
        }
    });
    tally.Report();
}

} // namespace
} // namespace km::crash
