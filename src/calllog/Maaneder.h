#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "common/DurableFiles.h"
#include "common/Regional.h"
#include "common/Udfald.h"

// The month overview: one row per month back from the current one, until the fourth empty month in a row,
// with the averages per month and a forecast of the current month. Reads the data files directly.
namespace km {

struct MaanedsRaekke {
    TDateTime Maaned = 0; // today for the current month, else the first day
    std::int32_t Antal = 0;
    std::int32_t Sekunder = 0;
    std::int32_t Oere = 0;
    // The list's texts: "Måned/år", "Antal", "Tid", "Forbrug (kr.)", "Pris/minut" (empty without seconds).
    std::array<std::string, 5> Tekst;
    // The month's megabytes (MaanedsDataKolonne()): nothing when none of its calls has a count.
    std::optional<std::uint64_t> Bytes;
    std::string DataTekst;
};

struct MaanedsOversigt {
    std::vector<MaanedsRaekke> Raekker;
    // Status bar sections 1-4; nothing where this filling sets nothing (the section keeps its text).
    std::array<std::optional<std::string>, 4> Snit;
    // Total øre div the number of rows (the chart's average line); 0 without rows.
    std::int32_t SnitOere = 0;
    // "Forventet: Kr. %1", empty on the first day before any call of the month.
    std::string Forventet;
    // Why a month's file was not read (beyond kDatafilMaksPoster records: counted as empty); the other
    // months are there. Empty when every file was read.
    std::string Advarsel;
    // The current month's megabytes so far spread over the whole month, as the øre are; nothing when none
    // of its calls has a count.
    std::optional<std::uint64_t> ForventetBytes;
};

// The window's title, the caption of its first status section, its list's five columns and the data column.
std::string MaanedsTitel();
std::string SnitMaaned();
std::array<std::string, 5> MaanedsKolonner();
std::string MaanedsDataKolonne();

// The rows and averages from the data files in mappe, today's month first; a missing file is an empty
// month. A read failure gives its message and no rows.
Resultat<MaanedsOversigt> FyldMaaneder(DurableFiles& files, std::string_view mappe, TDateTime idag,
                                       const Regional& r = Regional::Current());

// The øre of the month so far spread over the whole month: oere × days in the month div today's day.
std::int32_t Forventet(std::int32_t oere, TDateTime idag);
// The same for bytes.
std::uint64_t ForventetData(std::uint64_t bytes, TDateTime idag);

} // namespace km
