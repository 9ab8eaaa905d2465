/*
 * Keeps a working copy of the settings that the dialog edits, checks each change and writes the
 * copy to the store when the user accepts it. Indlaes fills the maps, dates and users from the
 * store and renders them; the edit methods change that copy and answer a refused value by showing
 * a message. OK validates, then Gem writes, while Annuller loads the stored values over the edits.
 * Opret has to run first, since Tal, Tekst and LydfilSti throw on a name not yet loaded. The flag
 * brugerSideAaben_, set by Aabn, decides whether users and identification values can be edited and
 * stored.
 */
#include "app/IndstillingerModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "app/Adgang.h"
#include "app/Autostart.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "common/Sound.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/Registry.h"
#include "settings/SettingsBackup.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {

constexpr const char* kStart = "Start";
// The values of the page "Brugere": they decide who may do what, so they belong to its right.
constexpr std::array<const char*, 3> kBrugerSidensTal = {"Sikkerhed", "IDAfslut", "SekTilID"};
// The upper bound of the two budget limits. They are held in øre, so it amounts to 21474836,47
// kroner.
constexpr std::int32_t kMaks = std::numeric_limits<std::int32_t>::max();

std::string Dec(std::int32_t v) {
    return std::to_string(v);
}

// Whether a settings backup may be restored; the failure says why not.
Udfald KanGendannes(const std::string& fil) {
    std::ifstream in(fil, std::ios::binary);
    if (!in) {
        return Udfald::Fejlet(Udfyld(
            Tr("Indstillinger", "Filen '%1' findes ikke eller kan ikke læses. Intet er ændret."), {fil}));
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file with the UTF-8 mark skips the byte check below, because bytes such as 0x81 are
    // ordinary there: "Á" is C3 81. The loop reads unsigned char, as a signed char would be
    // negative and never equal 0x81.
    const bool utf8 = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    if (!utf8) {
        // NUL and the five bytes that Windows-1252 leaves undefined: not a text file of that code page.
        for (const unsigned char c : bytes) {
            if (c == 0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) {
                return Udfald::Fejlet(
                    Udfyld(Tr("Indstillinger",
                              "Filen '%1' er ikke en tekstfil i tegnsættet Windows-1252. Intet er ændret."),
                           {fil}));
            }
        }
    }
    if (IniFile::Parse(bytes).Sections().empty()) {
        return Udfald::Fejlet(Udfyld(
            Tr("Indstillinger", "Filen '%1' indeholder ingen indstillinger. Intet er ændret."), {fil}));
    }
    return {};
}

} // namespace

// The one list behind the integer values: Indlaes loads a value for each row into tal_, SaetTal
// takes its limits from here, and Vis and Gem walk the resulting map. A row added here is thus
// loaded, shown, checked and stored without further code, but a value that belongs to the users
// page must also be named in kBrugerSidensTal.
const std::vector<IndstilTal>& IndstilTalTabel() {
    static const std::vector<IndstilTal> tabel = {
        {"PeriodeLen", 1, 12},
        {"WinStart", 0, 1},
        {"Tray", 0, 1},
        {"Topvindue", 0, 1},
        {"StartProgVForb", 0, 1},
        {"ISDN", 0, 1},
        {"RoeretLoeftes", 0, 60},
        {"Sprog", 0, 2},
        {"Statusvindue", 0, 2},
        {"VisSamletData", 0, 1},
        {"Titel", 0, 1},
        {"Opkaldsstatus", 0, 1},
        {"Skrift", 0, 0xFFFFFF},
        {"Baggrund", 0, 0xFFFFFF},
        {"LydTid", 0, 9999},
        {"OpkaldsBU", 0, 1},
        {"BUSekunder", 10, 300},
        {"BULog", 0, 1},
        {"BUReg", 0, 1},
        {"GendanReg", 0, 1},
        {"Sikkerhed", 0, 2},
        {"IDAfslut", 0, 1},
        {"SekTilID", 5, 120, 5},
        {"LogAdvarsel", 0, 1},
        {"BudgetAdvarOere", 0, kMaks},
        {"BudgetAfbrydOere", 0, kMaks},
        {"DataAdvarselPct", 0, 100},
        {"DataAfbryd", 0, 1},
        {"DataRaekke", 0, 1},
    };
    return tabel;
}

