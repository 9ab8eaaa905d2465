#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Autostart.h"

namespace km::test {

// Records whether the program is in the login list; can be told to fail.
class FakeAutostart : public Autostart {
public:
    std::optional<std::string> Skriv() override {
        kald.push_back("Skriv");
        if (fejl) {
            return fejl;
        }
        aktiv = true;
        return std::nullopt;
    }
    std::optional<std::string> Fjern() override {
        kald.push_back("Fjern");
        if (fejl) {
            return fejl;
        }
        aktiv = false;
        return std::nullopt;
    }
    bool aktiv = false;
    std::optional<std::string> fejl;
    std::vector<std::string> kald;
};

} // namespace km::test
