#pragma once

#include <memory>
#include <string>

#include "settings/Registry.h"

namespace km::platform {

// The current user's hive as the programs open it.
struct UserHive {
    std::unique_ptr<Registry> registry; // empty when it could not be opened; error says why
    std::string file;                   // the hive file
    std::string error;                  // Danish
    std::string notice;                 // Danish: an unreadable hive was moved aside (tell the user)
};

// The hive file "kaldometer.hive" in the config folder (below KALDOMETER_HOME when set).
UserHive OpenUserHive();
// The same in a given folder, which is created when missing.
UserHive OpenHiveIn(const std::string& folder);

} // namespace km::platform
