/*
 * Turns a stored number or a command-line name into a language.
 */
#include "settings/Sprogvalg.h"

#include "settings/StartDefaults.h"

namespace km {

Sprog SprogAfValg(std::int32_t gemt, Sprog fraMiljoe) {
    // The enum's fixed underlying type makes the cast valid for every number; 3 matches no case
    // and reaches the return below.
    switch (static_cast<Sprogvalg>(gemt)) {
    case Sprogvalg::Dansk:
        return Sprog::Dansk;
    case Sprogvalg::Engelsk:
        return Sprog::Engelsk;
    case Sprogvalg::System:
        break;
    }
    return fraMiljoe;
}

Sprog SprogAfIndstillinger(const SettingsStore& store, Sprog fraMiljoe) {
    return SprogAfValg(StartInteger(store, "Sprog"), fraMiljoe);
}

std::optional<Sprog> SprogAfNavn(std::string_view navn) {
    if (navn == "da") {
        return Sprog::Dansk;
    }
    if (navn == "en") {
        return Sprog::Engelsk;
    }
    return std::nullopt;
}

} // namespace km