// Splits the trimmed text at the first comma or point and counts in øre. "250,5" gives 25000 + 5 *
// 10 = 25050 and "250,05" gives 25000 + 5 * 1 = 25005. "250," is taken as 250 kroner, while ",50"
// is refused for want of kroner. A sign, a thousands separator or a second comma fails the digit
// test.
std::optional<std::int32_t> OereAfKroner(const std::string& tekst) {
    const std::string t = Trim(tekst);
    const auto komma = t.find_first_of(",.");
    const std::string kroner = t.substr(0, komma);
    const std::string oere = komma == std::string::npos ? "" : t.substr(komma + 1);
    const auto cifre = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (kroner.empty() || kroner.size() > 8 || oere.size() > 2 || !cifre(kroner) || !cifre(oere)) {
        return std::nullopt;
    }
    std::int32_t v = std::stoi(kroner) * 100;
    if (!oere.empty()) {
        v += std::stoi(oere) * (oere.size() == 1 ? 10 : 1);
    }
    return v;
}

// The ports hold references and the view is kept as one, so the objects behind them must outlive
// the model. Nothing is loaded here; that is left to Opret.
IndstillingerModel::IndstillingerModel(IndstillingerPorte porte, IndstillingerVisning& visning)
    : p_(std::move(porte)), v_(visning) {}

// The order matters: the old users are moved before Indlaes reads the user list, and the colours
// are announced after it, when listeners can find them through Tal.
std::optional<std::string> IndstillingerModel::Opret(TDateTime nu) {
    // Users of an installation of the first version hold their passwords scrambled, not hashed.
    const FlyttedeBrugere flyttet = FlytGamleBrugere(p_.store, p_.hasher);
    if (flyttet.flyttet > 0 || flyttet.fejlet > 0) {
        Besked(FlyttedeBrugereTekst(flyttet), kProgramnavn,
               flyttet.fejlet > 0 ? DlgIcon::Warning : DlgIcon::Information);
    }
    Indlaes();
    AnvendFarver.Send();
    return p_.progLog.ProgLogSkriv(true, nu);
}

std::int32_t IndstillingerModel::Tal(const std::string& navn) const {
    return tal_.at(navn);
}

// Returns a reference into tekst_, so the text seen through it changes with a later edit or
// reload.
const std::string& IndstillingerModel::Tekst(const std::string& navn) const {
    return tekst_.at(navn);
}

std::string IndstillingerModel::LydfilSti() const {
    // The km:: prefix picks the free function; without it the name would find this member, which
    // takes no arguments.
    return km::LydfilSti(tekst_.at("Lydfil"), p_.defaults.context().programmappe);
}

// Replaces the whole working copy, so unsaved edits are lost and no user is selected afterwards.
// GendanNu and Annuller therefore save valgt_ before the call and put it back after it.
void IndstillingerModel::Indlaes() {
    for (const IndstilTal& t : IndstilTalTabel()) {
        tal_[t.navn] = p_.defaults.ReadInteger(p_.store, t.navn);
    }
    for (const char* navn : kIndstilTekster) {
        tekst_[navn] = p_.defaults.ReadString(p_.store, navn);
    }
    startDato_ = DateOf(p_.defaults.ReadDate(p_.store, "StartDato"));
    slutDato_ = DateOf(p_.defaults.ReadDate(p_.store, "SlutDato"));
    gemteBrugere_ = LaesBrugere(p_.store);
    // Two copies on purpose: the users page edits brugere_, while gemteBrugere_, which Brugere()
    // hands out, stays as stored until Gem.
    brugere_ = gemteBrugere_;
    valgt_ = -1;
    // Needs tekst_ filled, as LydfilSti looks "Lydfil" up there.
    LydfilValgt.Send(LydfilSti());
    Vis();
}

void IndstillingerModel::Vis() {
    for (const auto& [navn, vaerdi] : tal_) {
        v_.VisTal(navn, vaerdi);
    }
    for (const auto& [navn, tekst] : tekst_) {
        v_.VisTekst(navn, tekst);
    }
    v_.VisDato("StartDato", startDato_);
    v_.VisDato("SlutDato", slutDato_);
    VisIdentifikation();
    VisBrugerListe();
}

// Vis covers values, dates and users. The log rows and the pages come from the last VisProgLog and
// VisSider calls, and are left out if there has been none.
void IndstillingerModel::VisAlt() {
    Vis();
    if (logRaekker_) {
        v_.VisProgLog(*logRaekker_);
    }
    if (sider_) {
        v_.VisSider(sider_->brugere, sider_->log, sider_->aktiv);
    }
}

