#pragma once

// The programs run with their file-system calls recorded below one folder, and the checks that every
// state a power cut could leave there must pass.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "CrashLog.h"
#include "calllog/Opkald.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace km::crash {

struct Rig {
    km::test::TempDir dir;
    std::string root; // recorded: the home of every program
    std::string home; // root + "/home"
    std::string data; // the data folder, with "/"
    std::string log;  // the file-system log
    std::string dump; // the resident program's status lines
    std::string dialogs;
    std::string fault; // the fault file the preload library reads
    km::test::Child resident;

    Rig();

    // env of every program; recorded: with the preload library.
    std::vector<std::string> Env(bool recorded) const;
    // Runs a program to its end; its exit status.
    int Run(const std::string& program, const std::vector<std::string>& args, bool recorded = true,
            std::string* out = nullptr, std::string* err = nullptr);
    std::string Reg(const std::string& section, const std::string& name, bool recorded = true);
    void Mark(const std::string& text) const { AppendMark(log, text); }

    // The resident program, answering every question with answer; ready once its status shows the
    // stored connection.
    void StartResident(const std::string& answer, bool recorded = true);
    // Ends it with SIGTERM and waits.
    void StopResident();

    // Every record of the month files of the data folder, by file name.
    std::vector<std::pair<std::string, std::vector<TOpkald>>> MonthFiles() const;
    std::string MonthFile(TDateTime day) const;
};

// How many different states a flow must try at least.
inline constexpr int kEnoughStates = 550;

// The states tried and held, and the first misses, each naming its state.
struct Tally {
    int tried = 0;
    int held = 0;
    std::vector<std::string> misses;
    void Miss(const CrashState& s, const std::string& what);
    // Prints "crash states: N tried, N held" and fails the test on any miss or too few states.
    void Report() const;
};

// Tries check on every different state of rec, materialized at root, with more random subsets round by
// round until kEnoughStates have been tried. check adds to tally.
void TryStates(const Recording& rec, const std::string& root, Tally& tally,
               const std::function<void(const CrashState&)>& check);

// Whether bytes (nullptr: absent) is the version path had at the mark before the cut or the one after.
bool OldOrNew(const Recording& rec, std::size_t at, const std::string& path, const std::string* bytes);

// With KM_CRASH_VERBOSE set: every step of the recording, with the step that syncs it.
void PrintWhenAsked(const Recording& rec);

// Seconds between two moments.
double Seconds(TDateTime a, TDateTime b);
TDateTime LocalNow();
// "YYYY-MM-DD HH:MM:SS" as the command line prints binary dates.
TDateTime ParseStamp(const std::string& text);
std::vector<TOpkald> RecordsOf(const std::string& bytes, std::string* torn);

} // namespace km::crash
