#pragma once

// The data allowance of a data scheme's period as the user sees it: used and remaining, the share
// that warns, and the daily allowance (what is left at the start of today over the days left).

#include <cstdint>
#include <string>

#include "common/DateTime.h"

namespace km {

// The period of the running call, from its stored calls and its scheme.
struct DataPeriode {
    std::uint64_t kvoteBytes = 0; // 0: no allowance
    std::uint64_t brugtFoer = 0;  // used in the period before this call
    std::uint64_t idagFoer = 0;   // ... of which today
    TDateTime slut = 0;           // last day of the period
};

struct DataStatus {
    std::uint64_t brugt = 0; // the period's use including the call
    std::uint64_t rest = 0;  // left of the allowance, 0 once it is used
    std::uint64_t dagsKvote = 0;
    std::uint64_t idag = 0;      // today's use including the call
    bool advar = false;          // the warning share is reached
    bool dagOverskredet = false; // today's use is beyond the daily allowance
    bool opbrugt = false;        // the allowance is used
};

// procentAdvarsel: the warning share in percent (0: no warning). Without an allowance nothing warns.
DataStatus BeregnDataStatus(const DataPeriode& p, std::uint64_t opkaldBytes, TDateTime idag,
                            std::int32_t procentAdvarsel);

std::string DataAdvarselTekst(const DataStatus& s, std::uint64_t kvoteBytes);
std::string DagsKvoteTekst(const DataStatus& s);
std::string DataAfbrudtTekst(std::uint64_t kvoteBytes);

} // namespace km
