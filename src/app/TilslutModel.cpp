/*
 * Keeps the connections window's list, selection, login fields and program slots, and passes
 * changes on to the screen, the meter and the settings. A selection runs through Vaelg to NytValg,
 * which makes the entry current and reloads what depends on it, unless a call is on. KaldOp dials
 * the current entry under a running number, by which a failure that comes later is matched to its
 * attempt. Refilling the list clears the selection, so the methods that refill it select again
 * afterwards.
 */
#include "app/TilslutModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/Adgang.h"
#include "app/Hjaelp.h"
#include "app/Telefonbog.h"
#include "app/VinduesGeometri.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Shell.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "settings/Adgangsoplysninger.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

// The longest name that FyldForbindelsesliste accepts without a warning; nothing is cut to it.
constexpr std::size_t kMaxNavn = 32;

} // namespace

TilslutPlacering LaesPlacering(const SettingsStore& store) {
    namespace k = noegler::tilslut;
    TilslutPlacering p;
    p.Top = store.Laes(k::Top);
    p.Venstre = store.Laes(k::Venstre);
    p.Bredde = store.Laes(k::Bredde);
    p.Hoejde = store.Laes(k::Hoejde);
    p.Adgangsopl = store.Laes(k::Adgangsopl);
    return p;
}

void GemPlacering(SettingsStore& store, const TilslutPlacering& p) {
    namespace k = noegler::tilslut;
    store.Gem(k::Bredde, p.Bredde);
    store.Gem(k::Hoejde, p.Hoejde);
    store.Gem(k::Top, p.Top);
    store.Gem(k::Venstre, p.Venstre);
    store.Gem(k::Adgangsopl, p.Adgangsopl);
}

ForbindelseMenuTilstand ForbindelseMenuVed(int valgtIndeks) {
    const bool e = Forbindelsesliste::ErForbindelse(valgtIndeks);
    return {e, e, e, e};
}

bool PopupSynligVed(int valgtIndeks) {
    return Forbindelsesliste::ErForbindelse(valgtIndeks);
}

FunktionerMenuTilstand FunktionerMenuVed(const std::array<ProgramSlot, 6>& slots, int valgtIndeks) {
    FunktionerMenuTilstand m;
    const bool valgt = Forbindelsesliste::ErForbindelse(valgtIndeks);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const bool harSti = !slots[i].Sti.empty();
        // Skille stays true once one slot has a path, also when no connection is selected; a
        // program item needs both.
        m.Skille = m.Skille || harSti;
        m.Program[i] = harSti && valgt;
        m.Caption[i] = slots[i].Beskriv;
    }
    m.Indstillinger = valgt;
    return m;
}

// Both listeners capture this, so the model must stay where it is for as long as they are
// subscribed.
TilslutModel::TilslutModel(const TilslutPorte& porte) : p_(porte) {
    programLytter_ = p_.maaler.StartProgrammer.Lyt([this] { StartProgrammer(); });
    slutLytter_ = p_.maaler.OpkaldSlutForbindelse.Lyt([this] {
        // After the call the connection selected in the list is the current one again.
        if (ForbindelseValgt()) {
            // A selection made during the call takes effect here, since NytValg left the name
            // alone while the call was on.
            SaetForbindelse(ValgtNavn());
        }
    });
}

TilslutModel::~TilslutModel() = default;

void TilslutModel::Status(const std::string& tekst) {
    p_.skaerm.VisStatus(tekst);
}

// Name and settings key are set together, so that code reading either one means the same
// connection.
void TilslutModel::SaetForbindelse(const std::string& navn) {
    p_.prog.Forbindelsesnavn = navn;
    p_.prog.Forbindelsesnoegle = ForbindelsesNoegle(navn);
}

