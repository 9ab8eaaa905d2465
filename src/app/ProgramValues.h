#pragma once

#include <string>

#include "common/DateTime.h"

namespace km {

// The name shown for the user while nobody has identified.
inline constexpr const char* kIkkeIdentificeret = "Ikke-identificeret";

// The values of the running program that the status window sets and every window reads. One object per
// run, owned by the program's main routine and handed by reference to those who need it.
struct ProgramValues {
    std::string Programmappe; // the program's read-only files; ends with "/"
    std::string Opkaldsfil;   // this month's call data file
    std::string ProgLogFil;   // the run log: "Opkaldsmappe" + "kmss"
    std::string TakstFil;     // Programmappe + "takster.km2"

    std::string Forbindelsesnavn;   // phonebook entry of the current or last call; empty before the first
    std::string Forbindelsesnoegle; // "KM_" + the escaped entry name: the connection's settings section
    std::string TakstForbindelse;   // the connection whose tariff scheme is loaded; empty at first

    bool OpkaldMeldt = false; // the current call has been announced
    bool EgetOpkald = false;  // the current call was dialed by the program after an access check
    bool Afslutter = false;   // closing goes ahead
    // The settings hive could not be opened: the settings live in memory for this run only and must never
    // be written out over the user's backups.
    bool MidlertidigeIndstillinger = false;

    std::string AktuelBruger = kIkkeIdentificeret;
};

// Creation of the status window: Programmappe, Opkaldsfil (this month's data file in opkaldsmappe),
// ProgLogFil and TakstFil. Both folders end with "/".
void SaetStier(ProgramValues& values, const std::string& programmappe, const std::string& opkaldsmappe,
               TDateTime idag);

} // namespace km
