#include "gui/TakstVinduer.h"

#include "app/ProgramValues.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmPrissammenligning.h"
#include "gui/TfrmTakstWizard.h"
#include "gui/TfrmTilslut.h"

namespace km::gui {

TakstVinduer::TakstVinduer(SettingsStore& store, Dialogs& dialogs, const Clock& clock, ProgramValues& values,
                           TfrmKM& frmKM, TfrmTilslut& tilslut, const std::string& brugerTakstfil)
    : store_(store), dialogs_(dialogs), clock_(clock), values_(values), tilslut_(tilslut),
      wizard_(std::make_unique<TfrmTakstWizard>(store, dialogs, values, frmKM, tilslut, brugerTakstfil)) {
    wizard_->StandardOrdningerIndlaest = [this] {
        if (sammenligning_) {
            sammenligning_->Model().GenopfyldOrdninger();
        }
    };
    // The connections window asks HarAdgang(retTakstWizard) before it runs the command.
    tilslut.SetKommando(QStringLiteral("mnuTakst"), [this] { wizard_->VisModalt(); });
    tilslut.SetKommando(QStringLiteral("mnuPrissammenligning"), [this] { VisPrissammenligning(); });
    frmKM.SetKommando(QStringLiteral("popPrissammenligning"), [this] { VisPrissammenligning(); });
}

TakstVinduer::~TakstVinduer() = default;

TfrmPrissammenligning& TakstVinduer::Prissammenligning() {
    if (!sammenligning_) {
        sammenligning_ = std::make_unique<TfrmPrissammenligning>(store_, dialogs_, clock_, values_.TakstFil);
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

void TakstVinduer::VisWizardForValgtForbindelse() {
    if (tilslut_.Model().ForbindelseValgt()) {
        wizard_->VisModalt();
    }
}

} // namespace km::gui
