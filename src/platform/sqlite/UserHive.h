#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "settings/Registry.h"

namespace km {
class Dialogs;
}

namespace km::platform {

// The current user's hive as the programs open it.
struct UserHive {
    std::unique_ptr<Registry> registry; // empty when it could not be opened; error says why
    std::string file;                   // the hive file
    std::string error;                  // Danish
    std::string notice;                 // Danish: an unreadable hive was moved aside (tell the user)
    bool busy = false;                  // another program holds it
    bool skrivebeskyttet = false;       // opened for reading only (the folder or file cannot be written)
    bool quit = false;                  // the user chose to quit rather than wait for it
};

// The hive file "kaldometer.hive" in the config folder (below KALDOMETER_HOME when set).
UserHive OpenUserHive();
// The same in a given folder, which is created (0700) when missing.
UserHive OpenHiveIn(const std::string& folder);

// The hive for the resident program, which must not run on empty settings while another program holds
// them: tries again for patience, then asks "Indstillingerne bruges af et andet program" with "Prøv igen"
// and "Afslut" until the hive opens or the user quits.
UserHive OpenHiveWaiting(const std::string& folder, Dialogs& dialogs,
                         std::chrono::milliseconds patience = std::chrono::seconds(5));

} // namespace km::platform
