#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/PasswordHasher.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

namespace km {

// A user of the program. The password itself is never kept: only its salted slow hash.
struct TBruger {
    std::string Navn;        // at most 32 characters (UTF-8)
    std::string KodeHash;    // PasswordHasher::Hash of the password (an empty password is hashed too)
    std::string Rettigheder; // "0"/"1" per right, 5 used, at most 8 stored

    bool operator==(const TBruger&) const = default;
};

using TBrugere = std::vector<TBruger>;

inline constexpr std::size_t kMaksBrugerNavn = 32;
inline constexpr std::size_t kMaksKodeord = 16;
inline constexpr std::size_t kMaksRettigheder = 8;
inline constexpr std::size_t kAntalRettigheder = 5;

// Stored user record "B0", "B1", ...: a binary value of the settings root key, fixed size, little
// helpers below build and read it. Texts are Windows-1252 bytes; unused bytes are zero.
//
//   offset size
//        0    1  format tag 'H' (a record with a password hash; any other record is not read)
//        1    1  length of the name, 0..32
//        2   32  the name's characters, each lowered by an offset depending on its position
//       34    1  length of the rights text, 0..8
//       35    8  the rights characters, lowered the same way
//       43    1  length of the hash text, 0..127
//       44  128  the hash text (ASCII, algorithm and salt included), not scrambled
//
// Total 172 bytes. Nothing in a record lets the password be recovered.
inline constexpr std::size_t kBrugerPostStoerrelse = 172;
inline constexpr std::uint8_t kBrugerPostFormat = 'H';
inline constexpr std::size_t kMaksHashTekst = 127;

Bytes DanBrugerPost(const TBruger& bruger);
// Nothing when the record is not of our layout or its lengths are out of range.
std::optional<TBruger> LaesBrugerPost(const Bytes& post);

// The first version's record "B"+i, 59 bytes: the name (length 0..32 at 0, its characters at 1), the
// password (length 0..16 at 33, at 34) and the rights (length 0..8 at 50, at 51), each character scrambled
// as the names above. It holds the password itself.
inline constexpr std::size_t kGammelBrugerPostStoerrelse = 59;
struct GammelBruger {
    std::string Navn; // UTF-8
    std::string Kodeord;
    std::string Rettigheder;
};
// Nothing when the record is not of that layout or a length is out of range.
std::optional<GammelBruger> LaesGammelBrugerPost(const Bytes& post);

struct FlyttedeBrugere {
    int flyttet = 0; // now records with the password's hash
    int fejlet = 0;  // left as they were: the password could not be hashed or the record not written
};
// Moves every first-version record among "B0".. of the settings root to the form above: within "Brugere"
// each readable one becomes a record of the same name and rights with its password's hash, in the same
// place; one beyond "Brugere" is never read and is deleted, so no password stays readable in the hive.
FlyttedeBrugere FlytGamleBrugere(SettingsStore& store, const PasswordHasher& hasher);
// What the user is told once after a move.
std::string FlyttedeBrugereTekst(const FlyttedeBrugere& f);

// "Brugere" under "Start" records, each read as above; a missing or unreadable record is skipped.
TBrugere LaesBrugere(const SettingsStore& store);
// Writes "B0".."B(n-1)" and then "Brugere" = n. Records with higher numbers are left alone.
bool GemBrugere(SettingsStore& store, const TBrugere& brugere);
// The stored "Brugere" count: the number of users defined.
int AntalGemteBrugere(const SettingsStore& store);

// A four-character rights text gains the tariff wizard right: "1011" becomes "10111". Other texts
// are returned unchanged.
std::string OpgraderRettigheder(std::string_view rettigheder);
// Right 1..8 is held when its character is "1".
bool HarRettighed(const TBruger& bruger, int ret);
// The rights text of the five ticked items of the rights check list.
std::string RettighederAfValg(const std::array<bool, kAntalRettigheder>& valgt);
std::array<bool, kAntalRettigheder> ValgAfRettigheder(std::string_view rettigheder);

// The first user in list order whose password is kode; with ret >= 1 only users holding that right
// are tried. -1 when none.
int FindBrugerMedKode(const TBrugere& brugere, const std::string& kode, int ret,
                      const PasswordHasher& hasher);
// The first user whose name equals navn without regard to case; -1 when none.
int FindBrugerMedNavn(const TBrugere& brugere, std::string_view navn);
// True when some user may change the user set-up (right 1).
bool NogenMaaAendreBrugere(const TBrugere& brugere);

} // namespace km
