#pragma once

#include <string>

namespace km::platform {

// Per-user folders; below KALDOMETER_HOME when it is set. Each ends with "/".
std::string ConfigFolder();
std::string DataFolder();
// The desktop's autostart folder ($XDG_CONFIG_HOME/autostart); below KALDOMETER_HOME when it is set.
std::string AutostartFolder();
// The folder of the program's read-only files (data/ of the build tree, or the installed data folder).
std::string ProgramFolder();

} // namespace km::platform
