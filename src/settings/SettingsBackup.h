#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "common/Udfald.h"
#include "settings/SettingsStore.h"

// A copy between the settings and an initialization file fails with a Danish text (Udfald).
namespace km {

class StartDefaults;

// The name of the previous copy: the extension replaced by ".bak", or ".bak" appended when there is none.
std::string BackupFileName(const std::string& file);

// Puts bytes in place of file, atomically; a copy of the file present before becomes the ".bak" file first,
// so that file is at every moment the old or the new content and never missing. Anything at file that is
// not a regular file (a FIFO, a device, a folder) is refused and left alone.
Udfald ErstatMedBackup(DurableFiles& files, const std::string& bytes, const std::string& file);

// Copies every string value of every key directly below the settings root into the file, one section per
// key, leaving out the binary dates ("StartDato", "SlutDato", "Dato"), the root's own values and every
// deeper key. The file present before becomes the ".bak" file, unless it holds exactly the new backup. The
// new file is written completely before it replaces the old one. A value that cannot be read as text ends the
// copy with an error; the sections copied before it are written.
Udfald EksporterIndstillinger(SettingsStore& store, DurableFiles& files, const std::string& file);

// Asked before an import sets programs that start at every connection (a slot of a connection section with
// "chk" on and a program other than the stored one), with one line per program ("KM_Net: /usr/bin/x -y").
// True: they are imported; false: those slots keep what they hold.
using GodkendProgrammer = std::function<bool(const std::vector<std::string>& programmer)>;

// Asks the user with the file's name and the programs: "Skal programmerne bruges?", No by default.
GodkendProgrammer SpoergOmProgrammer(Dialogs& dialogs, const std::string& file);

// Writes every value of the file, in file order, as a string value below the settings root; a section with
// backslashes reaches deeper keys. Nothing is deleted. A missing file does nothing; one that is not a regular
// file or is beyond kIniMaksBytes is refused. Programs the file would start at every connection are
// imported only when godkend approves them (nobody to ask: they are left out). All writes form one batch;
// a value that cannot be written ends the copy with an error, and what was written stays.
Udfald ImporterIndstillinger(SettingsStore& store, DurableFiles& files, const std::string& file,
                             const GodkendProgrammer& godkend = {});

// At program end: the export into "BURegFil" when "BUReg" is on.
Udfald SikkerhedskopierVedAfslutning(SettingsStore& store, DurableFiles& files,
                                     const StartDefaults& defaults);
// At start-up: the import from "BURegFil" when "GendanReg" is on, then this version as "Version" in "Start".
Udfald GendanVedStart(SettingsStore& store, DurableFiles& files, const StartDefaults& defaults,
                      const GodkendProgrammer& godkend = {});

} // namespace km
