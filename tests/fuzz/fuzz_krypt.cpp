// The scrambled digits of an older installation's password, any text: unscrambled, and the text
// scrambled again unscrambles to itself.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "common/Text.h"
#include "settings/Krypt.h"
#include "support/Fakes.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string digits(reinterpret_cast<const char*>(data), size);
    const std::string text = DekrypterKode(digits);
    fuzz::Require(Utf8ToCp1252(text).size() <= 255, "an unscrambled text longer than 255 characters");
    if (!text.empty()) {
        const test::FakeClock clock;
        fuzz::Require(DekrypterKode(KrypterKode(text, clock)) == text, "scrambling does not reverse");
    }
    return 0;
}
