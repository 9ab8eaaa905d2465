#include "app/TilslutModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/Adgang.h"
#include "app/ProgramValues.h"
#include "app/StatusWindowModel.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Shell.h"
#include "common/Text.h"
#include "metering/Maaler.h"
#include "settings/Adgangsoplysninger.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

constexpr const char* kTilslut = "Tilslut";
constexpr const char* kProgramnavn = "Tarnvig's Kaldometer";
constexpr std::size_t kMaxNavn = 32;

} // namespace

TilslutPlacering LaesPlacering(const SettingsStore& store) {
    TilslutPlacering p;
    p.Top = store.ReadInteger(kTilslut, "Top", p.Top);
    p.Venstre = store.ReadInteger(kTilslut, "Venstre", p.Venstre);
    p.Bredde = store.ReadInteger(kTilslut, "Bredde", p.Bredde);
    p.Hoejde = store.ReadInteger(kTilslut, "Højde", p.Hoejde);
    p.Adgangsopl = store.ReadBool(kTilslut, "Adgangsopl", p.Adgangsopl);
    return p;
}

void GemPlacering(SettingsStore& store, const TilslutPlacering& p) {
    store.WriteInteger(kTilslut, "Bredde", p.Bredde);
    store.WriteInteger(kTilslut, "Højde", p.Hoejde);
    store.WriteInteger(kTilslut, "Top", p.Top);
    store.WriteInteger(kTilslut, "Venstre", p.Venstre);
    store.WriteBool(kTilslut, "Adgangsopl", p.Adgangsopl);
}

ForbindelseMenuTilstand ForbindelseMenuVed(int valgtIndeks) {
    const bool e = valgtIndeks >= 1;
    return {e, e, e, e};
}

bool PopupSynligVed(int valgtIndeks) {
    return valgtIndeks >= 1;
}

FunktionerMenuTilstand FunktionerMenuVed(const std::array<ProgramSlot, 6>& slots, int valgtIndeks) {
    FunktionerMenuTilstand m;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const bool harSti = !slots[i].Sti.empty();
        m.Skille = m.Skille || harSti;
        m.Program[i] = harSti && valgtIndeks >= 1;
        m.Caption[i] = slots[i].Beskriv;
    }
    m.Indstillinger = valgtIndeks >= 1;
    return m;
}

TilslutModel::TilslutModel(const TilslutPorte& porte) : p_(porte) {}

void TilslutModel::Status(const std::string& tekst) {
    p_.skaerm.VisStatus(tekst);
}

void TilslutModel::SaetForbindelse(const std::string& navn) {
    p_.prog.Forbindelsesnavn = navn;
    p_.prog.Forbindelsesnoegle = ForbindelsesNoegle(navn);
}

std::string TilslutModel::ValgtNavn() const {
    const int valgt = p_.skaerm.ValgtIndeks();
    return valgt >= 1 ? p_.skaerm.EmneTekst(valgt) : std::string();
}

