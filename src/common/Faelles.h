#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/DateTime.h"
#include "common/Regional.h"

// The text formats that the whole program shows and stores. The texts of a call record are made
// here, and read back by other windows, so these formats are part of the data format.
namespace km {

class Shell;

// A malformed number text; the caller reports it.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hours, minutes and seconds, each of at least two digits, joined by the time separator. A negative
// value gives each part its own minus sign (-3661 gives -01:-01:-01).
std::string VarighedTekst(std::int64_t seconds, const Regional& r = Regional::Current());
// Kroner, a comma and two digits of øre: 1250 gives 12,50.
std::string BeloebTekst(std::int64_t oere);
// Totals of many calls can pass 32 bits; their texts are made of the nearest value that fits.
std::int32_t Hold32(std::int64_t v);
// The decimal digits of the text read as one integer; a minus directly before the first digit negates.
std::int32_t TalAfTekst(std::string_view text);
// A whole integer as a strict conversion reads it: leading blanks, an optional sign, digits only,
// within 32 bits. False for anything else.
bool HeltalAfTekst(std::string_view text, std::int32_t& out);
// A number with one decimal as tenths ("12,5" gives 125); nothing when malformed.
std::optional<std::int32_t> LaesTiendele(std::string_view text);
// Whole seconds of the time of day of t; milliseconds are dropped.
std::int32_t SekunderAfTid(TDateTime t);
// "mmyyyy".
std::string MaanedKode(TDateTime date);
int DageIMaaned(TDateTime date);
// The last day of a period of n months that begins on start.
TDateTime PeriodeSlut(int months, TDateTime start);
// The escaped connection name used in settings key names (without the "KM_" prefix).
std::string NavnTilNoegle(std::string_view name);
// The reverse of NavnTilNoegle.
std::string NoegleTilNavn(std::string_view key);
// "KM_" followed by the escaped name: the settings section of a connection.
std::string ForbindelsesNoegle(std::string_view name);
// Asks the shell to open a document, folder or web address; the outcome is ignored.
void AabnDokument(Shell& shell, const std::string& target);

} // namespace km
