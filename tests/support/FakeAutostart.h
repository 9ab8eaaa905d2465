#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Autostart.h"

namespace km::test {

// Records whether the program is in the login list; can be told to fail.
class FakeAutostart : public Autostart {
public:
    Udfald Skriv() override {
        kald.push_back("Skriv");
        if (fejl) {
            return Udfald::Fejlet(*fejl);
        }
        aktiv = true;
        return {};
    }
    Udfald Fjern() override {
        kald.push_back("Fjern");
        if (fejl) {
            return Udfald::Fejlet(*fejl);
        }
        aktiv = false;
        return {};
    }
    bool aktiv = false;
    std::optional<std::string> fejl;
    std::vector<std::string> kald;
};

} // namespace km::test
