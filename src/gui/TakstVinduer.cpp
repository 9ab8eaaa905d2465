/*
 * Creates the tariff wizard and the price comparison on demand and ties them to each other and to
 * the call overview. The constructor registers two commands that lead to the accessors, so neither
 * window exists before it is asked for. The windows may come in either order: the wizard's
 * callback looks for the comparison when it runs, and the comparison gets the stored udvalg_ when
 * it is made.
 */
#include "gui/TakstVinduer.h"

#include "app/Koersel.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmPrissammenligning.h"
#include "gui/TfrmTakstWizard.h"
#include "gui/TfrmTilslut.h"
#include "metering/ProgramValues.h"

namespace km::gui {

TakstVinduer::TakstVinduer(SettingsStore& store, DurableFiles& files, Dialogs& dialogs, const Clock& clock,
                           ProgramValues& values, Koersel& koersel, TfrmKM& frmKM, TfrmTilslut& tilslut,
                           const std::string& brugerTakstfil)
    : store_(store), files_(files), dialogs_(dialogs), clock_(clock), values_(values), koersel_(koersel),
      frmKM_(frmKM), tilslut_(tilslut), brugerTakstfil_(brugerTakstfil) {
    // The connections window asks HarAdgang(retTakstWizard) before it runs the command.
    takstKommando_ = koersel.SaetKommando(Kommando::Takst, [this] { Wizard().VisModalt(); });
    sammenligningKommando_ =
        koersel.SaetKommando(Kommando::Prissammenligning, [this] { VisPrissammenligning(); });
}

// Defined here, where the window classes are complete, as the unique_ptr members need that to
// delete them.
TakstVinduer::~TakstVinduer() = default;

TfrmTakstWizard& TakstVinduer::Wizard() {
    if (!wizard_) {
        wizard_ = std::make_unique<TfrmTakstWizard>(store_, files_, dialogs_, values_, koersel_.Maaling(),
                                                    frmKM_, tilslut_, brugerTakstfil_);
        wizard_->StandardOrdningerIndlaest = [this] {
            if (sammenligning_) {
                sammenligning_->Model().GenopfyldOrdninger();
            }
        };
    }
    return *wizard_;
}

TfrmPrissammenligning& TakstVinduer::Prissammenligning() {
    if (!sammenligning_) {
        sammenligning_ = std::make_unique<TfrmPrissammenligning>(store_, dialogs_, clock_, values_.TakstFil);
        // Hands over a selection set before the window existed; SaetOpkaldsUdvalg could only store
        // it then.
        sammenligning_->Model().SaetUdvalg(udvalg_);
    }
    return *sammenligning_;
}

void TakstVinduer::VisPrissammenligning() {
    Prissammenligning().VisModalt();
}

void TakstVinduer::SaetOpkaldsUdvalg(OpkaldsUdvalg* udvalg) {
    udvalg_ = udvalg;
    if (sammenligning_) {
        sammenligning_->Model().SaetUdvalg(udvalg_);
    }
}

Abonnement TakstVinduer::TilknytOpkaldsUdvalg(OpkaldsUdvalg& udvalg) {
    SaetOpkaldsUdvalg(&udvalg);
    return Abonnement([this, u = &udvalg] {
        // Only the overview still in use is detached. If A is attached, then B, the end of A's
        // Abonnement leaves B in place.
        if (udvalg_ == u) {
            SaetOpkaldsUdvalg(nullptr);
        }
    });
}

void TakstVinduer::VisWizardForValgtForbindelse() {
    if (tilslut_.Model().ForbindelseValgt()) {
        Wizard().VisModalt();
    }
}

} // namespace km::gui
