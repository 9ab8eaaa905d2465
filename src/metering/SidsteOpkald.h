#pragma once

// The crash-safe copy of the running call in the settings section "SidsteOpkald", and its recovery
// at the next start when the program died before the call reached the call data.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calllog/Opkald.h"
#include "common/Regional.h"
#include "common/Udfald.h"
#include "settings/Noegler.h"

namespace km {

class Dialogs;
class Opkaldsdata;
class SettingsStore;

inline constexpr const char* kSidsteOpkald = noegler::sidste_opkald::kSektion;
// Finished calls whose data file could not be written, one binary value (the stored record) each.
inline constexpr const char* kVentendeOpkald = "SidsteOpkald\\Ventende";
// The backup of the running call while the settings cannot take it (a read-only or full hive): one
// record in the data folder, written durably.
inline constexpr const char* kReserveFil = "kmsidste.dat";

class SidsteOpkald {
public:
    SidsteOpkald(SettingsStore& store, Opkaldsdata& data, Dialogs& dialogs);

    // Writes the backup of the running call. foersteKopi: the first backup of this call, which writes
    // "Registreret" false before the start, time and connection of the call, and then the values that
    // every backup writes. A backup is one registry batch, durable when this returns true. When the
    // settings cannot take it (read-only, full, held by another program) the record goes to kReserveFil
    // in the data folder instead (durable too), the user is told once, and this returns false: the caller
    // tries the settings again at the next second.
    bool GemSidsteOpkald(const TOpkald& record, bool foersteKopi);
    // The record into kReserveFil only (a finished call the settings could not keep waiting).
    bool GemReserve(const TOpkald& record);
    // The call is safe elsewhere now (its data file, the settings): its kReserveFil goes, not another's.
    void FjernReserve(const TOpkald& record);

    // "Registreret" := flag (the call has reached the call data or needs no record).
    void SaetRegistreret(bool registreret);
    // "Registreret"; missing: true (no call waits to be recorded).
    bool Registreret() const;

    // The record the key holds, every value with its default, texts cut to their fields.
    TOpkald LaesKopi() const;

    // --- finished calls waiting for their data file, oldest first
    struct Ventende {
        std::string navn; // the value's name
        TOpkald record;
    };
    // Keeps the record durably; false when the settings cannot be written.
    bool GemVentende(const TOpkald& record);
    std::vector<Ventende> LaesVentende() const;
    // False when the settings cannot delete it.
    bool FjernVentende(const std::string& navn);

    // Called with a call cut short that the recovery has appended to the call data.
    std::function<void(const TOpkald&)> Genskabt;

    // Start-up: every waiting call is offered, then the call of kReserveFil (newer than the key's), then,
    // when "OpkaldsBU" is on and "Registreret" (missing: true) is false, GenskabSidsteOpkald.
    void GenskabVedStart(const Regional& r = Regional::Current());
    // Offers the call of the key for recording in the data file of its month. OK appends it there,
    // Cancel discards it; either way "Registreret" becomes true, unless the data file could not be read
    // or written: that is reported and the call is offered again at the next start.
    void GenskabSidsteOpkald(const Regional& r = Regional::Current());

private:
    // Asks "Tilføj opkald" for a call missing from its data file; OK appends it there. Whether it was
    // appended; fails when the file could not be read or written: the call is to be kept.
    Resultat<bool> TilbydOpkald(const TOpkald& record, bool medBak, const Regional& r);
    // A failure of the recovery, in a box.
    void Meld(const Udfald& fejl);
    std::string ReserveSti() const;
    void GenskabReserve(const Regional& r);

    SettingsStore& store_;
    Opkaldsdata& data_;
    Dialogs& dialogs_;
    // The call kReserveFil holds since this run wrote it: its start and time of day.
    std::optional<std::pair<TDateTime, std::string>> reserve_;
    bool hiveFejlMeldt_ = false;
};

} // namespace km
