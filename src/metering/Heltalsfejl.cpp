/*
 * Reads an integer from stored text and falls back to a given value, overwriting the text before
 * the failure is reported.
 */
#include "metering/Heltalsfejl.h"

#include "common/Faelles.h"

namespace km {

std::int32_t HeltalEllerRet(std::string& tekst, const char* felt, const char* erstatning, std::int32_t vaerdi,
                            HeltalsfejlRetter* retter) {
    std::int32_t v = 0;
    if (HeltalAfTekst(tekst, v)) {
        return v;
    }
    tekst = erstatning;
    if (retter != nullptr) {
        retter->Heltalsfejl(felt, erstatning);
    }
    return vaerdi;
}

} // namespace km