void IndstillingerModel::VisSider(bool brugere, bool log, IndstilSideId aktiv) {
    sider_ = Sider{brugere, log, aktiv};
    v_.VisSider(brugere, log, aktiv);
}

void IndstillingerModel::VisProgLog(std::vector<ProgLogRaekke> raekker) {
    // Read before the move on the next line, which empties raekker. NulstilLog relies on this flag
    // to do nothing for an empty list.
    logListeTom_ = raekker.empty();
    logRaekker_ = std::move(raekker);
    v_.VisProgLog(*logRaekker_);
}

void IndstillingerModel::VisIdentifikation() {
    // Follows the edited value in tal_, not the stored one, so the two controls react as soon as
    // "Sikkerhed" is changed.
    const bool aktiv = tal_["Sikkerhed"] != SikkerhedKode(Sikkerhed::Aldrig);
    v_.SaetAktiv(IndstilKontrol::IDAfslut, aktiv);
    v_.SaetAktiv(IndstilKontrol::SekTilID, aktiv);
}

// The meeting point after each change to the users or the selection: it draws the names, enables
// the buttons that need a user and shows that user's rights, or all rights unticked when none is
// selected.
void IndstillingerModel::VisBrugerListe() {
    std::vector<std::string> navne;
    for (const TBruger& b : brugere_) {
        navne.push_back(b.Navn);
    }
    // The list may have become shorter since valgt_ was set, for instance after a restore. An
    // index past the end is dropped here, before it is used to look up a user below.
    if (valgt_ >= static_cast<int>(brugere_.size())) {
        valgt_ = -1;
    }
    v_.VisBrugere(navne, valgt_);
    const bool valgt = valgt_ >= 0;
    v_.SaetAktiv(IndstilKontrol::Rettigheder, valgt);
    v_.SaetAktiv(IndstilKontrol::Rediger, valgt);
    v_.SaetAktiv(IndstilKontrol::SletBruger, valgt);
    v_.VisRettigheder(valgt ? ValgAfRettigheder(brugere_[static_cast<std::size_t>(valgt_)].Rettigheder)
                            : std::array<bool, kAntalRettigheder>{});
}

void IndstillingerModel::Besked(const std::string& tekst, const std::string& titel, DlgIcon ikon) {
    p_.dialogs.Message(tekst, titel, DlgButtons::Ok, ikon);
}

// A refusal returns before any state is touched, so the pages and brugerSideAaben_ stay as they
// were. On success the flag is set anew for each opening, which keeps the users page closed to
// edits unless the opener is Brugere.
bool IndstillingerModel::Aabn(IndstilAabner aabner, Adgang& adgang) {
    if (aabner == IndstilAabner::Log) {
        // The run log holds who closed the program improperly: only someone who may change the settings
        // may acknowledge it.
        if (!adgang.HarAdgang(retIndstillinger)) {
            return false;
        }
        brugerSideAaben_ = false;
        VisSider(false, true, IndstilSideId::Log);
        return true;
    }
    const bool brugerSide = aabner == IndstilAabner::Brugere;
    const IndstilAabning a = AabnIndstillinger(adgang, p_.store, brugerSide, brugere_.size(), valgt_ >= 0);
    if (!a.tilladt) {
        return false;
    }
    brugerSideAaben_ = brugerSide;
    // Must come before VisBrugerListe, which draws the selection.
    if (a.vaelgFoersteBruger) {
        valgt_ = 0;
    }
    const IndstilSideId side = brugerSide ? IndstilSideId::Brugere
                               : aabner == IndstilAabner::Sikkerhedskopiering
                                   ? IndstilSideId::Sikkerhedskopiering
                                   : IndstilSideId::Generelt;
    VisSider(brugerSide, brugerSide, side);
    VisBrugerListe();
    if (brugerSide) {
        VisLog(false);
    }
    return true;
}

