// Amount, integer and tenths texts of any bytes, as the settings and call records hold them.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Faelles.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Any 32-bit value the loose reader gives is shown as an amount and a duration.
    const std::int32_t loose = TalAfTekst(text);
    fuzz::Require(!BeloebTekst(loose).empty(), "an empty amount text");
    fuzz::Require(!VarighedTekst(loose, Regional::Danish()).empty(), "an empty duration text");
    std::int32_t whole = 0;
    if (HeltalAfTekst(text, whole)) {
        std::int32_t again = 0;
        fuzz::Require(HeltalAfTekst(std::to_string(whole), again) && again == whole,
                      "an integer does not read back from its own digits");
    }
    // A malformed number is nothing, never a fault.
    (void)LaesTiendele(text);
    return 0;
}