void TilslutModel::Opret() {
    FyldForbindelsesliste();
    p_.maaler.Backup().GenskabVedStart();
    SaetForbindelse(StartText(p_.store, "Forbindelse"));
    VaelgForbindelse(p_.prog.Forbindelsesnavn);
    if (AnvendPlacering) {
        AnvendPlacering(LaesPlacering(p_.store));
    }
    if (p_.defaults.ReadBool(p_.store, "GendanReg")) {
        const BackupResult r = GendanVedStart(p_.store, p_.defaults);
        if (!r) {
            p_.dialogs.Message(r.message, kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        }
        // A backup of an older installation may bring digit-scrambled passwords into the hive.
        GamleKoderFlyttet(FlytAlleGamleKoder(p_.store, p_.secrets));
    }
    LaesAktiveForbindelser();
    VisAktiveForbindelser();
}

void TilslutModel::FyldForbindelsesliste() {
    fylder_ = true;
    const std::vector<std::string> navne = p_.skaerm.LaesTelefonbog();
    p_.skaerm.SaetEmner(navne);
    fylder_ = false;
    for (const std::string& navn : navne) {
        if (Utf8Length(navn) > kMaxNavn) {
            p_.dialogs.Message("Forbindelsen '" + navn +
                                   "' er på mere end 32 karakterer. Dette medfører, at Kaldometer ikke "
                                   "fungerer korrekt. Gå ind i 'Netværk via modem' i 'Denne Computer' og "
                                   "omdøb forbindelsen.Luk og genstart herefter Kaldometer.",
                               "", DlgButtons::Ok, DlgIcon::Warning);
        }
    }
    // Refilling drops the selection; that is no choice of the user's, so the current connection stays.
    forrige_ = p_.skaerm.ValgtIndeks();
    const bool valgt = forrige_ >= 1;
    p_.skaerm.SaetForbindelseValgt(valgt);
    p_.skaerm.SaetStatusKaldOp(valgt);
    p_.skaerm.SaetStatuspanel(std::to_string(p_.skaerm.AntalEmner() - 1) + " forbindelse(r)");
}

void TilslutModel::VaelgForbindelse(const std::string& navn) {
    const int antal = p_.skaerm.AntalEmner();
    if (navn.empty() && antal >= 2) {
        p_.skaerm.VaelgEmne(1);
        return;
    }
    for (int i = 1; i < antal; ++i) {
        if (SameText(p_.skaerm.EmneTekst(i), navn)) {
            p_.skaerm.VaelgEmne(i);
            return;
        }
    }
}

void TilslutModel::ValgAendret() {
    if (fylder_) {
        return;
    }
    const int valgt = p_.skaerm.ValgtIndeks();
    // The item whose selection changed: the newly selected entry, else the entry that lost it.
    const int aendret = valgt >= 1 ? valgt : (forrige_ >= 1 ? forrige_ : valgt);
    forrige_ = valgt;
    // While a call runs, its connection, scheme and totals stay those of the call.
    const bool opkald = p_.maaler.Koerer() || p_.prog.OpkaldMeldt;
    if (!p_.prog.Afslutter && aendret >= 1 && !opkald) {
        SaetForbindelse(ValgtNavn());
        LaesProgrammer();
        LaesAdgangsoplysninger();
        p_.maaler.IndlaesTakst();
        if (p_.maaler.NyOpgoerelsesperiode()) {
            p_.maaler.MeldNyPeriode();
        }
        p_.maaler.LaesForbrug(false);
        p_.maaler.VisForbrug(false);
    }
    const bool entry = valgt >= 1;
    p_.skaerm.SaetForbindelseValgt(entry);
    p_.skaerm.SaetStatusKaldOp(entry);
    Status(p_.prog.Forbindelsesnavn);
    p_.skaerm.SaetStatuspanel(std::to_string(p_.skaerm.AntalEmner() - 1) + " forbindelse(r)");
    if (!kodeNote_.empty()) {
        Status(kodeNote_);
        kodeNote_.clear();
    }
}

void TilslutModel::DobbeltKlik() {
    const int valgt = p_.skaerm.ValgtIndeks();
    if (valgt == 0) {
        OpretForbindelse();
    } else if (valgt >= 1) {
        KaldOpOgLuk();
    }
}

void TilslutModel::KaldOp(const std::string& telefon) {
    if (HarAdgang && !HarAdgang(retOpkald)) {
        return;
    }
    // One call at a time from here: dialing another entry would take the running call's name and line.
    if ((p_.maaler.Koerer() || p_.prog.OpkaldMeldt) && p_.skaerm.ValgtIndeks() >= 1 &&
        !SameText(ValgtNavn(), p_.prog.Forbindelsesnavn)) {
        Status("Der er allerede en forbindelse til " + p_.prog.Forbindelsesnavn);
        return;
    }
    p_.prog.EgetOpkald = true;
    p_.skaerm.HoldPaaSkaermen();
    p_.skaerm.VisStatuslinje();
    if (p_.skaerm.ValgtIndeks() >= 1) {
        SaetForbindelse(ValgtNavn());
    }
    dialBruger_ = p_.skaerm.BrugerNavn();
    dialKode_ = p_.skaerm.Adgangskode();
    const RasHandle aktiv = FindAktivForbindelse(p_.prog.Forbindelsesnavn);
    p_.maaler.SetRasConn(aktiv);
    if (aktiv != 0) {
        Status("Forbindelsen er allerede aktiv");
        p_.maaler.ForbindelseOprettet();
        return;
    }
    RasDialParams params;
    params.entryName = p_.prog.Forbindelsesnavn;
    params.phoneNumber = telefon;
    params.userName = dialBruger_;
    params.password = dialKode_;
    // The notifications only post the news on; connection states reach the program through the tracer,
    // a failure that comes later through Notifikation.
    const unsigned nr = ++opkald_;
    RasDialNotifier notifier = [post = OpkaldsNotifikation, nr](std::uint32_t state, std::uint32_t error) {
        if (post) {
            post(nr, state, error);
        }
    };
    RasHandle conn = 0;
    const unsigned fejl = p_.net.Dial(params, std::move(notifier), conn);
    p_.maaler.SetRasConn(conn);
    if (fejl != kRasOk) {
        OpkaldMislykket(fejl);
    }
}

void TilslutModel::OpkaldMislykket(unsigned fejl) {
    Status(std::to_string(fejl) + " " + Utf8Left(p_.net.ErrorText(fejl), 255));
    p_.maaler.ForbindelseAfbrudt();
}

void TilslutModel::Notifikation(unsigned opkald, std::uint32_t /*state*/, std::uint32_t error) {
    if (opkald != opkald_ || error == kRasOk || fejlMeldt_ == opkald) {
        return;
    }
    fejlMeldt_ = opkald;
    OpkaldMislykket(error);
}

void TilslutModel::TelefonbogAendret() {
    if (p_.maaler.Koerer() || p_.prog.OpkaldMeldt) {
        telefonbogVenter_ = true;
        return;
    }
    telefonbogVenter_ = false;
    const int foer = p_.skaerm.ValgtIndeks();
    const std::string navn = p_.prog.Forbindelsesnavn;
    FyldForbindelsesliste();
    VaelgForbindelse(navn);
    if (p_.skaerm.ValgtIndeks() < 1) {
        VaelgForbindelse("");
    }
    if (p_.skaerm.ValgtIndeks() < 1 && foer >= 1) {
        // No entry left: the vanished connection is no longer the current one.
        forrige_ = foer;
        ValgAendret();
    }
}

void TilslutModel::KaldOpOgLuk() {
    KaldOp();
    p_.skaerm.Luk();
}

void TilslutModel::ForbindVedOpstart() {
    Status("Forbind ved opstart");
    KaldOp();
}

void TilslutModel::Afbryd() {
    if (p_.maaler.Tilstand().RasConn == 0) {
        p_.maaler.SetRasConn(FindAktivForbindelse(p_.prog.Forbindelsesnavn));
    }
    Status(p_.maaler.Tilstand().StartTick == 0 ? "Afbrudt" : "Afbryder forbindelsen...");
    p_.maaler.ForbindelseAfbrudt();
}

void TilslutModel::LaesAktiveForbindelser() {
    aktive_[0] = RasConnRecord{};
    std::size_t antal = 0;
    const unsigned fejl = p_.net.EnumConnections(aktive_, antal);
    if (fejl != kRasOk) {
        // Also with "buffer too small" nothing was filled: the count is then the number needed.
        antalAktive_ = 0;
        Status(Utf8Left(p_.net.ErrorText(fejl), 255));
        return;
    }
    antalAktive_ = static_cast<int>(std::min<std::size_t>(antal, aktive_.size()));
}

RasHandle TilslutModel::FindAktivForbindelse(const std::string& navn) {
    LaesAktiveForbindelser();
    for (int i = 0; i < antalAktive_; ++i) {
        if (SameText(aktive_[static_cast<std::size_t>(i)].szEntryName, navn)) {
            return aktive_[static_cast<std::size_t>(i)].hrasconn;
        }
    }
    return 0;
}

void TilslutModel::VisAktiveForbindelser() {
    if (antalAktive_ <= 0) {
        return;
    }
    Status(std::to_string(antalAktive_) + " Existing connections");
    for (int i = 0; i < antalAktive_; ++i) {
        Status(aktive_[static_cast<std::size_t>(i)].szEntryName);
    }
}

void TilslutModel::OpretForbindelse() {
    bool aendret = false;
    std::string ny;
    const unsigned fejl = p_.net.CreateEntry(aendret, ny);
    if (fejl != kRasOk) {
        Status(Utf8Left(p_.net.ErrorText(fejl), 127));
        return;
    }
    FyldForbindelsesliste();
    VaelgForbindelse(p_.prog.Forbindelsesnavn);
}

void TilslutModel::RedigerForbindelse() {
    bool aendret = false;
    const unsigned fejl = p_.net.EditEntry(p_.prog.Forbindelsesnavn, aendret);
    if (fejl != kRasOk) {
        Status(Utf8Left(p_.net.ErrorText(fejl), 127));
        return;
    }
    if (aendret) {
        // The entry may have been renamed: the list shows the phonebook as it is now.
        FyldForbindelsesliste();
        VaelgForbindelse(p_.prog.Forbindelsesnavn);
    }
}

void TilslutModel::SletForbindelse() {
    const std::string navn = ValgtNavn();
    const int valgt = p_.skaerm.ValgtIndeks();
    if (valgt < 1) {
        return;
    }
    if (p_.dialogs.Message("Ønsker du at slette '" + navn + "'?", "Slet forbindelse", DlgButtons::YesNo,
                           DlgIcon::Warning, DlgAnswer::Yes) != DlgAnswer::Yes) {
        return;
    }
    GlemAdgangskoder(p_.store, p_.secrets, navn);
    p_.store.EraseSection(ForbindelsesNoegle(navn));
    const unsigned fejl = p_.net.DeleteEntry(navn);
    if (fejl != kRasOk) {
        Status(Utf8Left(p_.net.ErrorText(fejl), 255));
    }
    FyldForbindelsesliste();
    VaelgForbindelse("");
    if (p_.skaerm.ValgtIndeks() < 1) {
        // The last entry went: the deleted connection is no longer the current one.
        forrige_ = valgt;
        ValgAendret();
    }
}

void TilslutModel::LaesAdgangsoplysninger() {
    const LaesteAdgangsoplysninger r =
        km::LaesAdgangsoplysninger(p_.store, p_.secrets, p_.prog.Forbindelsesnavn);
    const Adgangsoplysninger& o = r.oplysninger;
    p_.skaerm.SaetAdgangsfelter(o.Brugernavn, o.GemKode ? o.Adgangskode : std::string(), o.GemKode);
    if (r.lagerUtilgaengeligt) {
        kodeNote_ = kKodeIkkeHentetTekst;
    }
    GamleKoderFlyttet(r.gamle);
}

void TilslutModel::GamleKoderFlyttet(const GamleKoder& gamle) {
    if (gamle.fundet == 0) {
        return;
    }
    const std::string fejl = FjernGamleKoderFraKopier(p_.defaults.ReadString(p_.store, "BURegFil"));
    if (!fejl.empty()) {
        p_.dialogs.Message(fejl, kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
    if (gamle.kunDenneKoersel > 0 && !kodeIkkeGemtMeldt_) {
        kodeIkkeGemtMeldt_ = true;
        p_.dialogs.Message(kGammelKodeIkkeFlyttetTekst, kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
}

void TilslutModel::GemAdgangsoplysninger() {
    const Adgangsoplysninger data{p_.skaerm.BrugerNavn(), p_.skaerm.Adgangskode(), p_.skaerm.GemKode()};
    const GemteAdgangsoplysninger r =
        km::GemAdgangsoplysninger(p_.store, p_.secrets, p_.prog.Forbindelsesnavn, data);
    if (r.kodeKunDenneKoersel && !kodeIkkeGemtMeldt_) {
        // The status row is hidden most of the time: the user must know before the password is gone.
        kodeIkkeGemtMeldt_ = true;
        p_.dialogs.Message(kKodeIkkeGemtTekst, kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
}

void TilslutModel::LaesProgrammer() {
    programmer_ = LaesProgramSlots(p_.store, p_.prog.Forbindelsesnoegle);
}

void TilslutModel::StartProgrammer() {
    for (int i = 1; i <= 6; ++i) {
        if (programmer_[static_cast<std::size_t>(i - 1)].chk) {
            KoerProgram(i);
        }
    }
}

void TilslutModel::KoerProgram(int slot) {
    if (slot < 1 || slot > 6) {
        return;
    }
    km::KoerProgram(programmer_[static_cast<std::size_t>(slot - 1)], p_.shell, p_.dialogs);
}

void TilslutModel::Praesentation() {
    const std::string fil = p_.prog.Programmappe + "html/1.htm";
    std::error_code ec;
    if (std::filesystem::exists(fil, ec)) {
        p_.shell.ShowHelp(fil);
        return;
    }
    p_.dialogs.Message(std::string(kProgramnavn) + " kan ikke finde præsentationsfilen " + fil + ".",
                       "Præsentation", DlgButtons::Ok, DlgIcon::Warning);
}

void TilslutModel::Hjaelp() {
    p_.shell.ShowHelp(HjaelpFil(p_.prog.Programmappe));
}

void TilslutModel::NulstilForbrug() {
    p_.dialogs.Message("Nulstil forbruget ved at starte på en ny opgørelsesperiode.", kProgramnavn,
                       DlgButtons::Ok, DlgIcon::Information);
    if (VisIndstillingerGenerelt) {
        VisIndstillingerGenerelt();
    }
}

} // namespace km
