#pragma once

#include <string>

namespace km {

// One of the six program slots of a connection, as its settings section stores it.
struct ProgramSlot {
    std::string Beskriv;   // description: menu caption
    std::string Sti;       // path of the program or document
    std::string Start;     // start folder
    std::string Parameter; // command-line parameters
    bool chk = false;      // run when the connection is established
};

} // namespace km
