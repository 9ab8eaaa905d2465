#pragma once

#include "common/Tekst.h"

namespace km::test {

// Runs the rest of a scope in English and puts the language back, so a failing check cannot leave the
// other tests of the program in English.
struct PaaEngelsk {
    Sprog foer = ValgtSprog();
    PaaEngelsk() { VaelgSprog(Sprog::Engelsk); }
    ~PaaEngelsk() { VaelgSprog(foer); }
    PaaEngelsk(const PaaEngelsk&) = delete;
    PaaEngelsk& operator=(const PaaEngelsk&) = delete;
};

} // namespace km::test
