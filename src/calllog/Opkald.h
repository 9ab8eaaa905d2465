#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/DateTime.h"
#include "common/Maettet.h"
#include "common/Regional.h"
#include "tariffs/TakstArt.h"

// The call record: one stored call, in memory and as the 148-byte record of the monthly data files.
namespace km {

inline constexpr std::size_t kOpkaldBytes = 148;

// Capacities of the short strings, in Windows-1252 characters (one byte each).
inline constexpr std::size_t kKlokkenKapacitet = 8;
inline constexpr std::size_t kForbindelseKapacitet = 32;
inline constexpr std::size_t kTidKapacitet = 8;
inline constexpr std::size_t kPrisKapacitet = 12;
inline constexpr std::size_t kBrugerKapacitet = 32;
inline constexpr std::size_t kNoteKapacitet = 24;

// The bytes a call carried (received and sent together) are kept in fields the 148-byte layout
// reserves: Reserveret1 = 1 marks them, and the 47-bit count is split over Reserveret2 (bits 0..30,
// so that field is never negative and never the import's -1), the padding byte at 115 (bits 31..38)
// and the one at 109 (bits 39..46). A count beyond 47 bits is stored as the largest one.
inline constexpr std::uint8_t kDataMarkering = 1;
inline constexpr std::uint64_t kMaksDataBytes = (std::uint64_t{1} << 47) - 1;
// A count, and the sum of two, as the record and the totals made of records hold them: at most the largest.
constexpr std::uint64_t LagretBytes(std::uint64_t bytes) {
    return bytes < kMaksDataBytes ? bytes : kMaksDataBytes;
}
inline std::uint64_t LagretSum(std::uint64_t a, std::uint64_t b) {
    return LagretBytes(MaettetSum(a, b));
}

// Texts are UTF-8 here; they become Windows-1252 (and are cut to their capacity) only in the file.
struct TOpkald {
    std::uint8_t Status = 1; // any non-zero value is active
    TDateTime Start = 0;     // readers use only its calendar date
    std::string Klokken;     // "hh:nn"
    std::string Forbindelse;
    std::string Tid;  // duration text
    std::string Pris; // amount text, "12,50"
    std::string Bruger;
    std::uint16_t Sek = 0;  // low 16 bits of the duration
    std::uint16_t Oere = 0; // low 16 bits of the price
    std::uint8_t Reserveret1 = 0;
    std::int32_t Reserveret2 = 0; // -1 in records imported from first-version logs
    std::string Note;
    // The bytes of the call; nothing for a call that has no count (older, imported, typed in or a
    // connection whose counters could not be read). When set, it takes the place of both reserved fields
    // in the file, and they read back as 0.
    std::optional<std::uint64_t> Bytes;

    friend bool operator==(const TOpkald&, const TOpkald&) = default;
};

using OpkaldBytes = std::array<std::uint8_t, kOpkaldBytes>;

// The record as stored: little-endian, padding zero, texts in Windows-1252 cut to their capacity.
OpkaldBytes KodOpkald(const TOpkald& record);
void KodOpkald(const TOpkald& record, std::uint8_t* out); // out: kOpkaldBytes bytes

// Reads any 148 bytes safely: a length byte beyond its field's capacity is taken as the capacity.
TOpkald LaesOpkald(const std::uint8_t* in); // in: kOpkaldBytes bytes

// A text cut to a field's capacity, counted in Windows-1252 characters, never halving a character.
std::string KlipTekst(std::string_view utf8, std::size_t kapacitet);

// Direct reads of the number fields of a stored record, without building a TOpkald.
inline std::uint8_t RaaStatus(const std::uint8_t* rec) {
    return rec[0];
}
inline TDateTime RaaStart(const std::uint8_t* rec) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) {
        u = (u << 8) | rec[4 + i];
    }
    return std::bit_cast<double>(u);
}
inline std::uint16_t RaaSek(const std::uint8_t* rec) {
    return static_cast<std::uint16_t>(rec[110] | (rec[111] << 8));
}
inline std::uint16_t RaaOere(const std::uint8_t* rec) {
    return static_cast<std::uint16_t>(rec[112] | (rec[113] << 8));
}
// The bytes of a stored record, nothing when it carries none.
std::optional<std::uint64_t> RaaBytes(const std::uint8_t* rec);
// Whether it carries them (Reserveret1 marks them), without reading them.
inline bool RaaHarBytes(const std::uint8_t* rec) {
    return rec[114] == kDataMarkering;
}

// The short strings of a stored record.
enum class OpkaldFelt { Klokken, Forbindelse, Tid, Pris, Bruger, Note };
// Where each short string lies in the stored record (its length byte, then its bytes), in the order of
// OpkaldFelt.
struct OpkaldFeltPlads {
    std::size_t offset;
    std::size_t kapacitet;
};
inline constexpr OpkaldFeltPlads kOpkaldFeltPlads[] = {{12, kKlokkenKapacitet}, {21, kForbindelseKapacitet},
                                                       {54, kTidKapacitet},     {63, kPrisKapacitet},
                                                       {76, kBrugerKapacitet},  {120, kNoteKapacitet}};
// A short string's bytes as stored (Windows-1252), its length byte read as LaesOpkald reads it.
inline std::string_view RaaTekst(const std::uint8_t* rec, OpkaldFelt felt) {
    const OpkaldFeltPlads f = kOpkaldFeltPlads[static_cast<int>(felt)];
    const std::uint8_t* p = rec + f.offset;
    return {reinterpret_cast<const char*>(p + 1), p[0] < f.kapacitet ? p[0] : f.kapacitet};
}
// The same as LaesOpkald gives it (UTF-8).
std::string LaesTekst(const std::uint8_t* rec, OpkaldFelt felt);

// Whether a stored Start is a date at all: not NaN, in the years 1..9999.
bool ErDato(TDateTime start);
// The day of the month of a stored Start, or 0 when the value is no date at all (NaN, years
// outside 1..9999), so a damaged record never falls in a day range.
int DagAfStart(TDateTime start);

// What DanOpkald reads from the running call at the moment it is recorded. The metering code
// fills it from its own state.
struct MaaltOpkald {
    TDateTime StartTid = 0;             // start of charged time
    std::int32_t OpkaldSek = 0;         // charged seconds
    std::string Forbindelsesnavn;       // phonebook entry of the call
    std::string AktuelBruger;           // identified user ("Ikke-identificeret" when nobody is)
    TakstArt Taksttype = TakstArt::I;   // kind of the connection's tariff scheme
    std::string TidTekst;               // the text shown in lblTid (not used under kind 9)
    std::string ForbrugTekst;           // the text shown in lblForbrug (not used under kind 9)
    std::optional<std::uint64_t> Bytes; // the call's bytes, when its counters could be read

    // Kind 9 (hour quota) only: the quota state and the pricing of the part beyond the quota.
    std::int32_t RestNormalSek = 0;
    std::int32_t OverNormalSek = 0;
    std::int32_t OverBilligSek = 0;
    // PrisToPerioder(normalSeconds, cheapSeconds, start) in øre, of the call's own pricing context.
    std::function<std::int32_t(std::int32_t, std::int32_t, TDateTime)> PrisToPerioder;
};

// Builds the record of the call just measured. kvoteSkift is the quota-period-changed flag: under
// kind 9, when it is set, the record is priced 0 and the flag is cleared; otherwise it is left as it
// is. Klokken is StartTid as "hh:nn" with the time separator of r.
TOpkald DanOpkald(const MaaltOpkald& maalt, bool& kvoteSkift, const Regional& r = Regional::Current());

} // namespace km