void TilslutModel::Opret() {
    FyldForbindelsesliste();
    // Comes before the first setting is read here, so the name and the placement below are read
    // after the restore.
    p_.maaler.Backup().GenskabVedStart();
    SaetForbindelse(StartText(p_.store, "Forbindelse"));
    // The list must be filled by now. An empty name selects the first entry; a name that the
    // phonebook no longer has selects nothing.
    VaelgForbindelse(p_.prog.Forbindelsesnavn);
    if (AnvendPlacering) {
        AnvendPlacering(LaesPlacering(p_.store));
    }
    if (p_.defaults.ReadBool(p_.store, "GendanReg")) {
        const Udfald r =
            GendanVedStart(p_.store, p_.files, p_.defaults,
                           SpoergOmProgrammer(p_.dialogs, p_.defaults.ReadString(p_.store, "BURegFil")));
        if (!r) {
            p_.dialogs.Message(r.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        }
        // A backup of an older installation may bring digit-scrambled passwords into the hive.
        GamleKoderFlyttet(FlytAlleGamleKoder(p_.store, p_.secrets));
    }
    LaesAktiveForbindelser();
    VisAktiveForbindelser();
}

void TilslutModel::FyldForbindelsesliste() {
    // While this is set, ValgAendret ignores what the window's list reports about the refill.
    fylder_ = true;
    const Resultat<std::vector<std::string>> telefonbog = LaesTelefonbog(p_.net);
    if (!telefonbog.Ok()) {
        Status(telefonbog.Besked());
    }
    // A failed read empties the list instead of keeping the old entries.
    liste_.Saet(telefonbog.Ok() ? *telefonbog : std::vector<std::string>{});
    // Set directly and not through Vaelg, so NytValg does not run: login fields, programs and
    // scheme stay as loaded until the caller selects again.
    valgt_ = Forbindelsesliste::kIngen;
    p_.skaerm.SaetEmner(liste_.Navne());
    fylder_ = false;
    for (const std::string& navn : liste_.Navne()) {
        // A name of 32 passes and one of 33 warns. Each name that is too long gets its own
        // message, at every refill.
        if (Utf8Length(navn) > kMaxNavn) {
            p_.dialogs.Message(
                Udfyld(Tr("Tilslut", "Forbindelsen '%1' er på mere end 32 karakterer. Dette medfører, "
                                     "at Kaldometer ikke fungerer korrekt. Gå ind i 'Netværk via "
                                     "modem' i 'Denne Computer' og omdøb forbindelsen.Luk og genstart "
                                     "herefter Kaldometer."),
                       {navn}),
                "", DlgButtons::Ok, DlgIcon::Warning);
        }
    }
    // Refilling drops the selection; that is no choice of the user's, so the current connection stays.
    p_.skaerm.SaetForbindelseValgt(false);
    p_.skaerm.SaetStatusKaldOp(false);
    VisAntal();
}

void TilslutModel::VisAlt() {
    // The items go first, because the selection that follows is a position among them.
    p_.skaerm.SaetEmner(liste_.Navne());
    if (valgt_ != Forbindelsesliste::kIngen) {
        p_.skaerm.VaelgEmne(valgt_);
    }
    p_.skaerm.SaetForbindelseValgt(ForbindelseValgt());
    VisAntal();
    p_.skaerm.SaetAdgangsfelter(bruger_, kode_, gemKode_);
}

void TilslutModel::VisAntal() {
    p_.skaerm.SaetStatuspanel(
        Udfyld(Tr("Tilslut", "%1 forbindelse(r)"), {std::to_string(liste_.AntalForbindelser())}));
}

void TilslutModel::VaelgForbindelse(const std::string& navn) {
    // Either lookup may give kIngen, and the selection is then left as it was.
    const int emne = navn.empty() ? liste_.Foerste() : liste_.Find(navn);
    if (emne != Forbindelsesliste::kIngen) {
        VaelgEmne(emne);
    }
}

void TilslutModel::VaelgEmne(int emne) {
    Vaelg(emne, true);
}

void TilslutModel::ValgAendret(int emne) {
    if (!fylder_) {
        // The window already shows this choice, so Vaelg is told not to send it back.
        Vaelg(emne, false);
    }
}

void TilslutModel::Vaelg(int emne, bool vis) {
    // The window's list reports the model's own changes too: those are handled already.
    if (emne == valgt_) {
        return;
    }
    const int forrige = valgt_;
    // Changed before the screen is told: if VaelgEmne makes the window report the item back, it
    // equals valgt_ by then and the report stops above.
    valgt_ = emne;
    if (vis) {
        p_.skaerm.VaelgEmne(emne);
    }
    // When the new item is no connection, the one just left is passed on. Going from item 2 to
    // item 0 gives NytValg 2, so it still reloads for the new selection; going from none to item 0
    // reloads nothing.
    NytValg(Forbindelsesliste::ErForbindelse(emne) ? emne : forrige);
}

// The argument only decides whether a reload is due; the name itself comes from valgt_.
void TilslutModel::NytValg(int aendret) {
    // While a call runs, its connection, scheme and totals stay those of the call.
    const bool opkald = p_.maaler.Koerer() || p_.prog.OpkaldMeldt;
    if (!p_.prog.Afslutter && Forbindelsesliste::ErForbindelse(aendret) && !opkald) {
        // Must come first: LaesProgrammer reads by the key set here and LaesAdgangsoplysninger by
        // the name.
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
    // From here on the steps run also when the reload was skipped. During a call the buttons thus
    // follow the list, while the status goes on showing the name of the call.
    p_.skaerm.SaetForbindelseValgt(ForbindelseValgt());
    p_.skaerm.SaetStatusKaldOp(ForbindelseValgt());
    Status(p_.prog.Forbindelsesnavn);
    VisAntal();
    // Shown last, or the connection's name would replace it at once, and cleared so that it
    // appears a single time.
    if (!kodeNote_.empty()) {
        Status(kodeNote_);
        kodeNote_.clear();
    }
}

void TilslutModel::DobbeltKlik() {
    if (Forbindelsesliste::ErOpret(valgt_)) {
        OpretForbindelse();
    } else if (ForbindelseValgt()) {
        KaldOpOgLuk();
    }
}

void TilslutModel::KaldOp(const std::string& telefon) {
    // With HarAdgang unset, no access check is made.
    if (HarAdgang && !HarAdgang(retOpkald)) {
        return;
    }
    // One call at a time from here: dialing another entry would take the running call's name and line.
    if ((p_.maaler.Koerer() || p_.prog.OpkaldMeldt) && ForbindelseValgt() &&
        !SameText(ValgtNavn(), p_.prog.Forbindelsesnavn)) {
        Status(Udfyld(Tr("Tilslut", "Der er allerede en forbindelse til %1"), {p_.prog.Forbindelsesnavn}));
        return;
    }
    // Lets StatusOpkald::timForbundetTimer tell this call from one dialed by another program, so
    // it must be set before the connection can come up. OpkaldMislykket takes it back.
    p_.prog.EgetOpkald = true;
    p_.skaerm.HoldPaaSkaermen();
    p_.skaerm.VisStatuslinje();
    if (ForbindelseValgt()) {
        SaetForbindelse(ValgtNavn());
    }
    const RasHandle aktiv = FindAktivForbindelse(p_.prog.Forbindelsesnavn);
    p_.maaler.SetRasConn(aktiv);
    // A connection that is already up is taken over instead of dialed again: the meter has its
    // handle and is told that it is connected.
    if (aktiv != 0) {
        Status(Tr("Tilslut", "Forbindelsen er allerede aktiv"));
        p_.maaler.ForbindelseOprettet();
        return;
    }
    RasDialParams params;
    params.entryName = p_.prog.Forbindelsesnavn;
    params.phoneNumber = telefon;
    params.userName = bruger_;
    params.password = kode_;
    // The notifications only post the news on; connection states reach the program through the tracer,
    // a failure that comes later through Notifikation.
    const unsigned nr = ++opkald_;
    // The callback and the number are captured by value and the model is not, so a late
    // notification touches no member here. Changes to OpkaldsNotifikation after this line do not
    // reach the attempt.
    RasDialNotifier notifier = [post = OpkaldsNotifikation, nr](std::uint32_t state, std::uint32_t error) {
        if (post) {
            post(nr, state, error);
        }
    };
    RasHandle conn = 0;
    const unsigned fejl = p_.net.Dial(params, std::move(notifier), conn);
    // Passed on before the error is checked, so the meter has this attempt's handle when
    // OpkaldMislykket reports the connection as ended.
    p_.maaler.SetRasConn(conn);
    if (fejl != kRasOk) {
        OpkaldMislykket(fejl);
    }
}

// Shared by a dial that fails at once and one that fails later through Notifikation.
void TilslutModel::OpkaldMislykket(unsigned fejl) {
    Status(Udfyld(Tr("Tilslut", "%1 %2"), {std::to_string(fejl), Utf8Left(p_.net.ErrorText(fejl), 255)}));
    // The failed dial's access check must not carry over to a call dialed by another program.
    p_.prog.EgetOpkald = false;
    p_.maaler.ForbindelseAfbrudt();
}

void TilslutModel::Notifikation(unsigned opkald, std::uint32_t /*state*/, std::uint32_t error) {
    // Drops news of an earlier attempt, news without an error and a repeated error. With opkald_
    // at 3, an error for 2 is too old; the first one for 3 is handled and sets fejlMeldt_ to 3, so
    // the next one for 3 stops here.
    if (opkald != opkald_ || error == kRasOk || fejlMeldt_ == opkald) {
        return;
    }
    fejlMeldt_ = opkald;
    OpkaldMislykket(error);
}

void TilslutModel::TelefonbogAendret() {
    if (p_.maaler.Koerer() || p_.prog.OpkaldMeldt) {
        // The refill would clear the selection in the middle of a call, so it is only noted as
        // due.
        telefonbogVenter_ = true;
        return;
    }
    telefonbogVenter_ = false;
    // Index and name are saved before the refill resets valgt_ and before a fallback selection can
    // change the current name.
    const int foer = valgt_;
    const std::string navn = p_.prog.Forbindelsesnavn;
    FyldForbindelsesliste();
    // Searched by name, since the entry may have moved to another position. If it is gone, the
    // first entry takes over.
    VaelgForbindelse(navn);
    if (!ForbindelseValgt()) {
        VaelgForbindelse("");
    }
    // foer was a connection, which gets NytValg past its check although nothing is selected now.
    if (!ForbindelseValgt() && Forbindelsesliste::ErForbindelse(foer)) {
        // No entry left: the vanished connection is no longer the current one.
        NytValg(foer);
    }
}

// The window closes even when KaldOp refused the call or the dial failed.
void TilslutModel::KaldOpOgLuk() {
    KaldOp();
    p_.skaerm.Luk();
}

void TilslutModel::ForbindVedOpstart() {
    Status(Tr("Tilslut", "Forbind ved opstart"));
    KaldOp();
}

void TilslutModel::Afbryd() {
    p_.maaler.Afbryd();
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
    // Cut to the size of the array, because the loops below use antalAktive_ as their bound on
    // aktive_.
    antalAktive_ = static_cast<int>(std::min<std::size_t>(antal, aktive_.size()));
}

RasHandle TilslutModel::FindAktivForbindelse(const std::string& navn) {
    // Enumerated anew for each search. A result of 0 thus means that the entry is not connected
    // now, or that the connections could not be read.
    LaesAktiveForbindelser();
    for (int i = 0; i < antalAktive_; ++i) {
        if (SameText(aktive_[static_cast<std::size_t>(i)].szEntryName, navn)) {
            return aktive_[static_cast<std::size_t>(i)].hrasconn;
        }
    }
    return 0;
}

// Works on the latest enumeration, so LaesAktiveForbindelser has to run first.
void TilslutModel::VisAktiveForbindelser() {
    if (antalAktive_ <= 0) {
        return;
    }
    Status(Udfyld(Tr("Tilslut", "%1 Existing connections"), {std::to_string(antalAktive_)}));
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
    // Selects the current connection again, not the new entry; with no current name the first
    // entry is taken.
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
    // Name and index are read before the refill below clears valgt_: the deletion needs the one
    // and the closing NytValg the other.
    const std::string navn = ValgtNavn();
    const int valgt = valgt_;
    if (!ForbindelseValgt()) {
        return;
    }
    if (p_.dialogs.Message(Udfyld(Tr("Tilslut", "Ønsker du at slette '%1'?"), {navn}),
                           Tr("Tilslut", "Slet forbindelse"), DlgButtons::YesNo, DlgIcon::Warning,
                           DlgAnswer::Yes) != DlgAnswer::Yes) {
        return;
    }
    // Passwords and settings go before the phonebook entry, so they are gone also when DeleteEntry
    // fails and the refilled list still shows the entry.
    GlemAdgangskoder(p_.store, p_.secrets, navn);
    p_.store.EraseSection(ForbindelsesNoegle(navn));
    const unsigned fejl = p_.net.DeleteEntry(navn);
    if (fejl != kRasOk) {
        Status(Utf8Left(p_.net.ErrorText(fejl), 255));
    }
    FyldForbindelsesliste();
    VaelgForbindelse("");
    if (!ForbindelseValgt()) {
        // The last entry went: the deleted connection is no longer the current one.
        NytValg(valgt);
    }
}

void TilslutModel::LaesAdgangsoplysninger() {
    const LaesteAdgangsoplysninger r =
        km::LaesAdgangsoplysninger(p_.store, p_.secrets, p_.prog.Forbindelsesnavn);
    const Adgangsoplysninger& o = r.oplysninger;
    bruger_ = o.Brugernavn;
    // Without GemKode the password is left out even if one was read, and KaldOp then dials with an
    // empty one unless kode_ is set meanwhile.
    kode_ = o.GemKode ? o.Adgangskode : std::string();
    gemKode_ = o.GemKode;
    p_.skaerm.SaetAdgangsfelter(bruger_, kode_, gemKode_);
    if (r.lagerUtilgaengeligt) {
        // Kept for the end of NytValg instead of shown here, where the next status text would
        // cover it.
        kodeNote_ = KodeIkkeHentetTekst();
    }
    GamleKoderFlyttet(r.gamle);
}

void TilslutModel::GamleKoderFlyttet(const GamleKoder& gamle) {
    if (gamle.fundet == 0) {
        return;
    }
    // The copies are handled as soon as one old password was found, also when it could not be kept
    // for good. A failure is reported but does not hold back the warning below.
    const Udfald fjernet = FjernGamleKoderFraKopier(p_.files, p_.defaults.ReadString(p_.store, "BURegFil"));
    if (!fjernet) {
        p_.dialogs.Message(fjernet.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
    // The flag is shared with GemAdgangsoplysninger, so the user is warned once, by whichever of
    // the two comes first.
    if (gamle.kunDenneKoersel > 0 && !kodeIkkeGemtMeldt_) {
        kodeIkkeGemtMeldt_ = true;
        p_.dialogs.Message(GammelKodeIkkeFlyttetTekst(), kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
}

void TilslutModel::GemAdgangsoplysninger() {
    const Adgangsoplysninger data{bruger_, kode_, gemKode_};
    // During a call NytValg changes neither the current name nor the login fields, so the two
    // still belong together here.
    const GemteAdgangsoplysninger r =
        km::GemAdgangsoplysninger(p_.store, p_.secrets, p_.prog.Forbindelsesnavn, data);
    if (r.kodeKunDenneKoersel && !kodeIkkeGemtMeldt_) {
        // The status row is hidden most of the time: the user must know before the password is gone.
        kodeIkkeGemtMeldt_ = true;
        p_.dialogs.Message(KodeIkkeGemtTekst(), kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
}

void TilslutModel::LaesProgrammer() {
    programmer_ = LaesProgramSlots(p_.store, p_.prog.Forbindelsesnoegle);
}

void TilslutModel::StartProgrammer() {
    // Slots count from 1 and the array from 0: slot 1 is programmer_[0] and slot 6 is
    // programmer_[5].
    for (int i = 1; i <= 6; ++i) {
        if (programmer_[static_cast<std::size_t>(i - 1)].chk) {
            KoerProgram(i);
        }
    }
}

void TilslutModel::KoerProgram(int slot) {
    // Other numbers are ignored, which keeps the index below within 0 to 5.
    if (slot < 1 || slot > 6) {
        return;
    }
    km::KoerProgram(programmer_[static_cast<std::size_t>(slot - 1)], p_.shell, p_.dialogs);
}

void TilslutModel::Praesentation() {
    const std::string fil = PraesentationFil(p_.prog.Programmappe);
    std::error_code ec;
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing and leads to the message.
    if (std::filesystem::exists(fil, ec)) {
        p_.shell.ShowHelp(fil);
        return;
    }
    p_.dialogs.Message(Udfyld(Tr("Opstart", "%1 kan ikke finde præsentationsfilen %2."), {kProgramnavn, fil}),
                       Tr("Opstart", "Præsentation"), DlgButtons::Ok, DlgIcon::Warning);
}

void TilslutModel::Hjaelp() {
    p_.shell.ShowHelp(HjaelpFil(p_.prog.Programmappe));
}

void TilslutModel::HjaelpOm(const std::string& emne) {
    p_.shell.ShowHelp(HjaelpEmne(p_.prog.Programmappe, emne));
}

// Resets nothing itself: it tells the user how to do it and then opens the settings, if a handler
// is set.
void TilslutModel::NulstilForbrug() {
    p_.dialogs.Message(Tr("Tilslut", "Nulstil forbruget ved at starte på en ny opgørelsesperiode."),
                       kProgramnavn, DlgButtons::Ok, DlgIcon::Information);
    if (VisIndstillingerGenerelt) {
        VisIndstillingerGenerelt();
    }
}

} // namespace km
