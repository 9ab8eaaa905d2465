#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "common/Regional.h"

namespace km {

// The run log "kmss": one fixed 20-byte record per run of the program, no header, little-endian.
//   0  8  Aabnet     start of the run (days since 1899-12-30, local time)
//   8  8  Afsluttet  end of the run; bit for bit equal to Aabnet while the run has not ended
//  16  1  Kvitteret  1 once the user has reset the log after this run
//  17  3  reserved   ignored on reading, zero when we write a new record
inline constexpr const char* kProgLogNavn = "kmss";
inline constexpr std::size_t kProgLogPostStoerrelse = 20;

struct TProgLogPost {
    TDateTime Aabnet = 0;
    TDateTime Afsluttet = 0;
    bool Kvitteret = false;
    // The run has no end time: an incorrect shutdown, unless it is the current run.
    bool Aaben() const;
};

std::array<std::uint8_t, kProgLogPostStoerrelse> KodProgLogPost(const TProgLogPost& post);
TProgLogPost AfkodProgLogPost(std::span<const std::uint8_t, kProgLogPostStoerrelse> bytes);

// Images of the status window's small image list that the listing uses.
inline constexpr int kBilledeAfsluttet = 6;     // ended correctly, or the current run
inline constexpr int kBilledeAfsluttetKvit = 7; // ended correctly, acknowledged
inline constexpr int kBilledeUkorrekt = 8;      // incorrect shutdown, not acknowledged
inline constexpr int kBilledeUkorrektKvit = 9;  // incorrect shutdown, acknowledged

// The end column of the current run, and the question and title before the log is reset.
std::string DenneSession();
std::string NulstilSpoergsmaal();
std::string NulstilTitel();

// One row of the run-log list view (columns "Åbnet" and "Afsluttet").
struct ProgLogRaekke {
    int billede = kBilledeAfsluttet;
    std::string aabnet;
    std::string afsluttet;
    friend bool operator==(const ProgLogRaekke&, const ProgLogRaekke&) = default;
};

// What the listing shows, newest run first.
struct ProgLogVisning {
    bool filFindes = false; // false: the list is left as it is and nothing is asked
    std::vector<ProgLogRaekke> raekker;
    // Ask "Kaldometer er blevet ukorrekt afsluttet...": an unacknowledged incorrect shutdown is listed, the
    // warning option is on and not every run is listed.
    bool spoerg = false;
    // A run log that exists but cannot be read; set only the first time in a run (see TProgLog).
    std::optional<std::string> meddelelse;
};

// The run log of this run. Failures of the file or its folder never throw, never touch the records
// already in the file and never stop the program; the first failure of a run returns a text for the
// status line, later ones return nothing.
class TProgLog {
public:
    TProgLog(std::string fil, DurableFiles& filer, const Clock& ur);

    const std::string& Fil() const { return fil_; }

    // aabning: append this run's record {tidspunkt, tidspunkt, 0} (the file is created when missing).
    // Otherwise: the record this run opened gets the clock's current time as its end; nothing is written
    // when this run has no record of its own in the file (its opening failed), so that an earlier run
    // left open is never marked as ended.
    std::optional<std::string> ProgLogSkriv(bool aabning, TDateTime tidspunkt);

    // The last ten runs (every run with visAlle), newest first. logAdvarsel is the option "LogAdvarsel".
    ProgLogVisning ProgLogVis(bool visAlle, bool logAdvarsel, const Regional& r = Regional::Current());

    // Every run but the last is acknowledged; records that already are, are not written again. Creates
    // the file empty when it is missing.
    std::optional<std::string> ProgLogNulstil();

    // Whether some operation of this run failed.
    bool Fejlet() const { return fejlet_; }

private:
    enum class Handling { Skrive, Afslutte, Laese, Nulstille };
    std::optional<std::string> Fejl(Handling handling);
    std::optional<std::vector<std::uint8_t>> Laes(bool& findes) const;

    std::string fil_;
    DurableFiles& filer_;
    const Clock& ur_;
    std::optional<std::uint64_t> egenPost_; // index of this run's record
    TDateTime egenAabnet_ = 0;
    bool fejlet_ = false;
};

// Asks "Kaldometer er blevet ukorrekt afsluttet..." (Yes/No, warning). True on Yes: open the settings dialog
// on its "Log" page.
bool SpoergOmUkorrektAfslutning(Dialogs& dialogs);

} // namespace km
