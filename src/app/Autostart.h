#pragma once

#include <optional>
#include <string>

namespace km {

// The desktop's list of programs started at login ("&Kør ved opstart").
class Autostart {
public:
    virtual ~Autostart() = default;
    // Adds this program to the list; a Danish text when it cannot be written.
    virtual std::optional<std::string> Skriv() = 0;
    // Removes it; nothing happens when it is not there. A Danish text when it cannot be removed.
    virtual std::optional<std::string> Fjern() = 0;
};

} // namespace km
