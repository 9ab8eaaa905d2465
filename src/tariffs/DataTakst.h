#pragma once

// The data price of a data scheme (kind Data): megabytes inside the period's allowance at one price,
// beyond it at another; the time price beside it is the engine's kind I price.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tariffs/TakstOrdning.h"

namespace km {

// A megabyte, as the plans count them.
inline constexpr std::uint64_t kBytesPrMB = 1'000'000;

// The data prices of a scheme as integers: tenths of øre per MB, the allowance in bytes (0: none).
struct DataVariabler {
    std::int64_t MBTakst = 0;
    std::int64_t MBOverTakst = 0;
    std::uint64_t KvoteBytes = 0;
    friend bool operator==(const DataVariabler&, const DataVariabler&) = default;
};

// Nothing when a price or the allowance is malformed or negative.
std::optional<DataVariabler> LaesDataVariabler(const TTakstOrdning& ordning);

// The data price in øre of a call of bytes when brugtFoer bytes of the period's allowance were used
// before it: the bytes that still fit in the allowance at MBTakst, the rest at MBOverTakst; without an
// allowance every byte at MBTakst. Exact to the tenth of an øre and then cut to the whole øre, as the
// time price is; never beyond 64 bits.
std::int64_t DataPris(const DataVariabler& v, std::uint64_t brugtFoer, std::uint64_t bytes);

// The bytes of a number of megabytes typed with at most six decimals ("12,5" or "12.5"); nothing when
// malformed or negative.
std::optional<std::uint64_t> BytesAfMB(std::string_view tekst);

// Megabytes with a thousands separator and one decimal, cut not rounded so that a limit never shows
// as reached before it is: 1 234 567 890 bytes give "1.234,5 MB". Nothing (a call without a count)
// gives "–".
std::string MBTekst(std::optional<std::uint64_t> bytes);
// The same without the unit, for a room whose caption names it: "1.234,5", or "–".
std::string MBTal(std::optional<std::uint64_t> bytes);

} // namespace km
