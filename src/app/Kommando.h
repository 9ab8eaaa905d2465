#pragma once

// The commands of the windows' menus that open another window or run a program-wide task. Each is offered
// by whoever can run it (main, or the window it opens) and is usable while offered (app/Koersel); every
// menu item and tool button of one command, in whichever window, is enabled and runs alike.

#include <cstddef>

namespace km {

enum class Kommando {
    Prissammenligning,            // "&Prissammenligning..." of the status and connections windows
    PrissammenligningFraOversigt, // the call overview's: back to the comparison that sent the user there
    Maanedsoversigt,              // "M&ånedsoversigt"
    Opkaldsoversigt,              // "&Opkaldsoversigt"
    Forbindelser,                 // "&Forbindelser": the connections window
    Praesentation,                // "Præsentation"
    Brugere,                      // "&Brugere..."
    Indstillinger,                // "&Indstillinger..."
    NulstilForbrug,               // "N&ulstil forbrug": the settings dialog on its page "Generelt"
    Sikkerhedskopi,               // "&Sikkerhedskopi..."
    Takst,                        // "&Takst og programmer..."
    Import,                       // "Import &af .log-filer..."
    OpdaterDataformat,            // "Opdater dataformat..."
};

inline constexpr std::size_t kAntalKommandoer = static_cast<std::size_t>(Kommando::OpdaterDataformat) + 1;

} // namespace km
