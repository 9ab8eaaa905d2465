#pragma once

#include <string>

namespace km::platform {

// Per-user folders; below KALDOMETER_HOME when it is set. Each ends with "/".
std::string ConfigFolder();
std::string DataFolder();
// What can be made again when it is lost ($XDG_CACHE_HOME/kaldometer).
std::string CacheFolder();
// The desktop's autostart folder ($XDG_CONFIG_HOME/autostart); below KALDOMETER_HOME when it is set.
std::string AutostartFolder();
// The folder of the program's read-only files: share/kaldometer beside the bin/ folder of the running
// program when it is installed, data/ of the build tree otherwise.
std::string ProgramFolder();

} // namespace km::platform
