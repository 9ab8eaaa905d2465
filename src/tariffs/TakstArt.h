#pragma once

#include <cstdint>
#include <string>

namespace km {

class SettingsStore;

// The kind of a tariff scheme, stored as "Taksttype" (in the settings, the schemes file and the backup).
// A stored number that is none of these is kept as it is; it prices as kind I.
enum class TakstArt : std::int32_t {
    I = 1,            // two periods
    II = 2,           // two periods, discount after a number of minutes
    III = 3,          // three periods
    IV = 4,           // four periods
    InternetStik = 9, // an hour quota per period
    Gratis = 10,      // free, nothing recorded
    Data = 11,        // priced by the megabyte, with an allowance per period, beside a kind I time price
};

// The stored number of a kind and the kind of a stored number: the one place the two meet.
constexpr std::int32_t TakstArtKode(TakstArt art) {
    return static_cast<std::int32_t>(art);
}
constexpr TakstArt TakstArtAfKode(std::int32_t kode) {
    return static_cast<TakstArt>(kode);
}

// The "Taksttype" of a section; standard when it holds none.
TakstArt LaesTakstArt(const SettingsStore& store, const std::string& section, TakstArt standard);
// false when it could not be written, as SettingsStore::WriteInteger.
bool GemTakstArt(SettingsStore& store, const std::string& section, TakstArt art);

} // namespace km