// A name outside the table is ignored, and so is a value of the users page while that page is not
// open. A refused value is overwritten in the view with the one in tal_, so that control and model
// agree again.
void IndstillingerModel::SaetTal(const std::string& navn, std::int32_t vaerdi) {
    const auto& tabel = IndstilTalTabel();
    const auto it =
        std::find_if(tabel.begin(), tabel.end(), [&](const IndstilTal& t) { return navn == t.navn; });
    if (it == tabel.end() || (PaaBrugerSiden(navn) && !brugerSideAaben_)) {
        return;
    }
    // The step is counted from the minimum. For "SekTilID" (5 to 120, step 5) 35 passes, as 30 % 5
    // is 0, and 37 is refused, as 32 % 5 is 2. With step 1 the remainder is 0 for every value in
    // range.
    if (vaerdi < it->min || vaerdi > it->max || (vaerdi - it->min) % it->trin != 0) {
        const std::string tekst =
            it->trin > 1 ? Udfyld(Tr("Indstillinger",
                                     "Værdien %1 er ugyldig. Den skal ligge fra %2 til %3 i trin på %4."),
                                  {Dec(vaerdi), Dec(it->min), Dec(it->max), Dec(it->trin)})
                         : Udfyld(Tr("Indstillinger", "Værdien %1 er ugyldig. Den skal ligge fra %2 til %3."),
                                  {Dec(vaerdi), Dec(it->min), Dec(it->max)});
        Besked(tekst, Tr("Indstillinger", "Ugyldig værdi"));
        v_.VisTal(navn, tal_[navn]);
        return;
    }
    tal_[navn] = vaerdi;
    if (navn == "Sikkerhed") {
        VisIdentifikation();
    }
}

void IndstillingerModel::SaetDato(const std::string& navn, TDateTime dato) {
    (navn == "StartDato" ? startDato_ : slutDato_) = DateOf(dato);
}

// Only the text is judged here; the amount in øre then goes through SaetTal, which checks the
// range and stores it in tal_.
void IndstillingerModel::SaetBudget(const std::string& navn, const std::string& kroner) {
    const std::optional<std::int32_t> oere = OereAfKroner(kroner);
    if (!oere) {
        Besked(Udfyld(Tr("Indstillinger",
                         "'%1' er ikke et beløb i kroner. Skriv f.eks. 250 eller 250,50 (0 slår det fra)."),
                      {kroner}),
               Tr("Indstillinger", "Ugyldigt beløb"));
        v_.VisTal(navn, tal_[navn]);
        return;
    }
    SaetTal(navn, *oere);
}

void IndstillingerModel::VaelgLydfil(const std::string& fil) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined counts as missing,
    // just as a folder does.
    if (!std::filesystem::is_regular_file(fil, ec)) {
        Besked(Udfyld(Tr("Indstillinger", "Lydfilen '%1' findes ikke."), {fil}),
               Tr("Indstillinger", "Vælg lydfil"));
        return;
    }
    tekst_["Lydfil"] = fil;
    v_.VisTekst("Lydfil", fil);
    // Sent at once, before OK, so that listeners get the new sound. Annuller takes it back,
    // because Indlaes sends the stored file again.
    LydfilValgt.Send(LydfilSti());
}

void IndstillingerModel::AfspilLyd() {
    if (!p_.sound.Play(LydfilSti())) {
        Besked(Udfyld(Tr("Indstillinger", "Lydfilen '%1' kan ikke afspilles."), {tekst_["Lydfil"]}),
               Tr("Indstillinger", "Afspil lydfil"));
    }
}

void IndstillingerModel::VaelgBackupfil(const std::string& fil) {
    if (fil.empty()) {
        return;
    }
    tekst_["BURegFil"] = fil;
    v_.VisTekst("BURegFil", fil);
}

// The folder is created as soon as it is chosen, while the path waits in tekst_ for OK. If
// creation fails, the old path is kept.
void IndstillingerModel::VaelgDatamappe(const std::string& mappe) {
    if (mappe.empty()) {
        return;
    }
    const std::error_code ec = p_.files.CreateFolders(mappe);
    if (ec) {
        Besked(Udfyld(Tr("Indstillinger", "Mappen '%1' kan ikke oprettes: %2."),
                      {mappe, ec == std::errc::not_a_directory ? Tr("Indstillinger", "ikke en mappe")
                                                               : ec.message()}),
               Tr("Indstillinger", "Vælg mappe til opkaldsdata"), DlgIcon::Error);
        return;
    }
    tekst_["Opkaldsmappe"] = WithFolderSlash(mappe);
    v_.VisTekst("Opkaldsmappe", tekst_["Opkaldsmappe"]);
}

bool IndstillingerModel::PaaBrugerSiden(const std::string& navn) const {
    // Comparing a std::string with the table's const char* compares the characters, not the
    // pointers.
    return std::find(kBrugerSidensTal.begin(), kBrugerSidensTal.end(), navn) != kBrugerSidensTal.end();
}

