// A stored user record of any bytes: read, and what was read stores and reads back unchanged. The same bytes
// as a first-version record: read within its bounds.
#include <cstdint>

#include "FuzzSupport.h"
#include "common/Text.h"
#include "settings/Bruger.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes post(data, data + size);
    if (const auto gammel = LaesGammelBrugerPost(post)) {
        fuzz::Require(size == kGammelBrugerPostStoerrelse,
                      "a first-version record of the wrong size was read");
        // Measured in the code page it was stored in: one byte there may be three in UTF-8 (0x80 is €).
        fuzz::Require(Utf8ToCp1252(gammel->Kodeord).size() <= kMaksKodeord &&
                          gammel->Rettigheder.size() <= kMaksRettigheder,
                      "a first-version text beyond its field");
    }
    const auto bruger = LaesBrugerPost(post);
    if (!bruger) {
        return 0;
    }
    fuzz::Require(size == kBrugerPostStoerrelse, "a record of the wrong size was read");
    const Bytes stored = DanBrugerPost(*bruger);
    fuzz::Require(stored.size() == kBrugerPostStoerrelse, "a stored record of the wrong size");
    const auto again = LaesBrugerPost(stored);
    fuzz::Require(again && *again == *bruger, "a user stored and read again differs");
    return 0;
}
