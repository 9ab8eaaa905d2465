#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/Tekst.h"

namespace km {

class SettingsStore;

// The user's choice of language, stored as "Sprog" in "Start": the locale's, or one language whatever the
// locale. Read at start; a change takes effect at the next start.
enum class Sprogvalg : std::int32_t { System = 0, Dansk = 1, Engelsk = 2 };

// The run's language: the stored choice, the locale's when it is System or a value this program does not
// know (a newer program's language), and the locale's when the settings cannot be read.
Sprog SprogAfValg(std::int32_t gemt, Sprog fraMiljoe);
Sprog SprogAfIndstillinger(const SettingsStore& store, Sprog fraMiljoe);

// The language a command line names: "da" or "en"; nothing for any other.
std::optional<Sprog> SprogAfNavn(std::string_view navn);

} // namespace km