// An index outside the list means no selection, which also turns off the buttons that need a user.
void IndstillingerModel::VaelgBruger(int index) {
    if (!brugerSideAaben_) {
        return;
    }
    valgt_ = index >= 0 && index < static_cast<int>(brugere_.size()) ? index : -1;
    VisBrugerListe();
}

// Unpacks the user's rights into one bool per item, changes one and packs them again. Only
// brugere_ is touched, so the access check keeps using the old rights until OK.
void IndstillingerModel::SaetRettighed(std::size_t item, bool valgt) {
    if (!brugerSideAaben_ || valgt_ < 0 || item >= kAntalRettigheder) {
        return;
    }
    TBruger& b = brugere_[static_cast<std::size_t>(valgt_)];
    auto rettigheder = ValgAfRettigheder(b.Rettigheder);
    rettigheder[item] = valgt;
    b.Rettigheder = RettighederAfValg(rettigheder);
}

void IndstillingerModel::NyBruger() {
    if (!brugerSideAaben_) {
        return;
    }
    // The free function adds to brugere_ and gives the index of the new user, which becomes the
    // selected one. Without a result the selection stays.
    if (const auto ny = km::NyBruger(brugere_, p_.indtast, p_.dialogs, p_.hasher)) {
        valgt_ = static_cast<int>(*ny);
    }
    VisBrugerListe();
}

void IndstillingerModel::RedigerBruger() {
    if (!brugerSideAaben_ || valgt_ < 0) {
        return;
    }
    km::RedigerBruger(brugere_, static_cast<std::size_t>(valgt_), p_.indtast, p_.dialogs, p_.hasher);
    VisBrugerListe();
}

void IndstillingerModel::SletBruger() {
    if (!brugerSideAaben_ || valgt_ < 0) {
        return;
    }
    brugere_.erase(brugere_.begin() + valgt_);
    // After the erase the old index would point at the next user: with A, B, C and B deleted,
    // index 1 is C. Clearing it keeps a second click from deleting C.
    valgt_ = -1;
    VisBrugerListe();
}

// Exports from the store, so edits not yet accepted with OK are not in the backup. The file name,
// however, is the one now chosen in the dialog.
void IndstillingerModel::SikkerhedskopiNu() {
    const Udfald r = EksporterIndstillinger(p_.store, p_.files, tekst_["BURegFil"]);
    if (!r) {
        Besked(r.Besked(), Tr("Indstillinger", "Lav sikkerhedskopi"), DlgIcon::Error);
    }
}

void IndstillingerModel::GendanNu() {
    // A reference into tekst_, which Indlaes overwrites further down. Do not use fil after that
    // call; it may then name another file.
    const std::string& fil = tekst_["BURegFil"];
    const DlgAnswer svar =
        p_.dialogs.Message(Udfyld(Tr("Indstillinger", "Ønsker du at gendanne Registreringsdatabasen fra "
                                                      "filen '%1'?\r\nDe nuværende data overskrives!"),
                                  {fil}),
                           Tr("Indstillinger", "Gendan Registreringsdatabasen"), DlgButtons::YesNo,
                           DlgIcon::Warning, DlgAnswer::No);
    if (svar != DlgAnswer::Yes) {
        return;
    }
    // Checked before the import, so that a file refused here leaves the store as it was.
    if (const Udfald kan = KanGendannes(fil); !kan) {
        Besked(kan.Besked(), Tr("Indstillinger", "Gendan Registreringsdatabasen"), DlgIcon::Warning);
        return;
    }
    const Udfald r = ImporterIndstillinger(p_.store, p_.files, fil, SpoergOmProgrammer(p_.dialogs, fil));
    if (!r) {
        Besked(r.Besked(), Tr("Indstillinger", "Gendan Registreringsdatabasen"), DlgIcon::Error);
    }
    const int valgt = valgt_;
    // Runs after a failed import too, so the dialog shows what the store holds now rather than
    // what it held before.
    Indlaes();
    valgt_ = valgt;
    VisBrugerListe();
}

// Uses the "LogAdvarsel" value as edited in the dialog, whether or not it has been stored.
void IndstillingerModel::VisLog(bool visAlle) {
    ProgLogVisning vis = p_.progLog.ProgLogVis(visAlle, tal_["LogAdvarsel"] != 0);
    if (vis.meddelelse) {
        Besked(*vis.meddelelse, Tr("Indstillinger", "Log"), DlgIcon::Warning);
    }
    if (vis.filFindes) {
        VisProgLog(std::move(vis.raekker));
    }
}

