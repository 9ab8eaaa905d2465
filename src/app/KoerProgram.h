#pragma once

// Starting one of a connection's programs: an executable is started with its parameters in its start
// folder, never through a shell; any other file is opened with the desktop's default application.

#include <array>
#include <string>
#include <vector>

#include "settings/ProgramSlot.h"

namespace km {

class Dialogs;
class SettingsStore;
class Shell;

// The six slots stored in a connection's section ("Beskriv1", "Sti1", "Start1", "Parameter1", "chk1" ...);
// missing values read as empty texts and false.
std::array<ProgramSlot, 6> LaesProgramSlots(const SettingsStore& store,
                                            const std::string& forbindelsesnoegle);

// The parameters split into words as a POSIX shell splits them: blanks separate, single quotes keep
// everything literal, double quotes keep blanks and let a backslash escape \ " $ ` and a line break,
// and a backslash outside quotes takes the next character literally. An unterminated quote runs to
// the end of the text. Nothing is expanded.
std::vector<std::string> DelParametre(const std::string& parametre);

// How a slot's path is to be started.
enum class Startmaade {
    Program,  // an executable file, or a bare name for the search path
    Dokument, // any other existing file or folder
    Mangler,  // nothing there
};
struct Startvalg {
    Startmaade maade = Startmaade::Mangler;
    std::string sti; // the path to start or open (relative paths resolved against the start folder)
};
Startvalg VaelgStartmaade(const ProgramSlot& slot);

// Starts the slot; on failure the message "Kaldometer kunne ikke køre programmet %s%s." (start folder,
// then path). Returns whether it started.
bool KoerProgram(const ProgramSlot& slot, Shell& shell, Dialogs& dialogs);

} // namespace km
