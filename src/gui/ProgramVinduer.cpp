/*
 * Ties windows that do not know each other together through callbacks. The constructor gives the
 * overview its user list, links it to the tariff windows and registers four commands with the
 * running program; each command then calls a private method that passes the windows' current
 * settings and services on. The start-up checks work the same way, through a set of hooks. The
 * context holds references, so the windows and services must outlive this object.
 */
#include "gui/ProgramVinduer.h"

#include <QApplication>

#include "app/Hjaelp.h"
#include "app/Koersel.h"
#include "app/KonverteringModel.h"
#include "app/OpstartsKontrol.h"
#include "gui/TakstVinduer.h"
#include "gui/TfrmIndstillinger.h"
#include "gui/TfrmKonvertering.h"
#include "gui/TfrmMaaneder.h"
#include "gui/TfrmOversigt.h"
#include "gui/TfrmPrissammenligning.h"
#include "gui/TfrmTilslut.h"

namespace km::gui {

ProgramVinduer::ProgramVinduer(const ProgramVinduerKontekst& k) : k_(k) {
    // The names are fetched anew at each call, so a changed user list shows. The settings window
    // is captured, not this, so the hook does not depend on this object's lifetime.
    k_.oversigt.Brugere = [&indstillinger = k_.indstillinger] {
        std::vector<std::string> navne;
        for (const TBruger& b : indstillinger.Model().Brugere()) {
            navne.push_back(b.Navn);
        }
        return navne;
    };
    // The comparison's overview mode reads the overview's selection.
    udvalg_ = k_.takst.TilknytOpkaldsUdvalg(k_.oversigt);
    Koersel& koersel = k_.koersel;
    // These handlers capture this, so their subscriptions are kept as members and go when it does.
    importKommando_ = koersel.SaetKommando(Kommando::Import, [this] { ImporterLogfiler(); });
    maanedKommando_ = koersel.SaetKommando(Kommando::Maanedsoversigt, [this] { VisMaaneder(); });
    opdaterKommando_ = koersel.SaetKommando(Kommando::OpdaterDataformat, [this] { OpdaterDataformat(); });
    tilbageKommando_ = koersel.SaetKommando(Kommando::PrissammenligningFraOversigt,
                                            [this] { PrissammenligningFraOversigt(); });
}

// Defined here, where TfrmMaaneder is a complete type: the unique_ptr cannot delete it from the
// header's forward declaration.
ProgramVinduer::~ProgramVinduer() = default;

// Old data: the first version's log files, and the price texts of old data files.
void ProgramVinduer::ImporterLogfiler() {
    const IndstillingerModel& m = k_.indstillinger.Model();
    ImporterLogfilerDialog(
        k_.files, k_.dialogs, m.Tal("BULog") != 0, m.Tekst("Opkaldsmappe"),
        [this] { k_.tilslut.Model().HjaelpOm(kHjaelpImport); },
        [this] { k_.koersel.Maaling().GenlaesForbrug(); }, &k_.tilslut);
}

void ProgramVinduer::VisMaaneder() {
    if (!maaneder_) {
        maaneder_ = std::make_unique<TfrmMaaneder>(
            MaanederKontekst{k_.store, k_.defaults, k_.dialogs, k_.clock, k_.files});
    }
    maaneder_->VisMaanedsoversigt();
}

// The repair, from the call overview and the connections window; the overview shows the result.
void ProgramVinduer::OpdaterDataformat() {
    // The km:: is needed: the member of the same name would otherwise hide the free function.
    km::OpdaterDataformat(
        k_.dialogs, k_.indstillinger.Model().Tekst("Opkaldsmappe"), k_.files,
        [](bool til) {
            // Qt stacks override cursors, so each true must be followed by one false, or the wait
            // cursor stays.
            if (til) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
                QApplication::restoreOverrideCursor();
            }
        },
        [this] { k_.oversigt.IndlaesUdvalgte(); });
}

// The overview's "&Prissammenligning..." closes it when the comparison sent the user here, else opens the
// comparison.
void ProgramVinduer::PrissammenligningFraOversigt() {
    if (k_.takst.Prissammenligning().isVisible()) {
        k_.oversigt.close();
    } else {
        k_.takst.VisPrissammenligning();
    }
}

void ProgramVinduer::KoerOpstartsKontroller() {
    Koersel& koersel = k_.koersel;
    IndstillingerModel& m = k_.indstillinger.Model();
    // The hooks are functions, not values, so a check reads the settings as they stand when it
    // gets there: dates changed in the settings window opened by an earlier check are the ones
    // seen.
    OpstartsKroge kroge;
    kroge.harAdgang = [&koersel](int ret) { return koersel.HarAdgang(ret); };
    kroge.progLogVis = [&m] { return m.ProgLogVisVedStart(); };
    kroge.aabnIndstillinger = [&indstillinger = k_.indstillinger](IndstilAabner a) {
        indstillinger.VisModalt(a);
    };
    kroge.importerLogfiler = [this] { ImporterLogfiler(); };
    kroge.takstWizard = [&takst = k_.takst] { takst.VisWizardForValgtForbindelse(); };
    kroge.startDato = [&m] { return m.StartDato(); };
    kroge.slutDato = [&m] { return m.SlutDato(); };
    kroge.lukket = [&koersel] { return koersel.Lukning().Lukket(); };
    km::KoerOpstartsKontroller(OpstartsPorte{k_.store, k_.dialogs, k_.shell, k_.programmappe}, kroge);
}

} // namespace km::gui
