#pragma once

#include "common/Udfald.h"

namespace km {

// The desktop's list of programs started at login ("&Kør ved opstart").
class Autostart {
public:
    virtual ~Autostart() = default;
    // Adds this program to the list; fails with a Danish text when it cannot be written.
    virtual Udfald Skriv() = 0;
    // Removes it; nothing happens when it is not there. Fails with a Danish text when it cannot be removed.
    virtual Udfald Fjern() = 0;
};

} // namespace km
