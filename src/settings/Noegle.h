#pragma once

#include <cstdint>

namespace km {

// A date value read as today when it is missing or unreadable.
struct IDag {
    constexpr bool operator==(const IDag&) const = default;
};

// A stored value: its name and the default a read gives when it is missing, typed as it is read and
// written. The section is the caller's where its name varies (one per connection, per scheme); a value
// whose name carries a number or a code ("Beskriv1", "BilligTid 0199") is read with that ending.
template <class T> struct Noegle {
    const char* navn;
    T standard;
};

using HeltalsNoegle = Noegle<std::int32_t>;
using FlagNoegle = Noegle<bool>; // stored "1"/"0"; any non-zero integer reads as true
using TekstNoegle = Noegle<const char*>;
using DatoNoegle = Noegle<IDag>; // 8-byte binary date
// A time of day as a day fraction, stored as the text "hh:nn:ss"; its owner reads and writes it (a
// scheme's times, with fixed separators).
using KlokkeNoegle = Noegle<double>;

// A value of a section whose name never varies.
template <class T> struct FastNoegle {
    const char* sektion;
    Noegle<T> noegle;

    constexpr const char* Navn() const { return noegle.navn; }
    constexpr const T& Standard() const { return noegle.standard; }
};

} // namespace km
