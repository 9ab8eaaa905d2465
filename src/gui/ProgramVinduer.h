#pragma once

// What joins the program's windows once they all exist: the menu commands whose work spans them (the import
// of the first version's log files, the repair of the data files, the month overview, the comparison's way
// back from the call overview), the overview's list of users and the start-up checks. main makes the windows
// in their start-up order, then this; it goes before them.

#include <memory>
#include <string>

#include "common/Udsender.h"

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class Koersel;
class SettingsStore;
class Shell;
class StartDefaults;

namespace gui {

class TakstVinduer;
class TfrmIndstillinger;
class TfrmMaaneder;
class TfrmOversigt;
class TfrmTilslut;

struct ProgramVinduerKontekst {
    Koersel& koersel;
    SettingsStore& store;
    const StartDefaults& defaults;
    Dialogs& dialogs;
    Shell& shell;
    const Clock& clock;
    DurableFiles& files;
    std::string programmappe; // ends with "/"
    TfrmIndstillinger& indstillinger;
    TfrmTilslut& tilslut;
    TakstVinduer& takst;
    TfrmOversigt& oversigt;
};

class ProgramVinduer {
public:
    explicit ProgramVinduer(const ProgramVinduerKontekst& k);
    ~ProgramVinduer();
    ProgramVinduer(const ProgramVinduer&) = delete;
    ProgramVinduer& operator=(const ProgramVinduer&) = delete;

    // The start-up checks after the windows: identification, the run-log review, a version's first run, the
    // accounting period.
    void KoerOpstartsKontroller();

private:
    void ImporterLogfiler();
    void VisMaaneder();
    void OpdaterDataformat();
    void PrissammenligningFraOversigt();

    ProgramVinduerKontekst k_;
    // Made at its first use and kept.
    std::unique_ptr<TfrmMaaneder> maaneder_;
    Abonnement udvalg_, importKommando_, maanedKommando_, opdaterKommando_, tilbageKommando_;
};

} // namespace gui
} // namespace km
