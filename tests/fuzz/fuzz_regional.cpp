// Date and time texts of any bytes under several regional date orders, and any format text: read,
// and a date or time read shows and reads back as itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "common/Regional.h"

using namespace km;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const char* const kFormats[] = {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd", "d/m/yy", "d.m.yyyy"};
    Regional r = Regional::Danish();
    r.shortDateFormat = kFormats[data[0] % std::size(kFormats)];
    r.dateSeparator = (data[0] & 0x80) != 0 ? "." : "-";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (const auto date = StrToDate(text, r)) {
        const std::string shown = DateToStr(*date, r);
        const auto back = StrToDate(shown, r);
        const int year = DecodeDate(*date).year;
        // Two-digit years read into 1930..2029; a date outside shown so cannot come back.
        const bool twoDigits = r.shortDateFormat.find("yyyy") == std::string::npos;
        if (!twoDigits || (year >= 1930 && year <= 2029)) {
            fuzz::Require(back && *back == *date, "a date does not read back from its short form");
        }
    }
    if (const auto time = StrToTime(text)) {
        const auto back = StrToTime(TimeToStr(*time, r));
        fuzz::Require(back && *back == *time, "a time does not read back from its long form");
    }
    // A format text from the system's locale, whatever it holds.
    FormatDateTime(text, EncodeDateTime(2000, 2, 29, 23, 59, 58), r);
    return 0;
}
