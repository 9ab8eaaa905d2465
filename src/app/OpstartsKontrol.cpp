/*
 * Takes the user through the questions of start-up. KoerOpstartsKontroller runs the steps in a
 * fixed order; they reach the windows only through the hooks in OpstartsKroge and show their
 * questions through the ports in OpstartsPorte. The program can be closed while a question is
 * open, so closing is tested again between steps and inside the longer ones. Two further functions
 * work directly on the settings store: one offers a restore from the backup file, the other fills
 * in missing period dates.
 */
#include "app/OpstartsKontrol.h"

#include <filesystem>
#include <system_error>

#include "app/Adgang.h"
#include "app/Hjaelp.h"
#include "app/ProgLog.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Regional.h"
#include "common/Tekst.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// A missing hook counts as "not closed", so the checks run to the end without it.
bool Lukket(const OpstartsKroge& k) {
    return k.lukket && k.lukket();
}

} // namespace

// Gives the user two attempts: the second is made only when the first was refused and the program
// was not closed meanwhile.
void IdentificerVedStart(const OpstartsKroge& k) {
    if (!k.harAdgang) {
        return;
    }
    // The answer is not used further: every later check refuses what an unidentified user may not do.
    if (!k.harAdgang(retStart) && !Lukket(k)) {
        k.harAdgang(retStart);
    }
}

// The order of the conditions matters: progLogVis fills the list before the question is put, and
// the settings dialog opens only after a Yes.
void GennemgaaProgLog(const OpstartsPorte& p, const OpstartsKroge& k) {
    if (k.progLogVis && k.progLogVis() && SpoergOmUkorrektAfslutning(p.dialogs) && k.aabnIndstillinger) {
        k.aabnIndstillinger(IndstilAabner::Log);
    }
}

void FoersteKoersel(const OpstartsPorte& p, const OpstartsKroge& k) {
    const std::string gammel = StartText(p.store, "Version");
    if (gammel == kProgramVersion) {
        return;
    }
    // Stored before any dialog, so a program closed during the welcome or the wizard does not go
    // through this again at the next start.
    p.store.WriteString("Start", "Version", kProgramVersion);
    // A stored "1.2" leads to the import; an empty version, with nothing stored before, does not.
    if (!gammel.empty() && gammel[0] == '1' && k.importerLogfiler) {
        k.importerLogfiler();
    }
    if (Lukket(k)) {
        return;
    }
    p.dialogs.Message(
        Udfyld(Tr("Opstart", "Hvis dette er første gang, du anvender Tarnvig's Kaldometer, eller hvis "
                             "du opgraderer fra en tidligere version, skal du kontrollere, at taksterne "
                             "for dine forbindelser sat er korrekt.\r\n(%1 version %2.)"),
               {kProgramnavn, kProgramVersion}),
        Tr("Opstart", "Velkommen"), DlgButtons::Ok, DlgIcon::Information);
    if (Lukket(k)) {
        return;
    }
    if (k.takstWizard) {
        k.takstWizard();
    }
    const std::string praesentation = PraesentationFil(p.programmappe);
    std::error_code ec;
    // With the error code overload a path that cannot be examined counts as missing, and the
    // question is left out.
    if (!Lukket(k) && std::filesystem::exists(praesentation, ec) &&
        p.dialogs.Message(Udfyld(Tr("Opstart", "Ønsker du at se en præsentation af %1"), {kProgramnavn}),
                          Tr("Opstart", "Præsentation"), DlgButtons::YesNo, DlgIcon::Question,
                          DlgAnswer::Yes) == DlgAnswer::Yes) {
        // In the program's own viewer, as the help menu's "Præsentation": a desktop without a launcher
        // for web pages would show nothing.
        p.shell.ShowHelp(praesentation);
    }
}

void KontrollerPeriode(const OpstartsPorte& p, const OpstartsKroge& k) {
    if (!k.startDato || !k.slutDato) {
        return;
    }
    // Compared as the date text the user sees, which is also the text put into the question.
    const std::string start = DateToStr(k.startDato());
    if (start != DateToStr(k.slutDato())) {
        return;
    }
    const DlgAnswer svar = p.dialogs.Message(
        Udfyld(Tr("Opstart", "Opgørelsesperiodens startdato og sludato er begge sat til %1. "
                             "Ønsker du at rette opgørelsesperioden nu?"),
               {start}),
        Tr("Opstart", "Opgørelsesperiode"), DlgButtons::YesNo, DlgIcon::Warning, DlgAnswer::Yes);
    if (svar == DlgAnswer::Yes && k.aabnIndstillinger) {
        k.aabnIndstillinger(IndstilAabner::Periode);
    }
}

void KoerOpstartsKontroller(const OpstartsPorte& p, const OpstartsKroge& k) {
    using Kontrol = void (*)(const OpstartsPorte&, const OpstartsKroge&);
    // The lambda captures nothing and so converts to the plain function pointer; it fits
    // IdentificerVedStart, which takes no ports, to the common signature.
    const Kontrol kontroller[] = {
        [](const OpstartsPorte&, const OpstartsKroge& kk) { IdentificerVedStart(kk); },
        &GennemgaaProgLog,
        &FoersteKoersel,
        &KontrollerPeriode,
    };
    for (const Kontrol kontrol : kontroller) {
        if (Lukket(k)) {
            return;
        }
        kontrol(p, k);
    }
}

bool TilbydGendannelse(SettingsStore& store, DurableFiles& files, const StartDefaults& defaults,
                       Dialogs& dialogs, const std::string& hvorfor) {
    const std::string fil = defaults.ReadString(store, "BURegFil");
    std::error_code ec;
    // An empty setting, a folder or a path that cannot be examined all count as no backup.
    if (fil.empty() || !std::filesystem::is_regular_file(fil, ec)) {
        if (!hvorfor.empty()) {
            dialogs.Message(hvorfor, kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
        }
        return false;
    }
    const std::string grund =
        hvorfor.empty() ? Tr("Opstart", "Kaldometer starter med tomme indstillinger.") : hvorfor;
    const std::string spoergsmaal =
        Udfyld(Tr("Opstart",
                  "%1 Der findes en sikkerhedskopi af indstillingerne i '%2'. Gendan fra sikkerhedskopien?"),
               {grund, fil});
    if (dialogs.Message(spoergsmaal, kProgramnavn, DlgButtons::YesNo, DlgIcon::Question, DlgAnswer::Yes) !=
        DlgAnswer::Yes) {
        return false;
    }
    // The argument is evaluated first, so SpoergOmProgrammer has its answer before the import
    // begins.
    const Udfald r = ImporterIndstillinger(store, files, fil, SpoergOmProgrammer(dialogs, fil));
    if (!r) {
        dialogs.Message(r.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
    return r.Ok();
}

void GemPeriodeVedFoersteStart(SettingsStore& store, const Clock& clock) {
    // Read once, so both dates get the same day even if midnight passes between the writes.
    const TDateTime idag = clock.Today();
    for (const char* navn : {"StartDato", "SlutDato"}) {
        // Tested separately for each name: if only "SlutDato" is missing, "StartDato" keeps its
        // value.
        if (!store.ValueExists("Start", navn)) {
            store.WriteDate("Start", navn, idag);
        }
    }
}

} // namespace km
