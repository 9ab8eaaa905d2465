/*
 * Runs the wizard that chooses a connection's tariff scheme and edits its prices and programs,
 * without drawing anything itself. Aabn fixes the connection and restores its stored choice;
 * Naeste and Tilbage move between pages, and entering page 2 loads the scheme into ordning_, which
 * the field setters then change. Udfoer stores the result and reloads the live scheme, while
 * Annuller goes back to what is stored. Lukket ends both paths and reloads only if Udfoer has not.
 * The view is told of each change through p_.visning, so state must be updated before the calls
 * that show it.
 */
#include "tariffs/TakstWizard.h"

#include <algorithm>

#include "common/Dialogs.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "common/Text.h"
#include "settings/Noegler.h"
#include "settings/SettingsStore.h"
#include "tariffs/Takstfil.h"

namespace km {

namespace {

// These four prices are shown in the rate grid, so a change to one of them has to redraw it.
bool ErTakst(TekstFelt f) {
    return f == TekstFelt::Takst1 || f == TekstFelt::Takst2 || f == TekstFelt::Takst3 ||
           f == TekstFelt::Takst4;
}

// The slash is kept: "C:/Net/ring.exe" gives "C:/Net/", and a bare file name gives an empty
// folder.
std::string MappeAf(const std::string& sti) {
    const std::size_t slash = sti.rfind('/');
    return slash == std::string::npos ? std::string() : sti.substr(0, slash + 1);
}

// An empty folder stays empty; adding a slash would turn it into the root.
std::string MedSkilletegn(const std::string& mappe) {
    return mappe.empty() || mappe.back() == '/' ? mappe : mappe + "/";
}

} // namespace

// Ignores case, so a stored caption is found however it was capitalised. Callers must handle -1
// before using the result as an index.
int BrugerArtIndeks(const std::string& navn) {
    for (std::size_t i = 0; i < kBrugerArter.size(); ++i) {
        if (SameText(navn, kBrugerArter[i].navn)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TastTilladt(TekstFelt felt, char32_t tast) {
    if ((tast >= U'0' && tast <= U'9') || tast == kBackspace) {
        return true;
    }
    // Only amounts take a decimal comma. Minutes, hours and the megabyte allowance are whole
    // numbers, so there the comma is refused.
    const bool beloeb = felt == TekstFelt::Opkaldstakst || ErTakst(felt) || felt == TekstFelt::MBTakst ||
                        felt == TekstFelt::MBOverTakst;
    return beloeb && tast == U',';
}

std::string Beskrivelse(TakstArt art) {
    switch (art) {
    case TakstArt::I:
    case TakstArt::II:
    case TakstArt::III:
    case TakstArt::IV:
    case TakstArt::Gratis:
        break; // told by their periods and discount
    case TakstArt::InternetStik:
        return Tr("TakstWizard", "Du har et bestemt antal timers opkobling i en given periode.");
    case TakstArt::Data:
        return Tr("TakstWizard", "Du betaler pr. MB med en datakvote i en given periode.");
    }
    // A stored number that is no kind also arrives here, as the switch has no default, and is
    // described as kind I: "2 takstperioder." Kind III gives 3 periods and the text about the
    // discount.
    const TakstArtEgenskaber e = Egenskaber(art);
    const std::string perioder = std::to_string(e.perioder);
    return e.maengderabat
               ? Udfyld(Tr("TakstWizard", "%1 takstperioder. Mængderabat ved lange opkald."), {perioder})
               : Udfyld(Tr("TakstWizard", "%1 takstperioder."), {perioder});
}

std::string NaesteTekst() {
    return Tr("TakstWizard", "&Næste >");
}

std::string UdfoerTekst() {
    return Tr("TakstWizard", "&Udfør");
}

std::string FaneTekst(const ProgramSlot& slot, int slot1) {
    return slot.Beskriv.empty() ? Udfyld(Tr("TakstWizard", "Program %1"), {std::to_string(slot1)})
                                : slot.Beskriv;
}

// Each cell holds a rate number counted from 1, so rate 1 has its price in pris[0]. The first
// index of takst is the period.
TakstGitter BeregnTakstGitter(const TTakstOrdning& o, TakstArt kind) {
    TakstGitter g;
    g.pris = {o.Takst1, o.Takst2, o.Takst3, o.Takst4};
    const int perioder = Egenskaber(kind).perioder;
    if (perioder > 2) {
        g.takst[0] = {1, 2, 3};
        // The second period differs between the kinds: with four periods its middle cell is still
        // rate 2, with three it has already dropped to rate 3.
        g.takst[1] = {2, perioder == 4 ? 2 : 3, 3};
        g.takst[2] = {3, 3, 3};
        // A row of zeros refers to no rate, since three periods leave the fourth row without one.
        g.takst[3] = perioder == 4 ? std::array<int, 3>{4, 4, 4} : std::array<int, 3>{0, 0, 0};
    } else {
        // Loerdag moves only the middle cell of the first period, from rate 1 to rate 2. This is
        // why SaetFlag redraws the grid for that flag.
        g.takst[0] = {1, o.Loerdag ? 2 : 1, 2};
        g.takst[1] = {2, 2, 2};
    }
    return g;
}

SideLayout LayoutFor(TakstArt kind) {
    const TakstArtEgenskaber e = Egenskaber(kind);
    SideLayout l;
    l.afgiftOgNedsat = e.afgiftOgNedsat;
    // The third price is needed by both three and four periods, the fourth price by four alone.
    l.takst3 = e.perioder >= 3;
    l.takst4 = e.perioder == 4;
    l.kvote = e.timekvote;
    l.data = e.dataPris;
    l.rabat = e.maengderabat;
    l.rabatEfter = e.rabatEfterKlokken;
    return l;
}

TakstWizardModel::TakstWizardModel(const TakstWizardPorte& porte) : p_(porte) {}

// An empty name means that no standard scheme is chosen; OpdaterBeskrivelser relies on this to
// avoid looking up a section without a name.
std::string TakstWizardModel::StandardNavn() const {
    return standardValgt_ >= 0 && standardValgt_ < static_cast<int>(standard_.size())
               ? standard_[static_cast<std::size_t>(standardValgt_)]
               : std::string();
}

void TakstWizardModel::Aabn() {
    // A call that starts on another connection meanwhile makes that one current; the wizard stays with
    // the connection it was opened for.
    navn_ = p_.forbindelse.Navn();
    noegle_ = p_.forbindelse.Noegle();
    side_ = 1;
    genindlaest_ = false;
    skrivSynlig_ = false;
    ordning_ = p_.forbindelse.Ordning();
    kind_ = ordning_.Taksttype;
    // The list must be filled before GendanValg, which searches it for the stored name. The first
    // scheme is preselected here and stays so when the connection uses another group.
    FyldStandardListe({});
    GendanValg();
    std::array<std::string, 6> faner;
    for (std::size_t i = 0; i < faner.size(); ++i) {
        faner[i] = FaneTekst(p_.forbindelse.Programmer()[i], static_cast<int>(i) + 1);
    }
    p_.visning.SaetFaner(faner);
    // The first call moves the tab in the view, the second sets the model's own slot and shows its
    // program.
    p_.visning.VaelgFane(0);
    VaelgFane(0);
    p_.visning.SaetSkrivTakstfilSynlig(false);
    p_.visning.SaetOverskrift(Udfyld(Tr("TakstWizard", "Vælg opkaldsordning for forbindelsen %1:"), {navn_}));
    VisSiden();
}

void TakstWizardModel::GendanValg() {
    const std::string& s = noegle_;
    const std::int32_t g = p_.store.Laes(s, noegler::forbindelse::Gruppe);
    // Numbers other than 2 and 3 count as Standard, so the wizard always opens with a valid group.
    gruppe_ = g == 2 ? OrdningsGruppe::Bruger : g == 3 ? OrdningsGruppe::Gratis : OrdningsGruppe::Standard;
    const std::string navn = p_.store.Laes(s, noegler::forbindelse::OrdningNavn);
    if (gruppe_ == OrdningsGruppe::Standard) {
        const auto it = std::find_if(standard_.begin(), standard_.end(),
                                     [&](const std::string& n) { return SameText(n, navn); });
        // A scheme that no longer exists leaves -1, and VisSiden then keeps the next button
        // disabled until another is chosen.
        standardValgt_ = it == standard_.end() ? -1 : static_cast<int>(it - standard_.begin());
    } else if (gruppe_ == OrdningsGruppe::Bruger) {
        // An unknown caption gives -1, which is raised to 0 because brugerValgt_ is used directly
        // as an index into kBrugerArter.
        brugerValgt_ = std::max(0, BrugerArtIndeks(navn));
    }
    p_.visning.SaetGruppe(gruppe_);
    p_.visning.SaetStandardListe(standard_, standardValgt_);
    p_.visning.SaetBrugerValg(brugerValgt_);
    OpdaterBeskrivelser();
    // Uses the stored name and not the selection, so a scheme missing from the list is still named
    // in the title. OpdaterTitel takes over once the user chooses something.
    p_.visning.SaetTitel(
        Udfyld(Tr("TakstWizard", "Takst og programmer for %1 - Opkaldsordning: %2"), {navn_, navn}));
}

void TakstWizardModel::FyldStandardListe(const std::string& vaelg) {
    standard_ = p_.lager.HentStandardOrdninger();
    if (vaelg.empty()) {
        standardValgt_ = standard_.empty() ? -1 : 0;
    } else {
        // A name asked for but not found gives no selection instead of the first scheme, so the
        // user is not moved to other prices unnoticed.
        const auto it = std::find(standard_.begin(), standard_.end(), vaelg);
        standardValgt_ = it == standard_.end() ? -1 : static_cast<int>(it - standard_.begin());
    }
}

// Both descriptions are refreshed whichever group is active, as each belongs to its own list. The
// standard one needs the stored kind, the user one has it in the table.
void TakstWizardModel::OpdaterBeskrivelser() {
    const std::string navn = StandardNavn();
    const TakstArt art = navn.empty() ? TakstArt::I : LaesTakstArt(p_.store, kTaksterRod + navn, TakstArt::I);
    p_.visning.SaetBeskrivelser(Beskrivelse(art),
                                Beskrivelse(kBrugerArter[static_cast<std::size_t>(brugerValgt_)].art));
}

void TakstWizardModel::OpdaterTitel() {
    std::string navn;
    switch (gruppe_) {
    case OrdningsGruppe::Standard:
        navn = StandardNavn();
        break;
    case OrdningsGruppe::Bruger:
        navn = kBrugerArter[static_cast<std::size_t>(brugerValgt_)].navn;
        break;
    case OrdningsGruppe::Gratis:
        navn = Tr("TakstWizard", "Gratis/Ingen registrering");
        break;
    }
    p_.visning.SaetTitel(
        Udfyld(Tr("TakstWizard", "Takst og programmer for %1 - Opkaldsordning: %2"), {navn_, navn}));
}

void TakstWizardModel::VisSiden() {
    p_.visning.VisSide(side_);
    p_.visning.SaetTilbageAktiv(side_ >= 2);
    // A standard scheme must be chosen before there is anything to price or store.
    const bool kan = !(side_ == 1 && gruppe_ == OrdningsGruppe::Standard && standardValgt_ < 0);
    p_.visning.SaetNaeste(side_ == kWizardSider ? UdfoerTekst() : NaesteTekst(), kan);
}

// The group is set first, because the title and the state of the next button are both worked out
// from it.
void TakstWizardModel::VaelgGruppe(OrdningsGruppe gruppe) {
    gruppe_ = gruppe;
    p_.visning.SaetGruppe(gruppe_);
    OpdaterTitel();
    VisSiden();
}

// Picking a scheme also picks its group. The index is stored before VaelgGruppe runs, which reads
// it for the title and for the next button.
void TakstWizardModel::VaelgStandard(int indeks) {
    standardValgt_ = indeks >= 0 && indeks < static_cast<int>(standard_.size()) ? indeks : -1;
    VaelgGruppe(OrdningsGruppe::Standard);
    OpdaterBeskrivelser();
}

void TakstWizardModel::VaelgBruger(int indeks) {
    brugerValgt_ = std::clamp(indeks, 0, static_cast<int>(kBrugerArter.size()) - 1);
    VaelgGruppe(OrdningsGruppe::Bruger);
    OpdaterBeskrivelser();
}

void TakstWizardModel::IndlaesStandardOrdninger() {
    // Remembers the name, as a new list can move the same scheme to another index.
    const std::string foer = StandardNavn();
    // The qualification is needed: inside this class the plain name finds the member function of
    // the same name.
    const auto r = km::IndlaesStandardOrdninger(p_.store, p_.takstFil, p_.dialogs);
    if (!r) {
        return;
    }
    FyldStandardListe(foer);
    p_.visning.SaetStandardListe(standard_, standardValgt_);
    OpdaterBeskrivelser();
    // In the other groups the title does not depend on the list.
    if (gruppe_ == OrdningsGruppe::Standard) {
        OpdaterTitel();
    }
    VisSiden();
    p_.forbindelse.StandardOrdningerIndlaest();
}

void TakstWizardModel::BestemArt() {
    switch (gruppe_) {
    case OrdningsGruppe::Bruger: {
        const BrugerArt& art = kBrugerArter[static_cast<std::size_t>(brugerValgt_)];
        kind_ = art.art;
        const std::string gemt = p_.store.Laes(noegle_, noegler::forbindelse::OrdningNavn);
        // The connection's section holds the values of one user kind only. They are loaded when
        // that is the kind chosen; otherwise the values already in ordning_ are kept as a starting
        // point.
        if (SameText(art.navn, gemt)) {
            p_.lager.LaesTakstOrdning(noegle_, ordning_);
        }
        break;
    }
    case OrdningsGruppe::Gratis:
        kind_ = TakstArt::Gratis;
        // A free scheme has nothing to fill in, so page 2, which Naeste has just reached, is
        // replaced by the last page. Naeste calls VisSiden afterwards and so shows the right one.
        side_ = kWizardSider;
        break;
    case OrdningsGruppe::Standard: {
        const std::string section = kTaksterRod + StandardNavn();
        kind_ = LaesTakstArt(p_.store, section, TakstArt::I);
        p_.lager.LaesTakstOrdning(section, ordning_);
        break;
    }
    }
    // Set after loading, because LaesTakstOrdning also overwrites the kind, and the chosen kind
    // must be the one that is stored later.
    ordning_.Taksttype = kind_;
    p_.visning.SaetLayout(LayoutFor(kind_));
    p_.visning.VisOrdning(ordning_);
    OpdaterGitter();
}

void TakstWizardModel::OpdaterGitter() {
    p_.visning.VisTakstGitter(BeregnTakstGitter(ordning_, kind_));
}

void TakstWizardModel::Naeste() {
    // The same condition as in VisSiden, so the step is refused even if it is asked for while the
    // button is disabled.
    if (side_ == 1 && gruppe_ == OrdningsGruppe::Standard && standardValgt_ < 0) {
        return;
    }
    if (side_ >= kWizardSider) {
        Udfoer();
        return;
    }
    ++side_;
    // This runs each time page 1 is left forwards. Going back and on again therefore reloads a
    // standard scheme and drops price edits that were not stored.
    if (side_ == 2) {
        BestemArt();
    }
    VisSiden();
}

void TakstWizardModel::Tilbage() {
    if (side_ <= 1 || side_ > kWizardSider) {
        return;
    }
    --side_;
    // BestemArt skipped the pages between for a free scheme, so the way back from the last page
    // must skip them too.
    if (gruppe_ == OrdningsGruppe::Gratis && side_ == 3) {
        side_ = 1;
    }
    VisSiden();
}

void TakstWizardModel::Udfoer() {
    // One past the last page marks the wizard as finished, and Tilbage does nothing from there.
    side_ = kWizardSider + 1;
    const std::string& s = noegle_;
    switch (gruppe_) {
    case OrdningsGruppe::Standard:
        p_.lager.GemOrdningsValg(s, gruppe_, StandardNavn(), ordning_);
        break;
    case OrdningsGruppe::Bruger:
        p_.lager.GemOrdningsValg(s, gruppe_, kBrugerArter[static_cast<std::size_t>(brugerValgt_)].navn,
                                 ordning_);
        break;
    case OrdningsGruppe::Gratis:
        p_.lager.GemOrdningsValg(s, gruppe_, {}, ordning_);
        break;
    }
    GemProgrammer();
    // The totals and the quota follow the live scheme, so it is the stored one from here on.
    const bool stadigAktuel = p_.forbindelse.Noegle() == noegle_;
    // The scheme is reloaded even when another connection has become current; only the display of
    // usage below is limited to the wizard's own connection.
    p_.forbindelse.IndlaesTakst();
    // Set before the window closes, so that Lukket does not load the scheme a second time.
    genindlaest_ = true;
    if (!stadigAktuel) {
        p_.visning.Luk();
        return; // the status row and the totals are those of the connection now current
    }
    p_.forbindelse.VisForbrug(true);
    const bool timekvote = Egenskaber(kind_).timekvote;
    p_.forbindelse.VaelgRaekke(timekvote);
    // With an hour quota the usage is read again and then shown again, since the first display
    // came before that reading.
    if (timekvote) {
        p_.forbindelse.LaesForbrug(false);
        p_.forbindelse.VisForbrug(true);
    }
    p_.visning.Luk();
}

void TakstWizardModel::GemProgrammer() {
    namespace k = noegler::forbindelse;
    const std::string& s = noegle_;
    const auto& slots = p_.forbindelse.Programmer();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Stored slots count from 1, as the tab captions do: slots[0] is saved with "1".
        const std::string n = std::to_string(i + 1);
        p_.store.Gem(s, k::ProgramBeskriv, slots[i].Beskriv, n);
        p_.store.Gem(s, k::ProgramSti, slots[i].Sti, n);
        p_.store.Gem(s, k::ProgramParameter, slots[i].Parameter, n);
        p_.store.Gem(s, k::ProgramStart, slots[i].Start, n);
        p_.store.Gem(s, k::ProgramValgt, slots[i].chk, n);
    }
}

void TakstWizardModel::Annuller() {
    // The key is set by Aabn; without one there is no connection to restore from.
    if (!noegle_.empty()) {
        GendanValg();
        // Program edits do not wait for Udfoer but change the slots as they are made, so
        // cancelling has to read the programs again.
        p_.forbindelse.LaesProgrammer();
    }
    p_.visning.Luk();
}

void TakstWizardModel::Lukket() {
    if (!genindlaest_) {
        p_.forbindelse.IndlaesTakst();
    }
    // Cleared for the next opening, where closing without storing must reload again.
    genindlaest_ = false;
}

// Returns a reference into ordning_, so SaetTekst and FeltForladt write through the same mapping
// that they read.
std::string& TakstWizardModel::Tekst(TekstFelt felt) {
    switch (felt) {
    case TekstFelt::Opkaldstakst:
        return ordning_.Opkaldstakst;
    case TekstFelt::Takst1:
        return ordning_.Takst1;
    case TekstFelt::Takst2:
        return ordning_.Takst2;
    case TekstFelt::Takst3:
        return ordning_.Takst3;
    case TekstFelt::Takst4:
        return ordning_.Takst4;
    case TekstFelt::RabatTakst:
        return ordning_.RabatTakst;
    case TekstFelt::MinTilRabat:
        return ordning_.MinTilRabat;
    case TekstFelt::OpkaldsTid:
        return ordning_.OpkaldsTid;
    case TekstFelt::OpkaldsTidNedsat:
        return ordning_.OpkaldsTidNedsat;
    case TekstFelt::NormalTimer:
        return ordning_.NormalTimer;
    case TekstFelt::BilligTimer:
        return ordning_.BilligTimer;
    case TekstFelt::MBTakst:
        return ordning_.MBTakst;
    case TekstFelt::MBKvote:
        return ordning_.MBKvote;
    case TekstFelt::MBOverTakst:
        // The last field leaves the switch to reach the final return, which gives the function a
        // result on every path without a default case.
        break;
    }
    return ordning_.MBOverTakst;
}

void TakstWizardModel::SaetTekst(TekstFelt felt, const std::string& tekst) {
    Tekst(felt) = tekst;
    if (ErTakst(felt)) {
        OpdaterGitter();
    }
}

// An emptied field becomes "0" only when it is left, so the user can clear it and type a new
// value. Model and view are both set, as the view does not know of the change.
void TakstWizardModel::FeltForladt(TekstFelt felt) {
    if (!Tekst(felt).empty()) {
        return;
    }
    Tekst(felt) = "0";
    p_.visning.SaetTekstFelt(felt, "0");
    if (ErTakst(felt)) {
        OpdaterGitter();
    }
}

void TakstWizardModel::SaetTid(TidFelt felt, TDateTime tid) {
    // The value of TidFelt is the index, so this order must follow the enumerators; a new time
    // needs its place in both.
    TDateTime* felter[] = {&ordning_.Periode1, &ordning_.Periode2, &ordning_.Periode3, &ordning_.Periode4,
                           &ordning_.RabatEfter};
    *felter[static_cast<int>(felt)] = tid;
}

void TakstWizardModel::SaetFlag(FlagFelt felt, bool til) {
    // Indexed by the value of FlagFelt in the same way as the times in SaetTid, so the order must
    // not be changed here alone.
    bool* felter[] = {&ordning_.OpkaldNormal,  &ordning_.OpkaldNedsat,  &ordning_.Loerdag,
                      &ordning_.Soendag,       &ordning_.Hellig,        &ordning_.OpkaldVForb,
                      &ordning_.RoeretLoeftes, &ordning_.StartILavTakst};
    *felter[static_cast<int>(felt)] = til;
    if (felt == FlagFelt::Loerdag) {
        OpdaterGitter();
    }
}

void TakstWizardModel::SaetMaaneder(int maaneder) {
    // At least one month and at most a year: 0 becomes 1, and 15 becomes 12.
    ordning_.Maaneder = std::clamp(maaneder, 1, 12);
}

void TakstWizardModel::VaelgFane(int slot) {
    fane_ = std::clamp(slot, 0, 5);
    p_.visning.VisProgram(Slot());
    // The path fields start inactive on each tab; StifeltKlikket activates them one at a time.
    p_.visning.SaetStifeltAktiv(ProgramFelt::Sti, false);
    p_.visning.SaetStifeltAktiv(ProgramFelt::Start, false);
}

void TakstWizardModel::SaetProgramTekst(ProgramFelt felt, const std::string& tekst) {
    ProgramSlot& s = Slot();
    switch (felt) {
    case ProgramFelt::Beskriv:
        s.Beskriv = tekst;
        // The caption follows the typing, and clearing the description brings back the numbered
        // "Program" text.
        p_.visning.SaetFaneTekst(fane_, FaneTekst(s, fane_ + 1));
        break;
    case ProgramFelt::Sti:
        s.Sti = tekst;
        break;
    case ProgramFelt::Parameter:
        s.Parameter = tekst;
        break;
    case ProgramFelt::Start:
        s.Start = tekst;
        break;
    }
}

void TakstWizardModel::SaetKoerVedOpkobling(bool til) {
    Slot().chk = til;
}

void TakstWizardModel::StifeltKlikket(ProgramFelt felt) {
    if (felt == ProgramFelt::Sti || felt == ProgramFelt::Start) {
        p_.visning.SaetStifeltAktiv(felt, true);
    }
}

void TakstWizardModel::SkiftFane(bool tilbage) {
    // Adding 5 modulo 6 is a step back that never goes negative: from tab 0 it gives 5, and
    // forwards from 5 gives 0.
    const int ny = (fane_ + (tilbage ? 5 : 1)) % 6;
    p_.visning.VaelgFane(ny);
    VaelgFane(ny);
}

std::string TakstWizardModel::StiMappe() const {
    return MappeAf(p_.forbindelse.Programmer()[static_cast<std::size_t>(fane_)].Sti);
}

void TakstWizardModel::ProgramValgt(const std::string& sti, bool executable) {
    ProgramSlot& s = Slot();
    s.Sti = sti;
    const std::size_t slash = sti.rfind('/');
    const std::size_t dot = sti.rfind('.');
    // The dot must come after the last slash, or a folder such as "v1.2/" would be taken to hold
    // the extension.
    const bool exe = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                     FoldCase(sti.substr(dot)) == ".EXE";
    // A start folder already filled in is kept; only an empty one is set from the program's own
    // folder, and only for something that can be run.
    if (s.Start.empty() && (executable || exe)) {
        s.Start = MappeAf(sti);
    }
    p_.visning.VisProgram(s);
}

void TakstWizardModel::MappeValgt(const std::string& mappe) {
    Slot().Start = MedSkilletegn(mappe);
    p_.visning.VisProgram(Slot());
}

void TakstWizardModel::BundDobbeltklik() {
    // The double click works only while the current slot's parameter is exactly this text, and
    // then shows or hides the control in turn. Aabn hides it again.
    if (Slot().Parameter != "zq") {
        return;
    }
    skrivSynlig_ = !skrivSynlig_;
    p_.visning.SaetSkrivTakstfilSynlig(skrivSynlig_);
}

void TakstWizardModel::SkrivTakstfil(const std::string& navn) {
    const Udfald r = km::SkrivTakstfil(p_.store, p_.lager, p_.files, ordning_, navn, p_.brugerTakstfil);
    if (!r) {
        p_.dialogs.Message(r.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        return;
    }
    // The name is fetched before the list is replaced, so the same scheme stays selected even if
    // new names move its index.
    FyldStandardListe(StandardNavn());
    p_.visning.SaetStandardListe(standard_, standardValgt_);
    p_.forbindelse.StandardOrdningerIndlaest();
    p_.dialogs.Message(
        Udfyld(Tr("TakstWizard", "Takstordningerne er skrevet til '%1'."), {p_.brugerTakstfil}), kProgramnavn,
        DlgButtons::Ok, DlgIcon::Information);
}

} // namespace km
