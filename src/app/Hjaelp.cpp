#include "app/Hjaelp.h"

#include <filesystem>
#include <system_error>

namespace km {

namespace {

// A page of the program folder in the language's own: Danish in the folder itself, English in its en/.
std::string Sprogside(const std::string& programmappe, const std::string& mappe, const std::string& fil,
                      Sprog sprog) {
    switch (sprog) {
    case Sprog::Dansk:
        break;
    case Sprog::Engelsk:
        return programmappe + mappe + "en/" + fil;
    }
    return programmappe + mappe + fil;
}

} // namespace

std::string HjaelpFil(const std::string& programmappe, Sprog sprog) {
    return Sprogside(programmappe, "help/", "index.html", sprog);
}

std::string HjaelpEmne(const std::string& programmappe, const std::string& emne, Sprog sprog) {
    return HjaelpFil(programmappe, sprog) + "#" + emne;
}

std::string PraesentationFil(const std::string& programmappe, Sprog sprog) {
    return Sprogside(programmappe, "html/", "1.htm", sprog);
}

bool HjaelpFindes(const std::string& programmappe, Sprog sprog) {
    std::error_code fejl;
    return std::filesystem::exists(HjaelpFil(programmappe, sprog), fejl);
}

} // namespace km
