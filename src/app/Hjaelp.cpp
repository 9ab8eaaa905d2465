#include "app/Hjaelp.h"

#include <filesystem>
#include <system_error>

namespace km {

std::string HjaelpFil(const std::string& programmappe) {
    return programmappe + "help/index.html";
}

std::string HjaelpEmne(const std::string& programmappe, const std::string& emne) {
    return HjaelpFil(programmappe) + "#" + emne;
}

bool HjaelpFindes(const std::string& programmappe) {
    std::error_code fejl;
    return std::filesystem::exists(HjaelpFil(programmappe), fejl);
}

} // namespace km
