#include "app/ShutdownSequence.h"

#include <exception>

#include "app/Adgang.h"
#include "app/TilslutPort.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "settings/SettingsBackup.h"

namespace km {

ShutdownSequence::ShutdownSequence(ProgramValues& values, SettingsStore& store, DurableFiles& files,
                                   const StartDefaults& defaults, Dialogs& dialogs, DialupNetwork& network)
    : values_(values), store_(store), files_(files), defaults_(defaults), dialogs_(dialogs),
      network_(network) {}

bool ShutdownSequence::CloseQuery(bool interaktiv) {
    if (lukket_) {
        return true;
    }
    if (interaktiv && HarAdgangTilAfslut && !HarAdgangTilAfslut()) {
        return false;
    }
    if (Tilslut != nullptr && Tilslut->RasConn() != 0) {
        // Asked when there is someone to ask; the system's close hangs up what the program dialed.
        DlgAnswer svar = DlgAnswer::Yes;
        if (interaktiv) {
            svar = dialogs_.Message(Tr("Afslutning", "Afbryd før programmet afsluttes?"),
                                    Tr("Afslutning", "Advarsel"), DlgButtons::YesNoCancel, DlgIcon::None,
                                    DlgAnswer::Yes);
        }
        if (svar == DlgAnswer::Cancel) {
            return false;
        }
        if (svar == DlgAnswer::Yes) {
            Tilslut->Afbryd(); // hangs up and records the call
        }
    }
    if (Tilslut != nullptr) {
        // A call left running (another program's, or "Nej") is offered at the next start as it stands now.
        Tilslut->SikkerhedskopierOpkald();
    }
    lukket_ = true;
    // Closed from outside without the right to close: the run stays open in the run log, so that the next
    // start shows it as an improper end.
    if (ProgLogAfslut && (interaktiv || !LukningKraeverIdentifikation())) {
        // A run log that cannot be written never keeps the program from closing.
        try {
            ProgLogAfslut();
        } catch (const std::exception&) {
        }
    }
    values_.Afslutter = true;
    // Closed before the connections window made any connection current (during a start-up question),
    // the stored connection stays as the last run left it.
    if (Tilslut != nullptr || !values_.Forbindelsesnavn.empty()) {
        store_.WriteString("Start", "Forbindelse", values_.Forbindelsesnavn);
    }
    if (values_.MidlertidigeIndstillinger || values_.TommeIndstillinger) {
        return true;
    }
    const Udfald backup = SikkerhedskopierVedAfslutning(store_, files_, defaults_);
    if (!backup && interaktiv) {
        dialogs_.Message(backup.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
    return true;
}

bool ShutdownSequence::LukningKraeverIdentifikation() const {
    const AdgangsIndstillinger a = LaesAdgangsIndstillinger(store_);
    return a.sikkerhed != Sikkerhed::Aldrig && a.idAfslut && values_.AktuelBruger == kIkkeIdentificeret;
}

void ShutdownSequence::GemPosition(int top, int left) {
    store_.WriteInteger("Start", "Top", top);
    store_.WriteInteger("Start", "Left", left);
}

} // namespace km
