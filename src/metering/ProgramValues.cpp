/*
 * Fills the run's four paths from two folders and the date: with opkaldsmappe "/d/", ProgLogFil
 * becomes "/d/kmss".
 */
#include "metering/ProgramValues.h"

#include "calllog/Datafiler.h"

namespace km {

void SaetStier(ProgramValues& values, const std::string& programmappe, const std::string& opkaldsmappe,
               TDateTime idag) {
    values.Programmappe = programmappe;
    values.Opkaldsfil = DatafilNavn(opkaldsmappe, idag);
    values.ProgLogFil = opkaldsmappe + "kmss";
    values.TakstFil = programmappe + "takster.km2";
}

} // namespace km
