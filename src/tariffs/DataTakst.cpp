/*
 * Prices the data part of a call in integers and converts between megabyte text and byte counts.
 * LaesDataVariabler turns the typed prices into tenths of an øre and the allowance into bytes,
 * which DataPris combines with the bytes used before the call. Results too large for 64 bits stop
 * at a ceiling instead of wrapping. BytesAfMB and MBTal go opposite ways but are not inverses,
 * since the text written keeps one decimal only.
 */
#include "tariffs/DataTakst.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "common/Faelles.h"

namespace km {

namespace {

constexpr std::int64_t kMaksOere64 = std::numeric_limits<std::int64_t>::max();

// bytes at rate tenths per MB, as whole tenths and the remainder in tenth-bytes per MB.
struct Tiendele {
    std::int64_t hele = 0;
    std::int64_t rest = 0; // below kBytesPrMB * rate
};

Tiendele Gange(std::uint64_t bytes, std::int64_t rate) {
    // Both parts stay far inside 64 bits: bytes are at most 2^64 / 10^6 whole MB (< 2^45) times a
    // 32-bit rate, and the remainder below 10^6 times the rate.
    const auto mb = static_cast<std::int64_t>(bytes / kBytesPrMB);
    const auto rest = static_cast<std::int64_t>(bytes % kBytesPrMB);
    // Dividing first tests the product without computing it, and a zero rate must not reach the
    // division.
    if (rate != 0 && mb > kMaksOere64 / rate) {
        return {kMaksOere64, 0};
    }
    return {mb * rate, rest * rate};
}

} // namespace

std::optional<DataVariabler> LaesDataVariabler(const TTakstOrdning& o) {
    const std::optional<std::int32_t> takst = LaesTiendele(o.MBTakst);
    const std::optional<std::int32_t> over = LaesTiendele(o.MBOverTakst);
    std::int32_t kvote = 0;
    if (!takst || !over || !HeltalAfTekst(o.MBKvote, kvote) || *takst < 0 || *over < 0 || kvote < 0) {
        return std::nullopt;
    }
    return DataVariabler{*takst, *over, static_cast<std::uint64_t>(kvote) * kBytesPrMB};
}

std::int64_t DataPris(const DataVariabler& v, std::uint64_t brugtFoer, std::uint64_t bytes) {
    std::uint64_t inde = bytes;
    std::uint64_t ude = 0;
    if (v.KvoteBytes > 0) {
        // An allowance already used up gives 0 here, as the unsigned difference would wrap. With
        // 100 MB allowed and 90 MB used, a 25 MB call gets 10 MB at MBTakst and 15 MB at
        // MBOverTakst.
        const std::uint64_t tilbage = v.KvoteBytes > brugtFoer ? v.KvoteBytes - brugtFoer : 0;
        inde = std::min(bytes, tilbage);
        ude = bytes - inde;
    }
    const Tiendele a = Gange(inde, v.MBTakst);
    const Tiendele b = Gange(ude, v.MBOverTakst);
    // The remainders are added before dividing, so two fractions can make up a tenth: 0.5 MB at 5
    // and 0.5 MB at 15 give 2.5 + 7.5 = 10 tenths, where cutting each first would give 9.
    const std::int64_t brok = (a.rest + b.rest) / static_cast<std::int64_t>(kBytesPrMB);
    if (a.hele > kMaksOere64 - b.hele || a.hele + b.hele > kMaksOere64 - brok) {
        return kMaksOere64 / 10;
    }
    return (a.hele + b.hele + brok) / 10;
}

std::optional<std::uint64_t> BytesAfMB(std::string_view t) {
    while (!t.empty() && t.front() == ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && t.back() == ' ') {
        t.remove_suffix(1);
    }
    const std::size_t komma = t.find_first_of(",.");
    const std::string_view hele = t.substr(0, komma);
    const std::string_view dec = komma == std::string_view::npos ? std::string_view{} : t.substr(komma + 1);
    const auto cifre = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Twelve digits of whole megabytes stay below 10^18 bytes, well inside 64 bits. ",5" and "12,"
    // are both refused.
    if (hele.empty() || hele.size() > 12 || dec.size() > 6 || !cifre(hele) || !cifre(dec) ||
        (komma != std::string_view::npos && dec.empty())) {
        return std::nullopt;
    }
    std::uint64_t mb = 0;
    for (const char c : hele) {
        mb = mb * 10 + static_cast<std::uint64_t>(c - '0');
    }
    std::uint64_t brok = 0;
    std::uint64_t enhed = kBytesPrMB;
    for (const char c : dec) {
        // The first decimal is worth 100,000 bytes and each later one a tenth of that, so "12,5"
        // gives 12,500,000 exactly.
        enhed /= 10;
        brok += static_cast<std::uint64_t>(c - '0') * enhed;
    }
    return mb * kBytesPrMB + brok;
}

std::string MBTekst(std::optional<std::uint64_t> bytes) {
    return bytes ? MBTal(bytes) + " MB" : MBTal(bytes);
}

std::string MBTal(std::optional<std::uint64_t> bytes) {
    if (!bytes) {
        return "–";
    }
    const std::uint64_t tiendele = *bytes / (kBytesPrMB / 10);
    std::string hele = std::to_string(tiendele / 10);
    // Working from the right keeps the positions still to come valid: "1234567" gets a dot at 4,
    // then at 1. The index is signed because a short number starts at or below zero.
    for (auto i = static_cast<std::ptrdiff_t>(hele.size()) - 3; i > 0; i -= 3) {
        hele.insert(static_cast<std::size_t>(i), ".");
    }
    return hele + "," + std::to_string(tiendele % 10);
}

} // namespace km
