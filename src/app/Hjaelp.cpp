#include "app/Hjaelp.h"

#include <filesystem>
#include <system_error>

namespace km {

std::string HjaelpFil(const std::string& programmappe, Sprog sprog) {
    switch (sprog) {
    case Sprog::Dansk:
        break;
    case Sprog::Engelsk:
        return programmappe + "help/en/index.html";
    }
    return programmappe + "help/index.html";
}

std::string HjaelpEmne(const std::string& programmappe, const std::string& emne, Sprog sprog) {
    return HjaelpFil(programmappe, sprog) + "#" + emne;
}

std::string PraesentationFil(const std::string& programmappe, Sprog sprog) {
    switch (sprog) {
    case Sprog::Dansk:
        break;
    case Sprog::Engelsk:
        return programmappe + "html/en/1.htm";
    }
    return programmappe + "html/1.htm";
}

bool HjaelpFindes(const std::string& programmappe, Sprog sprog) {
    std::error_code fejl;
    return std::filesystem::exists(HjaelpFil(programmappe, sprog), fejl);
}

} // namespace km
