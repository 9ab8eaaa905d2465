#pragma once

// The checks and questions of start-up that run once every window exists: identification, the run-log
// review, the first run of this version and an accounting period whose start and end are the same day.

#include <functional>
#include <string>

#include "app/IndstillingerModel.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "common/Shell.h"

namespace km {

class SettingsStore;

struct OpstartsPorte {
    SettingsStore& store;
    Dialogs& dialogs;
    Shell& shell;
    std::string programmappe; // ends with "/"
};

// What the checks reach in the windows. An empty hook leaves its step out.
struct OpstartsKroge {
    std::function<bool(int ret)> harAdgang;
    // The run-log review: fills the settings dialog's list; true when the improper-termination question is
    // due.
    std::function<bool()> progLogVis;
    // The settings dialog for an opener, after its access check.
    std::function<void(IndstilAabner)> aabnIndstillinger;
    // The import of first-version log files (run when the version before began with "1").
    std::function<void()> importerLogfiler;
    // The tariff wizard for the connection selected in the connections window, when one is.
    std::function<void()> takstWizard;
    // The accounting period as the settings dialog holds it.
    std::function<TDateTime()> startDato;
    std::function<TDateTime()> slutDato;
    // The system closed the program during a question: the later checks do not run.
    std::function<bool()> lukket;
};

// Checks 2 to 5 in order.
void KoerOpstartsKontroller(const OpstartsPorte& p, const OpstartsKroge& k);

void IdentificerVedStart(const OpstartsKroge& k);
void GennemgaaProgLog(const OpstartsPorte& p, const OpstartsKroge& k);
void FoersteKoersel(const OpstartsPorte& p, const OpstartsKroge& k);
void KontrollerPeriode(const OpstartsPorte& p, const OpstartsKroge& k);

// A fresh installation stores today as the accounting period's start and end, so the period advances from
// there instead of reading today on every day. Values already stored are left alone.
void GemPeriodeVedFoersteStart(SettingsStore& store, const Clock& clock);

// A start on empty settings (a new hive, or one moved aside; hvorfor is the notice that says so, empty
// for a new hive). When the settings backup file (BURegFil) exists, the user is asked whether to restore
// it ("Gendan fra sikkerhedskopien?", with hvorfor before it), and on Yes it is restored; otherwise hvorfor
// alone is shown. True when the settings came back from the backup.
bool TilbydGendannelse(SettingsStore& store, DurableFiles& files, const StartDefaults& defaults,
                       Dialogs& dialogs, const std::string& hvorfor);

} // namespace km