void IndstillingerModel::VisAlleLog() {
    v_.SaetTimeglas(true);
    VisLog(true);
    v_.SaetTimeglas(false);
}

void IndstillingerModel::NulstilLog() {
    if (logListeTom_) {
        return;
    }
    if (p_.dialogs.Message(NulstilSpoergsmaal(), NulstilTitel(), DlgButtons::YesNo, DlgIcon::Question,
                           DlgAnswer::No) != DlgAnswer::Yes) {
        return;
    }
    if (const auto fejl = p_.progLog.ProgLogNulstil()) {
        Besked(*fejl, NulstilTitel(), DlgIcon::Error);
    }
    // Lists the log again whether the reset succeeded or failed.
    VisLog(false);
}

bool IndstillingerModel::ProgLogVisVedStart() {
    // The warning belongs to the stored option, which the dialog holds while it is closed.
    const ProgLogVisning vis = p_.progLog.ProgLogVis(false, tal_["LogAdvarsel"] != 0);
    if (vis.filFindes) {
        VisProgLog(vis.raekker);
    }
    return vis.spoerg;
}

void IndstillingerModel::OK() {
    // With security set to never and no users there is nobody to hold the right, so that setup is
    // accepted. In other cases at least one user must be able to change the users, or nobody could
    // open that page again.
    const bool aldrigUdenBrugere = tal_["Sikkerhed"] == SikkerhedKode(Sikkerhed::Aldrig) && brugere_.empty();
    if (!aldrigUdenBrugere && !NogenMaaAendreBrugere(brugere_)) {
        Besked(Tr("Indstillinger",
                  "Der skal være mindst én bruger med ret til at ændre i brugeropsætningen, for at "
                  "opsætningen er gyldig."),
               Tr("Indstillinger", "Fejl i tildeling af rettigheder"));
        return;
    }
    // Equal dates pass, giving a period of a single day.
    if (slutDato_ < startDato_) {
        Besked(Tr("Indstillinger", "Opgørelsesperioden er ugyldig, da startdatoen ligger efter slutdatoen."),
               Tr("Indstillinger", "Ugyldig opgørelsesperiode"));
        return;
    }
    // Gem must come before Lukket, which clears the flag that lets the users page be written, and
    // before Anvend, whose listeners expect stored settings.
    Gem();
    Anvend.Send();
    Lukket();
    v_.Luk();
}

void IndstillingerModel::Lukket() {
    brugerSideAaben_ = false;
}

// Writes the whole working copy, changed or not. The users and the identification values are left
// out unless the dialog was opened on their page.
void IndstillingerModel::Gem() {
    // One durable step: a cut never leaves some of the new values beside the old ones.
    RegistryBatch batch(p_.store.registry());
    bool ok = true;
    for (const auto& [navn, vaerdi] : tal_) {
        if (!PaaBrugerSiden(navn) || brugerSideAaben_) {
            // The write stands to the left of &&, so it is carried out even when an earlier one
            // failed. With ok first, one failure would skip all that follow.
            ok = p_.store.WriteInteger(kStart, navn, vaerdi) && ok;
        }
    }
    for (const auto& [navn, tekst] : tekst_) {
        ok = p_.store.WriteString(kStart, navn, tekst) && ok;
    }
    ok = p_.store.WriteDate(kStart, "StartDato", startDato_) && ok;
    ok = p_.store.WriteDate(kStart, "SlutDato", slutDato_) && ok;
    if (brugerSideAaben_) {
        ok = GemBrugere(p_.store, brugere_) && ok;
        // Assigned into the existing object, so references obtained from Brugere() stay valid and
        // see the new users.
        gemteBrugere_ = brugere_;
    }
    ok = batch.Afslut() && ok;
    if (!ok) {
        Besked(Tr("Indstillinger", "Nogle af indstillingerne kunne ikke gemmes."), kProgramnavn,
               DlgIcon::Error);
    }
    const Udfald autostart = tal_["WinStart"] != 0 ? p_.autostart.Skriv() : p_.autostart.Fjern();
    if (!autostart) {
        Besked(autostart.Besked(), Tr("Indstillinger", "Kør ved opstart"), DlgIcon::Error);
    }
}

// Loading the stored values is what discards the edits. The selection is carried over, and
// VisBrugerListe drops it if the stored list is too short for it.
void IndstillingerModel::Annuller() {
    const int valgt = valgt_;
    Indlaes();
    valgt_ = valgt;
    VisBrugerListe();
    Lukket();
    v_.Luk();
}

} // namespace km
