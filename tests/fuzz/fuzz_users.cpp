// A stored user record of any bytes: read, and what was read stores and reads back unchanged.
#include <cstdint>

#include "FuzzSupport.h"
#include "settings/Bruger.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes post(data, data + size);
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
