#pragma once

#include <string>

#include "common/DateTime.h"

namespace km {

// The name shown for the user while nobody has identified.
inline constexpr const char* kIkkeIdentificeret = "Ikke-identificeret";

// The values of the running program. One object per run, owned by the program's main routine and handed
// by reference to those who need it. Each value is written by the core object that decides it (named
// below); every other part, and every window, only reads it.
struct ProgramValues {
    // SaetStier at start; Opkaldsfil again by StatusOpkald when a call starts in a new month.
    std::string Programmappe; // the program's read-only files; ends with "/"
    std::string Opkaldsfil;   // this month's call data file
    std::string ProgLogFil;   // the run log: "Opkaldsmappe" + "kmss"
    std::string TakstFil;     // Programmappe + "takster.km2"

    // The current connection: TilslutModel (the list's selection, and again after a call) and MeldOpkald
    // (StatusEvent: the connection of a call as it is announced), always both together.
    std::string Forbindelsesnavn;   // phonebook entry of the current or last call; empty before the first
    std::string Forbindelsesnoegle; // "KM_" + the escaped entry name: the connection's settings section
    std::string TakstForbindelse;   // StatusOpkald: the connection whose scheme is loaded; empty at first

    // StatusEvent sets it when a call is announced; the meter clears it once the call is connected or over
    // (without a meter, FoelgTilstand does).
    bool OpkaldMeldt = false; // the current call has been announced
    // TilslutModel sets it when it dials after the access check and clears it when the dial fails;
    // StatusOpkald's connected step uses it up, and an end before that step drops it.
    bool EgetOpkald = false; // the current call was dialed by the program after an access check
    bool Afslutter = false;  // ShutdownSequence: closing goes ahead
    // main: the settings hive could not be opened: the settings live in memory for this run only and must
    // never be written out over the user's backups.
    bool MidlertidigeIndstillinger = false;
    // main: the run began on empty settings (a new hive, or one moved aside) and they did not come back
    // from the backup: the settings backup holds more of the user's settings than this run and is not
    // written over at the end.
    bool TommeIndstillinger = false;

    std::string AktuelBruger = kIkkeIdentificeret; // Adgang
};

// Creation of the status window: Programmappe, Opkaldsfil (this month's data file in opkaldsmappe),
// ProgLogFil and TakstFil. Both folders end with "/".
void SaetStier(ProgramValues& values, const std::string& programmappe, const std::string& opkaldsmappe,
               TDateTime idag);

} // namespace km
