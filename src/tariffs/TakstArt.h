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

// What a kind decides. Every rule that differs between kinds asks this, never the kind itself, so a new
// kind is one case in Egenskaber plus what -Wswitch-enum points to (the wizard's description and lists).
struct TakstArtEgenskaber {
    int perioder = 2;               // rate periods of the time price: 2, or 3 and 4 with their own pricing
    bool afgiftOgNedsat = false;    // the call charge and reduced-rate terms of two-period pricing apply
    bool maengderabat = false;      // a discount on long calls
    bool rabatEfterKlokken = false; // ... that on weekdays begins at a time of day ("RabatEfter")
    bool timekvote = false;         // an hour quota per period instead of an amount
    bool dataPris = false;          // a price per MB with an allowance per period, beside the time price
    bool gratis = false;            // free: nothing priced, backed up or recorded
};

constexpr TakstArtEgenskaber Egenskaber(TakstArt art) {
    switch (art) {
    case TakstArt::I:
        return {.afgiftOgNedsat = true};
    case TakstArt::II:
        return {.afgiftOgNedsat = true, .maengderabat = true, .rabatEfterKlokken = true};
    case TakstArt::III:
        return {.perioder = 3, .maengderabat = true};
    case TakstArt::IV:
        return {.perioder = 4, .maengderabat = true};
    case TakstArt::InternetStik:
        return {.timekvote = true};
    case TakstArt::Gratis:
        return {.gratis = true};
    case TakstArt::Data:
        // its time price is that of kind I
        return {.afgiftOgNedsat = true, .dataPris = true};
    }
    return Egenskaber(TakstArt::I); // a stored number that is no kind
}

// The "Taksttype" of a section; standard when it holds none.
TakstArt LaesTakstArt(const SettingsStore& store, const std::string& section, TakstArt standard);
// false when it could not be written, as SettingsStore::WriteInteger.
bool GemTakstArt(SettingsStore& store, const std::string& section, TakstArt art);

} // namespace km
