#pragma once

// The tariff wizard and the price comparison of the running program, and the menu commands that open
// them in the status window and the connections window.

#include <memory>
#include <string>

#include "common/Udsender.h"

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class Koersel;
class OpkaldsUdvalg;
class SettingsStore;
struct ProgramValues;

namespace gui {

class TfrmKM;
class TfrmPrissammenligning;
class TfrmTakstWizard;
class TfrmTilslut;

class TakstVinduer {
public:
    // brugerTakstfil: where the wizard's hidden command writes a schemes file (the user's data folder).
    TakstVinduer(SettingsStore& store, DurableFiles& files, Dialogs& dialogs, const Clock& clock,
                 ProgramValues& values, Koersel& koersel, TfrmKM& frmKM, TfrmTilslut& tilslut,
                 const std::string& brugerTakstfil);
    ~TakstVinduer();
    TakstVinduer(const TakstVinduer&) = delete;
    TakstVinduer& operator=(const TakstVinduer&) = delete;

    // Both created at their first use.
    TfrmTakstWizard& Wizard();
    TfrmPrissammenligning& Prissammenligning();
    void VisPrissammenligning();
    // The call overview (nothing while it is closed down): the comparison's overview mode reads its
    // selection.
    void SaetOpkaldsUdvalg(OpkaldsUdvalg* udvalg);
    // The same while the Abonnement lives.
    Abonnement TilknytOpkaldsUdvalg(OpkaldsUdvalg& udvalg);
    // The start-up's first run of a version: the wizard for the selected entry, when one is selected.
    void VisWizardForValgtForbindelse();

private:
    SettingsStore& store_;
    DurableFiles& files_;
    Dialogs& dialogs_;
    const Clock& clock_;
    ProgramValues& values_;
    Koersel& koersel_;
    TfrmKM& frmKM_;
    TfrmTilslut& tilslut_;
    const std::string brugerTakstfil_;
    OpkaldsUdvalg* udvalg_ = nullptr;
    std::unique_ptr<TfrmTakstWizard> wizard_;
    std::unique_ptr<TfrmPrissammenligning> sammenligning_;
    Abonnement takstKommando_, sammenligningKommando_;
};

} // namespace gui
} // namespace km
