/*
 * Works out how far a period's data allowance is used, from the stored use plus the running call,
 * and words the messages about it. BeregnDataStatus keeps nothing between calls: the same
 * arguments give the same status, which the text functions then turn into sentences.
 */
#include "metering/DataKvote.h"

#include <algorithm>
#include <cmath>

#include "common/Maettet.h"
#include "common/Tekst.h"
#include "tariffs/DataTakst.h"

namespace km {

DataStatus BeregnDataStatus(const DataPeriode& p, std::uint64_t opkaldBytes, TDateTime idag,
                            std::int32_t procentAdvarsel) {
    DataStatus s;
    s.brugt = MaettetSum(p.brugtFoer, opkaldBytes);
    s.idag = MaettetSum(p.idagFoer, opkaldBytes);
    // Without an allowance just brugt and idag are filled in; the other fields keep their zero and
    // false.
    if (p.kvoteBytes == 0) {
        return s;
    }
    s.rest = s.brugt < p.kvoteBytes ? p.kvoteBytes - s.brugt : 0;
    s.opbrugt = s.brugt >= p.kvoteBytes;
    if (procentAdvarsel > 0) {
        // brugt / kvote >= pct / 100, without a division that rounds.
        const long double andel = static_cast<long double>(s.brugt) * 100.0L;
        // With 1000 bytes and 80 percent, 800 warns (80000 >= 80000) and 799 does not.
        s.advar = andel >= static_cast<long double>(p.kvoteBytes) * procentAdvarsel;
    }
    // min keeps the unsigned subtraction from wrapping if idagFoer exceeds brugtFoer. With an
    // allowance of 1000, 400 used and 100 of that today, 300 was used before today and 700 was
    // left.
    const std::uint64_t foerIdag = p.brugtFoer - std::min(p.brugtFoer, p.idagFoer);
    const std::uint64_t tilbageVedDagensStart = foerIdag < p.kvoteBytes ? p.kvoteBytes - foerIdag : 0;
    const double dage = std::floor(p.slut) - std::floor(idag) + 1;
    // The last day counts as a day left, and the floor of one avoids dividing by zero once the
    // period is past. 700 left over 7 days gives 100 a day.
    const auto dageTilbage = static_cast<std::uint64_t>(std::max(1.0, dage));
    s.dagsKvote = tilbageVedDagensStart / dageTilbage;
    s.dagOverskredet = s.idag > s.dagsKvote;
    return s;
}

std::string DataAdvarselTekst(const DataStatus& s, std::uint64_t kvoteBytes) {
    return Udfyld(Tr("DataKvote", "Periodens dataforbrug er nu %1 af datakvoten på %2."),
                  {MBTekst(s.brugt), MBTekst(kvoteBytes)});
}

std::string DagsKvoteTekst(const DataStatus& s) {
    return Udfyld(Tr("DataKvote", "Dagens dataforbrug på %1 er over dagens andel af datakvoten på %2."),
                  {MBTekst(s.idag), MBTekst(s.dagsKvote)});
}

std::string DataAfbrudtTekst(std::uint64_t kvoteBytes) {
    return Udfyld(Tr("DataKvote", "Forbindelsen er afbrudt, fordi periodens datakvote på %1 er brugt."),
                  {MBTekst(kvoteBytes)});
}

} // namespace km
