#pragma once

#include <string>

#include "common/Dialogs.h"
#include "common/Udsender.h"
#include "metering/Heltalsfejl.h"
#include "settings/SettingsStore.h"

namespace km {

class TilslutPort;

// The status window's repair of a stored number that cannot be read as an integer: tells the user, writes
// the value into the section of the connection selected in the connections window, and has that window
// show it.
class StatusHeltalsfejl : public HeltalsfejlRetter {
public:
    StatusHeltalsfejl(SettingsStore& store, Dialogs& dialogs) : store_(store), dialogs_(dialogs) {}

    TilslutPort* Tilslut = nullptr;
    // The value to show in the edit field of felt (for the connections window).
    Udsender<const std::string&, const std::string&> VisIFelt;

    void Heltalsfejl(const std::string& felt, const std::string& vaerdi) override;

private:
    SettingsStore& store_;
    Dialogs& dialogs_;
};

} // namespace km
