/*
 * Drives the tariff wizard's model without a window and checks what it shows, stores and asks of
 * the connection. A test opens the wizard with Aabn, makes choices, steps with Naeste and Tilbage,
 * and ends with Lukket, after Annuller when it cancels. The model answers by calling VisteWizard,
 * which keeps the last value told, and FakeForbindelse, which logs the calls in order; the
 * settings lie in memory, where the tests read the outcome. The tests that need no wizard run the
 * rules for grid, keys, descriptions and page layout from tables.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/KoerProgram.h"
#include "common/Faelles.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "support/PaaEngelsk.h"
#include "support/PlainDurableFiles.h"
#include "tariffs/TakstWizard.h"

using namespace km;

namespace {

// What the window shows, as the model last told it.
struct VisteWizard : TakstWizardVisning {
    std::string titel, overskrift, naeste;
    // The starting numbers lie outside the pages, tabs and list places the tests expect, so a
    // check cannot pass before the model has made its call.
    int side = 0, fane = -1, standardValgt = -2;
    bool tilbage = false, naesteAktiv = false, skriv = false, lukket = false;
    OrdningsGruppe gruppe{};
    SideLayout layout;
    TakstGitter gitter;
    std::array<std::string, 6> faner;
    ProgramSlot program;
    std::vector<std::string> standard;
    std::string standardBeskrivelse, brugerBeskrivelse;
    std::map<TekstFelt, std::string> tekster;

    void SaetTitel(const std::string& t) override { titel = t; }
    void SaetOverskrift(const std::string& t) override { overskrift = t; }
    void VisSide(int s) override { side = s; }
    void SaetTilbageAktiv(bool a) override { tilbage = a; }
    void SaetNaeste(const std::string& t, bool a) override { naeste = t, naesteAktiv = a; }
    void SaetGruppe(OrdningsGruppe g) override { gruppe = g; }
    void SaetStandardListe(const std::vector<std::string>& n, int v) override {
        standard = n, standardValgt = v;
    }
    // The empty overrides here and below take calls that these tests do not check.
    void SaetBrugerValg(int) override {}
    void SaetBeskrivelser(const std::string& s, const std::string& b) override {
        standardBeskrivelse = s, brugerBeskrivelse = b;
    }
    void SaetLayout(const SideLayout& l) override { layout = l; }
    void VisOrdning(const TTakstOrdning&) override {}
    void SaetTekstFelt(TekstFelt f, const std::string& t) override { tekster[f] = t; }
    void VisTakstGitter(const TakstGitter& g) override { gitter = g; }
    void SaetFaner(const std::array<std::string, 6>& t) override { faner = t; }
    // s counts from 0, so the tab first captioned "Program 3" is faner[2].
    void SaetFaneTekst(int s, const std::string& t) override { faner[static_cast<std::size_t>(s)] = t; }
    void VaelgFane(int s) override { fane = s; }
    void VisProgram(const ProgramSlot& p) override { program = p; }
    void SaetStifeltAktiv(ProgramFelt, bool) override {}
    void SaetSkrivTakstfilSynlig(bool s) override { skriv = s; }
    void Luk() override { lukket = true; }
};

// Stands for the connection being edited. The calls in kald keep their order, because the tests
// check the sequence as well as the calls themselves.
struct FakeForbindelse : TakstWizardForbindelse {
    TTakstOrdning live;
    std::array<ProgramSlot, 6> slots{};
    std::vector<std::string> kald;
    SettingsStore* store = nullptr;

    std::string Navn() const override { return "Modem"; }
    std::string Noegle() const override { return noegle; }
    // A plain member, so a test can make another connection current while the wizard is open; Navn
    // still answers "Modem".
    std::string noegle = ForbindelsesNoegle("Modem");
    const TTakstOrdning& Ordning() const override { return live; }
    // Hands out the array itself. Edits in the wizard therefore reach slots at once, before
    // anything is stored, and the tests read them there.
    std::array<ProgramSlot, 6>& Programmer() override { return slots; }
    // Replaces all six slots with the stored ones, under the key that is current at the time of
    // the call. store must be set first.
    void LaesProgrammer() override {
        kald.push_back("LaesProgrammer");
        slots = LaesProgramSlots(*store, Noegle());
    }
    // Logged only: live keeps the values the test gave it, whatever the wizard has stored.
    void IndlaesTakst() override { kald.push_back("IndlaesTakst"); }
    void LaesForbrug(bool r) override { kald.push_back(r ? "LaesForbrug(true)" : "LaesForbrug(false)"); }
    void VisForbrug(bool t) override { kald.push_back(t ? "VisForbrug(true)" : "VisForbrug(false)"); }
    void VaelgRaekke(bool k) override { kald.push_back(k ? "VaelgRaekke(kvote)" : "VaelgRaekke(hoved)"); }
    void StandardOrdningerIndlaest() override { kald.push_back("StandardOrdningerIndlaest"); }
};

struct WizardFixture : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::RecordingDialogs dialogs;
    test::PlainDurableFiles files;
    TakstLager lager{store, dialogs, Regional::Danish()};
    VisteWizard vis;
    FakeForbindelse forb;
    // Built from the members above it, so it must stay below them; it is then also destroyed
    // before them.
    TakstWizardModel wizard{
        TakstWizardPorte{store, lager, dialogs, vis, forb, files, "/x/takster.km2", "/y/takster.km2"}};
    const std::string km = ForbindelsesNoegle("Modem");

    void SetUp() override {
        // The pointer starts as null and LaesProgrammer follows it, so it is set before any test
        // can cancel the wizard.
        forb.store = &store;
        // Two standard schemes with different kinds and prices. Alfa comes first in the list, so
        // index 0 means kind 3 at "31" in the tests below.
        store.WriteString("Takster\\Alfa", "Taksttype", "3");
        store.WriteString("Takster\\Alfa", "Takst1", "31");
        store.WriteString("Takster\\TeleDanmark", "Taksttype", "1");
        store.WriteString("Takster\\TeleDanmark", "Takst1", "29");
    }
};

} // namespace

TEST_F(WizardFixture, OpeningRestoresTheStoredChoice) {
    // The choice has to be stored before Aabn, which is where the wizard picks it up.
    store.WriteString(km, "Gruppe", "1");
    store.WriteString(km, "OrdningNavn", "Alfa");
    wizard.Aabn();
    EXPECT_EQ(vis.side, 1);
    EXPECT_FALSE(vis.tilbage);
    EXPECT_EQ(vis.naeste, "&Næste >");
    EXPECT_EQ(vis.overskrift, "Vælg opkaldsordning for forbindelsen Modem:");
    EXPECT_EQ(vis.titel, "Takst og programmer for Modem - Opkaldsordning: Alfa");
    EXPECT_EQ(vis.standard, (std::vector<std::string>{"Alfa", "TeleDanmark"}));
    EXPECT_EQ(vis.standardValgt, 0);
    EXPECT_EQ(vis.standardBeskrivelse, "3 takstperioder. Mængderabat ved lange opkald.");
    EXPECT_EQ(vis.faner[2], "Program 3");
    // The title follows the group at once, without a step to the next page.
    wizard.VaelgGruppe(OrdningsGruppe::Gratis);
    EXPECT_EQ(vis.titel, "Takst og programmer for Modem - Opkaldsordning: Gratis/Ingen registrering");
}

// In English the title names the connection and the scheme where the English puts them, while a user
// kind's name, which the settings store as the scheme's name, stays as it is stored.
TEST_F(WizardFixture, InEnglishTheCaptionsAreEnglishAndTheStoredSchemeNameIsNot) {
    // Must exist before Aabn, which already sends the captions of the first page.
    const test::PaaEngelsk engelsk;
    wizard.Aabn();
    EXPECT_EQ(vis.naeste, "&Next >");
    EXPECT_EQ(vis.overskrift, "Choose the tariff scheme for the connection Modem:");
    wizard.VaelgBruger(1);
    EXPECT_EQ(vis.titel, "Rates and programs for Modem - Tariff scheme: Taksttype II");
    EXPECT_EQ(vis.faner[0], "Program 1");
    // Naeste on the last page takes Side beyond kWizardSider, which ends the loop. Looping on Side
    // rather than counting steps keeps this right for groups that skip pages.
    while (wizard.Side() <= kWizardSider) {
        wizard.Naeste();
    }
    wizard.Lukket();
    EXPECT_EQ(store.ReadString(km, "OrdningNavn", ""), "Taksttype II");
}

TEST_F(WizardFixture, TheFreeGroupSkipsPagesTwoAndThreeBothWays) {
    wizard.Aabn();
    wizard.VaelgGruppe(OrdningsGruppe::Gratis);
    // The free group goes from page 1 to 4 and back to 1. The standard group then walks 1, 2, 3,
    // 4, and Tilbage from there gives 3.
    wizard.Naeste();
    EXPECT_EQ(vis.side, 4);
    EXPECT_EQ(vis.naeste, "&Udfør");
    EXPECT_EQ(wizard.Kind(), TakstArt::Gratis);
    wizard.Tilbage();
    EXPECT_EQ(vis.side, 1);
    EXPECT_FALSE(vis.tilbage);
    wizard.VaelgGruppe(OrdningsGruppe::Standard);
    wizard.Naeste();
    EXPECT_EQ(vis.side, 2);
    wizard.Naeste();
    wizard.Naeste();
    wizard.Tilbage();
    EXPECT_EQ(vis.side, 3);
}

TEST_F(WizardFixture, AnotherUserKindStartsFromTheValuesLoadedNotTheStoredOnes) {
    store.WriteString(km, "Gruppe", "2");
    store.WriteString(km, "OrdningNavn", "Taksttype II");
    // Two prices tell the sources apart: "77" is stored for kind II, "55" is in the live scheme.
    // Choosing kind III must give "55" with the kind changed to III; returning to kind II, the
    // stored choice, must give "77".
    store.WriteString(km, "Takst1", "77");
    forb.live.Takst1 = "55"; // the live scheme, loaded from the connection before
    wizard.Aabn();
    wizard.VaelgBruger(2); // "Taksttype III"
    wizard.Naeste();
    EXPECT_EQ(wizard.Ordning().Takst1, "55");
    EXPECT_EQ(wizard.Kind(), TakstArt::III);
    // Back to page 1 and forward again, because the scheme is checked after page 2 has been
    // entered with the new choice.
    wizard.Tilbage();
    wizard.VaelgBruger(1); // the stored one
    wizard.Naeste();
    EXPECT_EQ(wizard.Ordning().Takst1, "77");
    EXPECT_EQ(wizard.Ordning().Taksttype, TakstArt::II);
}

TEST_F(WizardFixture, EnteringPageTwoAgainReloadsTheStandardScheme) {
    wizard.Aabn();
    wizard.VaelgStandard(0);
    wizard.Naeste();
    // The edit changes the working scheme and the grid at once but not the stored scheme. Entering
    // page 2 again reads Alfa anew, so "1" gives way to "31".
    wizard.SaetTekst(TekstFelt::Takst1, "1");
    EXPECT_EQ(vis.gitter.pris[0], "1");
    wizard.Tilbage();
    wizard.Naeste();
    EXPECT_EQ(wizard.Ordning().Takst1, "31");
    EXPECT_EQ(vis.gitter.pris[0], "31");
    // Alfa is of kind 3, which has a third rate but no fields for a call charge and reduced rate.
    EXPECT_TRUE(vis.layout.takst3);
    EXPECT_FALSE(vis.layout.afgiftOgNedsat);
}

TEST(TakstGitter, CellsFollowTheKindAndSaturday) {
    TTakstOrdning o;
    const struct {
        const char* name;
        std::int32_t kind;
        bool loerdag;
        // Four rows of three cells, each cell the number of the rate that applies. Kind 4 uses 1
        // to 4, kind 3 stops at 3 and kinds 1 and 2 at 2; a row that the kind lacks is all 0.
        // Saturday is the middle column: the first row is {1, 1, 2} in the case without the
        // Saturday reduction and {1, 2, 2} in the case with it.
        std::array<std::array<int, 3>, 4> takst;
    } cases[] = {
        {"kind 3", 3, false, {{{1, 2, 3}, {2, 3, 3}, {3, 3, 3}, {0, 0, 0}}}},
        {"kind 4", 4, false, {{{1, 2, 3}, {2, 2, 3}, {3, 3, 3}, {4, 4, 4}}}},
        {"kind 1", 1, false, {{{1, 1, 2}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}}}},
        {"kind 2, Saturday reduced", 2, true, {{{1, 2, 2}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // o is shared by all cases, so Loerdag is set each time. The kind is passed on its own and
        // is not taken from o.
        o.Loerdag = c.loerdag;
        EXPECT_EQ(BeregnTakstGitter(o, TakstArtAfKode(c.kind)).takst, c.takst);
    }
}

TEST(TakstWizardRegler, KeyFiltersAndDescriptions) {
    // The comma is the decimal sign of the price fields, so a full stop is refused there.
    // RabatTakst takes no comma, and backspace must pass the filter or typing could not be
    // corrected.
    EXPECT_TRUE(TastTilladt(TekstFelt::Takst2, U','));
    EXPECT_TRUE(TastTilladt(TekstFelt::Opkaldstakst, U'7'));
    EXPECT_FALSE(TastTilladt(TekstFelt::RabatTakst, U','));
    EXPECT_FALSE(TastTilladt(TekstFelt::NormalTimer, U'a'));
    EXPECT_TRUE(TastTilladt(TekstFelt::MinTilRabat, kBackspace));
    EXPECT_FALSE(TastTilladt(TekstFelt::Takst1, U'.'));
    const struct {
        std::int32_t kode;
        const char* beskrivelse;
    } arter[] = {
        {1, "2 takstperioder."},
        {2, "2 takstperioder. Mængderabat ved lange opkald."},
        {3, "3 takstperioder. Mængderabat ved lange opkald."},
        {4, "4 takstperioder. Mængderabat ved lange opkald."},
        {9, "Du har et bestemt antal timers opkobling i en given periode."},
        {10, "2 takstperioder."},
        {11, "Du betaler pr. MB med en datakvote i en given periode."},
        {5, "2 takstperioder."}, // a stored number that is no kind reads as kind I
    };
    for (const auto& a : arter) {
        SCOPED_TRACE(a.kode);
        // The number goes through TakstArtAfKode first, as a stored one would, and that is what
        // turns the unknown 5 into kind I.
        EXPECT_EQ(Beskrivelse(TakstArtAfKode(a.kode)), a.beskrivelse);
    }
}

// The user list's description is that of the kind chosen, not of its place in the list.
TEST_F(WizardFixture, TheUserListDescribesTheKindChosen) {
    wizard.Aabn();
    for (std::size_t i = 0; i < kBrugerArter.size(); ++i) {
        SCOPED_TRACE(kBrugerArter[i].navn);
        wizard.VaelgBruger(static_cast<int>(i));
        // Both sides use the same table and function, so this proves the link between index and
        // kind but not the wording. The fixed text after the loop does that for index 5.
        EXPECT_EQ(vis.brugerBeskrivelse, Beskrivelse(kBrugerArter[i].art));
    }
    wizard.VaelgBruger(5);
    EXPECT_EQ(vis.brugerBeskrivelse, "Du betaler pr. MB med en datakvote i en given periode.");
}

TEST(TakstWizardRegler, PagesShowWhatTheKindPricesBy) {
    const struct {
        std::int32_t kode;
        // The rows below are filled by position, so they depend on the order of the members in
        // SideLayout. Kind 2, for example, sets the first, the sixth and the seventh:
        // afgiftOgNedsat, rabat and rabatEfter.
        SideLayout layout; // afgiftOgNedsat, takst3, takst4, kvote, data, rabat, rabatEfter
    } arter[] = {
        {1, {true, false, false, false, false, false, false}},
        {2, {true, false, false, false, false, true, true}},
        {3, {false, true, false, false, false, true, false}},
        {4, {false, true, true, false, false, true, false}},
        {9, {false, false, false, true, false, false, false}},
        {10, {false, false, false, false, false, false, false}},
        {11, {true, false, false, false, true, false, false}},
        // A stored number that is no kind prices as kind I, so its page shows kind I's terms.
        {5, {true, false, false, false, false, false, false}},
        {0, {true, false, false, false, false, false, false}},
    };
    for (const auto& a : arter) {
        SCOPED_TRACE(a.kode);
        const SideLayout l = LayoutFor(TakstArtAfKode(a.kode));
        // Compared member by member, so that a failure names the term that differs.
        EXPECT_EQ(l.afgiftOgNedsat, a.layout.afgiftOgNedsat);
        EXPECT_EQ(l.takst3, a.layout.takst3);
        EXPECT_EQ(l.takst4, a.layout.takst4);
        EXPECT_EQ(l.kvote, a.layout.kvote);
        EXPECT_EQ(l.data, a.layout.data);
        EXPECT_EQ(l.rabat, a.layout.rabat);
        EXPECT_EQ(l.rabatEfter, a.layout.rabatEfter);
    }
}

TEST_F(WizardFixture, AnEmptyFieldBecomesZeroWhenLeft) {
    wizard.Aabn();
    wizard.Naeste();
    // An empty text is accepted while the user is typing; FeltForladt is what turns it into "0".
    // The new value has to reach the scheme, the field and the grid, where Takst2 is pris[1].
    wizard.SaetTekst(TekstFelt::Takst2, "");
    wizard.FeltForladt(TekstFelt::Takst2);
    EXPECT_EQ(wizard.Ordning().Takst2, "0");
    EXPECT_EQ(vis.tekster[TekstFelt::Takst2], "0");
    EXPECT_EQ(vis.gitter.pris[1], "0");
}

TEST_F(WizardFixture, ProgramTabsChoosersAndTheHiddenButton) {
    wizard.Aabn();
    // The chosen tab decides which slot the calls that follow write to, here slots[2].
    wizard.VaelgFane(2);
    wizard.SaetProgramTekst(ProgramFelt::Beskriv, "Post");
    EXPECT_EQ(vis.faner[2], "Post");
    // An empty description brings back the numbered caption, the tab's index plus one.
    wizard.SaetProgramTekst(ProgramFelt::Beskriv, "");
    EXPECT_EQ(vis.faner[2], "Program 3");

    // A start folder is filled in when the file is a program, known either by the executable flag
    // or by its .EXE ending. The text file is neither, so its path is taken but Start stays empty.
    const struct {
        const char* sti;
        bool executable;
        const char* start;
    } valg[] = {
        {"/opt/net/POST.EXE", false, "/opt/net/"},
        {"/usr/bin/mutt", true, "/usr/bin/"},
        {"/home/u/brev.txt", false, ""},
    };
    for (const auto& v : valg) {
        SCOPED_TRACE(v.sti);
        // A start folder already present is kept, so without this the first case's "/opt/net/"
        // would remain for the others.
        forb.slots[2].Start.clear();
        wizard.ProgramValgt(v.sti, v.executable);
        EXPECT_EQ(forb.slots[2].Sti, v.sti);
        EXPECT_EQ(forb.slots[2].Start, v.start);
    }
    // The chosen folder is stored with a closing slash, in the same form as the folders derived
    // from a path.
    wizard.MappeValgt("/srv");
    wizard.ProgramValgt("/usr/bin/lynx", true);
    EXPECT_EQ(forb.slots[2].Start, "/srv/"); // a start folder present stays
    EXPECT_EQ(wizard.StiMappe(), "/usr/bin/");

    // false moves one tab forward and true one back, both wrapping around: 2 to 3, 5 to 0 and 0 to
    // 5.
    wizard.SkiftFane(false);
    EXPECT_EQ(vis.fane, 3);
    wizard.VaelgFane(5);
    wizard.SkiftFane(false);
    EXPECT_EQ(vis.fane, 0);
    wizard.SkiftFane(true);
    EXPECT_EQ(vis.fane, 5);

    // With no parameter text the double click does nothing. Once the text is "zq", the first
    // double click shows the button and the next hides it again.
    wizard.BundDobbeltklik();
    EXPECT_FALSE(vis.skriv);
    wizard.SaetProgramTekst(ProgramFelt::Parameter, "zq");
    wizard.BundDobbeltklik();
    EXPECT_TRUE(vis.skriv);
    wizard.BundDobbeltklik();
    EXPECT_FALSE(vis.skriv);
}

TEST_F(WizardFixture, FinishingStoresTheChoiceForEachGroup) {
    const struct {
        const char* name;
        OrdningsGruppe gruppe;
        int indeks;
        // The cases share one wizard and one store, so their order matters: the free group leaves
        // OrdningNavn alone, and "InternetStik" is what the user case before it stored.
        const char* ordningNavn;
        TakstArt taksttype;
        const char* raekke;
    } cases[] = {
        {"standard", OrdningsGruppe::Standard, 0, "Alfa", TakstArt::III, "VaelgRaekke(hoved)"},
        {"user", OrdningsGruppe::Bruger, 4, "InternetStik", TakstArt::InternetStik, "VaelgRaekke(kvote)"},
        {"free", OrdningsGruppe::Gratis, 0, "InternetStik", TakstArt::Gratis, "VaelgRaekke(hoved)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the calls of this case may be left in the log, because the whole list is compared
        // at the end.
        forb.kald.clear();
        wizard.Aabn();
        if (c.gruppe == OrdningsGruppe::Standard) {
            wizard.VaelgStandard(c.indeks);
        } else if (c.gruppe == OrdningsGruppe::Bruger) {
            wizard.VaelgBruger(c.indeks);
        } else {
            wizard.VaelgGruppe(c.gruppe);
        }
        // Tab 0 is the slot stored under "Sti1". The path carries the case's name, so a value left
        // from the case before cannot pass.
        wizard.VaelgFane(0);
        wizard.SaetProgramTekst(ProgramFelt::Sti, std::string("/bin/") + c.name);
        while (wizard.Side() <= kWizardSider) {
            wizard.Naeste();
        }
        wizard.Lukket();
        EXPECT_TRUE(vis.lukket);
        EXPECT_EQ(store.ReadInteger(km, "Gruppe", 0), static_cast<int>(c.gruppe));
        EXPECT_EQ(store.ReadString(km, "OrdningNavn", ""), c.ordningNavn);
        // A standard scheme keeps its terms in its own section and the connection stores just the
        // choice; for the other groups the kind is stored under the connection itself.
        const std::string kilde = c.gruppe == OrdningsGruppe::Standard ? "Takster\\Alfa" : km;
        EXPECT_EQ(store.ReadInteger(kilde, "Taksttype", 0), TakstArtKode(c.taksttype));
        EXPECT_EQ(store.ReadString(km, "Sti1", ""), std::string("/bin/") + c.name);
        // Slot 6 was never touched, yet its value is in the store: finishing writes the later
        // slots too, not just the edited one.
        EXPECT_EQ(store.ReadString(km, "chk6", ""), "0");
        std::vector<std::string> ventet = {"IndlaesTakst", "VisForbrug(true)", c.raekke};
        // The quota scheme adds two calls, reading the usage and showing it again after its row is
        // chosen.
        if (c.taksttype == TakstArt::InternetStik) {
            ventet.insert(ventet.end(), {"LaesForbrug(false)", "VisForbrug(true)"});
        }
        EXPECT_EQ(forb.kald, ventet); // the live scheme reloaded once, before the totals
    }
}

TEST_F(WizardFixture, CancellingRestoresTheChoiceAndReloadsTheStoredPrograms) {
    store.WriteString(km, "Sti1", "/bin/gemt");
    // Loads the slots as a connection would hold them before the wizard opens, so the edit below
    // has a stored value to return to.
    forb.slots = LaesProgramSlots(store, km);
    wizard.Aabn();
    wizard.SaetProgramTekst(ProgramFelt::Sti, "/bin/redigeret");
    wizard.VaelgGruppe(OrdningsGruppe::Gratis);
    // Cancelling takes both calls, Annuller and then Lukket. The edit already sits in forb.slots,
    // so it can be undone only by reading the stored programs again, which is why LaesProgrammer
    // is in the log.
    wizard.Annuller();
    wizard.Lukket();
    EXPECT_EQ(forb.slots[0].Sti, "/bin/gemt");
    EXPECT_EQ(vis.gruppe, OrdningsGruppe::Standard);
    EXPECT_EQ(forb.kald, (std::vector<std::string>{"LaesProgrammer", "IndlaesTakst"}));
    // The group was changed on screen only; a cancelled wizard must not create the value.
    EXPECT_FALSE(store.ValueExists(km, "Gruppe"));
    // A close by the close box keeps the edits in memory.
    wizard.Aabn();
    wizard.SaetProgramTekst(ProgramFelt::Sti, "/bin/redigeret");
    // Without Annuller, closing neither reloads the slots nor stores them, so memory and settings
    // differ afterwards.
    wizard.Lukket();
    EXPECT_EQ(forb.slots[0].Sti, "/bin/redigeret");
    EXPECT_EQ(store.ReadString(km, "Sti1", ""), "/bin/gemt");
}

TEST_F(WizardFixture, NoStandardSchemeChosenMeansNoNextStep) {
    // Removes both schemes written in SetUp, which leaves the standard list empty while the
    // standard group is still the one chosen.
    store.EraseSection("Takster");
    wizard.Aabn();
    EXPECT_FALSE(vis.naesteAktiv);
    // The model itself must refuse the step; a disabled button in the window is not enough.
    wizard.Naeste();
    EXPECT_EQ(wizard.Side(), 1);
    // A user kind needs no standard scheme, so choosing one opens the way on.
    wizard.VaelgBruger(0);
    EXPECT_TRUE(vis.naesteAktiv);
}

TEST_F(WizardFixture, ACallOnAnotherConnectionMeanwhileDoesNotTakeTheChoice) {
    wizard.Aabn();
    wizard.VaelgGruppe(OrdningsGruppe::Gratis);
    // From page 1 straight to the last page, so the next Naeste is the one that finishes.
    wizard.Naeste();
    forb.noegle = ForbindelsesNoegle("Andet"); // another dialer's call made "Andet" current
    wizard.Naeste();
    wizard.Lukket();
    // Stored under the key that was current when the wizard opened, although Noegle answers with
    // another by now; 3 is the stored number of the free group.
    EXPECT_EQ(store.ReadInteger(km, "Gruppe", 0), 3);
    EXPECT_EQ(store.ReadInteger(km, "Taksttype", 0), TakstArtKode(TakstArt::Gratis));
    EXPECT_FALSE(store.SectionExists(ForbindelsesNoegle("Andet")));
    // The live scheme is reloaded for the current connection; its row and totals are left as they are.
    EXPECT_EQ(forb.kald, (std::vector<std::string>{"IndlaesTakst"}));
}
