/*
 * Tests the settings dialog's model without a dialog: SeteVisning keeps what the model renders,
 * and Rig gives it an in-memory registry, a fixed clock, temporary files and scripted answers. A
 * test fills the store first, calls Opret so that the model reads it, opens pages through Aabn,
 * edits, and ends with OK or Annuller. It then compares the store, the view and the message boxes.
 * Edits of values and users stay in the model until OK, and what may be edited depends on how the
 * dialog was opened.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>

#include "app/Adgang.h"
#include "app/IndstillingerModel.h"
#include "common/Sound.h"
#include "settings/MemoryRegistry.h"
#include "settings/StartDefaults.h"
#include "support/FakeAutostart.h"
#include "support/FakePasswordHasher.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/PaaEngelsk.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

using namespace km;

namespace {

// Keeps what the dialog would show.
class SeteVisning : public IndstillingerVisning {
public:
    // Kept by name, so a later rendering replaces an earlier one and a test reads what the control
    // shows last.
    void VisTal(const std::string& navn, std::int32_t v) override { tal[navn] = v; }
    void VisTekst(const std::string& navn, const std::string& t) override { tekst[navn] = t; }
    void VisDato(const std::string& navn, TDateTime d) override { dato[navn] = d; }
    void SaetAktiv(IndstilKontrol k, bool a) override { aktiv[k] = a; }
    // The two flags say whether the users page and the log page are present; the third argument is
    // the page in front.
    void VisSider(bool b, bool l, IndstilSideId s) override {
        brugerSide = b;
        logSide = l;
        side = s;
    }
    void VisBrugere(const std::vector<std::string>& n, int v) override {
        brugere = n;
        valgt = v;
    }
    void VisRettigheder(const std::array<bool, kAntalRettigheder>& r) override { rettigheder = r; }
    void VisProgLog(const std::vector<ProgLogRaekke>& r) override { log = r; }
    void SaetTimeglas(bool) override {}
    void Luk() override { ++lukket; }

    std::map<std::string, std::int32_t> tal;
    std::map<std::string, std::string> tekst;
    std::map<std::string, TDateTime> dato;
    std::map<IndstilKontrol, bool> aktiv;
    bool brugerSide = false, logSide = false;
    IndstilSideId side = IndstilSideId::Vis;
    std::vector<std::string> brugere;
    // The model gives -1 when no user is selected, so -2 shows that the user list has not been
    // rendered.
    int valgt = -2;
    std::array<bool, kAntalRettigheder> rettigheder{};
    std::vector<ProgLogRaekke> log;
    int lukket = 0;
};

class StilleLyd : public Sound {
public:
    // Reports success without a sound and keeps the path, so a test can see which file was asked
    // for.
    bool Play(const std::string& path) override {
        spillet.push_back(path);
        return true;
    }
    bool PlayLooped(const std::string&) override { return true; }
    void Stop() override {}
    std::vector<std::string> spillet;
};

class NoPrompt : public IdentificationPrompt {
public:
    // Gives the same answer at each question until a test changes svar. The counter shows how
    // often a code was asked for, which is how a test sees that an identification is not
    // remembered.
    std::optional<std::string> AskCode(int) override {
        ++spurgt;
        return svar;
    }
    std::optional<std::string> svar;
    int spurgt = 0;
};

// Counts the writes made outside a batch: each is a durable step of its own, after which a cut leaves it.
class BatchTaeller : public MemoryRegistry {
public:
    bool WriteString(const std::string& path, const std::string& name, const std::string& value) override {
        udenfor += dybde == 0 ? 1 : 0;
        return MemoryRegistry::WriteString(path, name, value);
    }
    bool WriteBinary(const std::string& path, const std::string& name, const Bytes& value) override {
        udenfor += dybde == 0 ? 1 : 0;
        return MemoryRegistry::WriteBinary(path, name, value);
    }
    // The base class is not told of the batch, so writes take effect at once and EndBatch just
    // counts back. The class can tell whether a write lay within a batch, not undo one.
    void BeginBatch() override { ++dybde; }
    bool EndBatch() override {
        --dybde;
        return true;
    }
    int dybde = 0;
    int udenfor = 0;
};

// Everything a model needs, built in the order of the members. The model takes references to those
// above it, so a new member it uses must be placed before it.
struct Rig {
    test::TempDir dir;
    BatchTaeller reg;
    test::FakeClock clock{EncodeDateTime(2026, 3, 10, 9, 0, 0)};
    SettingsStore store{reg, clock};
    StartDefaults defaults{StartContext{dir.path.string() + "/", dir.path.string() + "/", 1024, 200}};
    test::RecordingDialogs dialogs;
    test::FakeAutostart autostart;
    test::PlainDurableFiles files;
    TProgLog progLog{dir.File("kmss"), files, clock};
    test::FakePasswordHasher hasher;
    StilleLyd sound;
    // The answers to the text questions in the order they are asked: for a new user the name and
    // then the code twice.
    std::deque<std::optional<std::string>> indtastninger;
    SeteVisning vis;
    ProgramValues values;
    NoPrompt prompt;

    IndstillingerModel model{
        IndstillingerPorte{store, files, defaults, dialogs, autostart, progLog, hasher, sound,
                           [this](const std::string&, const std::string&, const std::string&, bool) {
                               // A test must have queued enough answers first, because front() on
                               // an empty deque is undefined.
                               auto a = indtastninger.front();
                               indtastninger.pop_front();
                               return a;
                           }},
        vis};
    // Built before Opret has read any users, yet it checks against those the model stores later,
    // so it works on the model's own list, not a snapshot.
    Adgang adgang{store, model.Brugere(), values, hasher, prompt, dialogs};

    // Appends to the stored list, so the order of the calls gives the users' indexes. ret has one
    // digit per right, five in all: the first is the right to the users, the second the right to
    // change settings. Call it before Opret, which reads the list.
    void Bruger(const std::string& navn, const std::string& kode, const std::string& ret) {
        TBrugere b = LaesBrugere(store);
        b.push_back(TBruger{navn, hasher.Hash(kode), ret});
        GemBrugere(store, b);
    }
    // The title of the last message box, or an empty string when none was shown.
    std::string SidsteBesked() const { return dialogs.shown.empty() ? "" : dialogs.shown.back().title; }
};

// A cut while OK stores must leave the old settings or the new, never some of each: one durable step.
TEST(IndstillingerModel, OkStoresEveryValueInOneStep) {
    Rig r;
    r.model.Opret(r.clock.Now());
    r.model.SaetTal("Statusvindue", 2);
    r.model.SaetTal("BUSekunder", 45);
    // Cleared after the setup, so that writes made by Opret are not counted against OK.
    r.reg.udenfor = 0;
    r.model.OK();
    ASSERT_TRUE(r.dialogs.shown.empty());
    EXPECT_EQ(r.store.ReadInteger("Start", "BUSekunder", 0), 45);
    EXPECT_EQ(r.reg.udenfor, 0);
    // Back at zero, so the batch that OK opened was also closed.
    EXPECT_EQ(r.reg.dybde, 0);
}

TEST(IndstillingerModel, OkChecksRightsAndPeriod) {
    struct Tilfaelde {
        const char* navn;
        // 0 asks for no code, 1 asks at program start and 2 at calls.
        int sikkerhed;
        std::vector<std::string> rettigheder; // one user per entry
        int slutOmDage;                       // end date relative to start
        const char* afvist;                   // title of the refusal, or "" when OK stores
    };
    // The rights check guards against locking everybody out. Once codes are asked for, or users
    // exist at all, at least one of them must have the first right. With level 0 and no users
    // there is nothing to check.
    const Tilfaelde tilfaelde[] = {
        {"aldrig uden brugere", 0, {}, 30, ""},
        {"aldrig, ingen med brugerret", 0, {"01111"}, 30, "Fejl i tildeling af rettigheder"},
        {"ved programstart uden brugere", 1, {}, 30, "Fejl i tildeling af rettigheder"},
        {"ved opkald, en med brugerret", 2, {"00000", "10000"}, 30, ""},
        {"slut før start", 0, {}, -1, "Ugyldig opgørelsesperiode"},
        {"samme dag", 0, {}, 0, ""},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        Rig r;
        int n = 0;
        for (const std::string& ret : t.rettigheder) {
            r.Bruger("b" + std::to_string(n), "k" + std::to_string(n), ret);
            ++n;
        }
        r.store.WriteInteger("Start", "Sikkerhed", t.sikkerhed);
        r.model.Opret(r.clock.Now());
        const TDateTime start = EncodeDate(2026, 3, 1);
        r.model.SaetDato("StartDato", start);
        // Dates count in days, so -1 makes the end 28 February against a start of 1 March and is
        // refused. An end on the start day is accepted.
        r.model.SaetDato("SlutDato", start + t.slutOmDage);
        r.model.SaetTal("PeriodeLen", 3);
        r.model.OK();
        // Tests the title's first character, so an empty title means that OK must store.
        if (*t.afvist != 0) {
            EXPECT_EQ(r.SidsteBesked(), t.afvist);
            EXPECT_EQ(r.vis.lukket, 0);
            // PeriodeLen is valid in itself, so its absence shows that a refusal stores nothing at
            // all, not just that the faulty value is left out.
            EXPECT_FALSE(r.store.ValueExists("Start", "PeriodeLen"));
            EXPECT_EQ(r.model.Tal("PeriodeLen"), 3); // the edit stays for the user to mend
        } else {
            EXPECT_TRUE(r.dialogs.shown.empty());
            EXPECT_EQ(r.vis.lukket, 1);
            EXPECT_EQ(r.store.ReadInteger("Start", "PeriodeLen", 0), 3);
            EXPECT_EQ(r.store.ReadDate("Start", "SlutDato"), start + t.slutOmDage);
        }
    }
}

TEST(IndstillingerModel, AnnullerDiscardsEditsAndUsers) {
    Rig r;
    // Stored before Opret, so Tray has a value to return to that differs from the edit below.
    r.store.WriteBool("Start", "Tray", true);
    r.model.Opret(r.clock.Now());
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    // The name and then the code twice, as NyBruger asks for them.
    r.indtastninger = {"Ny", "hemmelig", "hemmelig"};
    r.model.NyBruger();
    r.model.SaetTal("Tray", 0);
    r.model.SaetTal("BUSekunder", 120);
    EXPECT_EQ(r.vis.brugere, std::vector<std::string>{"Ny"});
    r.model.Annuller();
    EXPECT_EQ(r.vis.lukket, 1);
    EXPECT_EQ(r.model.Tal("Tray"), 1);
    EXPECT_EQ(r.vis.tal["Tray"], 1);
    // Nothing was stored under this name, so the value returns to its default of 30. Tray returns
    // to its stored 1.
    EXPECT_EQ(r.vis.tal["BUSekunder"], 30);
    EXPECT_TRUE(r.vis.brugere.empty());
    EXPECT_FALSE(r.store.ValueExists("Start", "BUSekunder"));
}

TEST(IndstillingerModel, AldrigGreysOutTheSecondsButStillStoresThem) {
    Rig r;
    r.store.WriteInteger("Start", "Sikkerhed", 2);
    r.Bruger("Admin", "x", "11111");
    r.model.Opret(r.clock.Now());
    r.prompt.svar = "x";
    // The level is 2 here, so the opening asks for a code, and "x" identifies Admin, who has all
    // five rights.
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    EXPECT_TRUE(r.vis.aktiv[IndstilKontrol::SekTilID]);
    // Set while the control is still active; the level is lowered afterwards, and the value must
    // survive being greyed out.
    r.model.SaetTal("SekTilID", 45);
    r.model.SaetTal("Sikkerhed", 0);
    EXPECT_FALSE(r.vis.aktiv[IndstilKontrol::SekTilID]);
    EXPECT_FALSE(r.vis.aktiv[IndstilKontrol::IDAfslut]);
    r.model.OK();
    EXPECT_EQ(r.store.ReadInteger("Start", "SekTilID", 0), 45);
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    // Leaving level 0 activates the seconds again at once, without an OK.
    r.model.SaetTal("Sikkerhed", 1);
    EXPECT_TRUE(r.vis.aktiv[IndstilKontrol::SekTilID]);
}

TEST(IndstillingerModel, OutOfRangeIsRefusedAndTheOldValueKept) {
    struct Tilfaelde {
        const char* navn;
        std::int32_t vaerdi;
        bool godtaget;
    };
    // Most of the pairs lie on either side of a limit. SekTilID also has a step: 115 is a multiple
    // of 5 and passes, 7 lies within the range but between two steps, and 125 is past the end.
    const Tilfaelde tilfaelde[] = {
        {"Skrift", 0xFFFFFF, true},   {"Skrift", 0x1000000, false}, {"Baggrund", -1, false},
        {"SekTilID", 115, true},      {"SekTilID", 7, false},       {"SekTilID", 125, false},
        {"BUSekunder", 9, false},     {"PeriodeLen", 12, true},     {"PeriodeLen", 13, false},
        {"RoeretLoeftes", 61, false},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(std::string(t.navn) + "=" + std::to_string(t.vaerdi));
        Rig r;
        r.model.Opret(r.clock.Now());
        ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang)); // "SekTilID" is on the users page
        // Read before the attempt, since a refusal must leave exactly this value in both the model
        // and the control.
        const std::int32_t foer = r.model.Tal(t.navn);
        r.model.SaetTal(t.navn, t.vaerdi);
        EXPECT_EQ(r.model.Tal(t.navn), t.godtaget ? t.vaerdi : foer);
        // An accepted value gives no message and a refused one does, so the two truth values must
        // agree.
        EXPECT_EQ(r.dialogs.shown.empty(), t.godtaget);
        if (!t.godtaget) {
            EXPECT_EQ(r.vis.tal[t.navn], foer); // the control shows the kept value again
        }
    }
}

// The refusal names the value, its range and, where there is one, its step: in English each in its place.
TEST(IndstillingerModel, ARefusedValueIsToldWithItsRangeInEitherLanguage) {
    struct Tilfaelde {
        bool engelsk;
        const char* navn;
        std::int32_t vaerdi;
        const char* tekst;
    };
    const Tilfaelde tilfaelde[] = {
        {false, "SekTilID", 7, "Værdien 7 er ugyldig. Den skal ligge fra 5 til 120 i trin på 5."},
        {false, "BUSekunder", 9, "Værdien 9 er ugyldig. Den skal ligge fra 10 til 300."},
        {true, "SekTilID", 7, "The value 7 is invalid. It must be from 5 to 120 in steps of 5."},
        {true, "BUSekunder", 9, "The value 9 is invalid. It must be from 10 to 300."},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.tekst);
        // Held in an optional made ahead of the Rig, so the switch to English covers the whole
        // life of the model and ends with this pass of the loop.
        std::optional<test::PaaEngelsk> engelsk;
        if (t.engelsk) {
            engelsk.emplace();
        }
        Rig r;
        r.model.Opret(r.clock.Now());
        ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
        r.model.SaetTal(t.navn, t.vaerdi);
        ASSERT_EQ(r.dialogs.shown.size(), 1u);
        // The part about steps belongs to SekTilID alone of the two values; BUSekunder takes whole
        // numbers from 10 to 300 and its text ends after the range.
        EXPECT_EQ(r.dialogs.shown[0].text, t.tekst);
        EXPECT_EQ(r.dialogs.shown[0].title, t.engelsk ? "Invalid value" : "Ugyldig værdi");
    }
}

TEST(IndstillingerModel, PagesByOpener) {
    Rig r;
    r.Bruger("A", "a", "11111");
    r.Bruger("B", "b", "00000");
    r.model.Opret(r.clock.Now());
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Indstillinger, r.adgang));
    EXPECT_FALSE(r.vis.brugerSide);
    EXPECT_FALSE(r.vis.logSide);
    EXPECT_EQ(r.vis.side, IndstilSideId::Generelt);
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    EXPECT_TRUE(r.vis.brugerSide);
    EXPECT_TRUE(r.vis.logSide);
    EXPECT_EQ(r.vis.side, IndstilSideId::Brugere);
    // The first opening of the users page selects the first user by itself, and the rights shown
    // are that user's "11111".
    EXPECT_EQ(r.vis.valgt, 0);
    EXPECT_EQ(r.vis.rettigheder, (std::array<bool, 5>{true, true, true, true, true}));
    // The other user is selected so that the next opening has something to preserve; falling back
    // to the first would give 0.
    r.model.VaelgBruger(1);
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    EXPECT_EQ(r.vis.valgt, 1); // a selection stays
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Log, r.adgang));
    // The log's opener brings the log page without the users page, though the opening just before
    // had both. The pages are decided anew each time.
    EXPECT_FALSE(r.vis.brugerSide);
    EXPECT_TRUE(r.vis.logSide);
    EXPECT_EQ(r.vis.side, IndstilSideId::Log);
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Periode, r.adgang));
    // Opening for the period leads to the general page, as the plain settings opener does.
    EXPECT_EQ(r.vis.side, IndstilSideId::Generelt);
    EXPECT_FALSE(r.vis.brugerSide);
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Sikkerhedskopiering, r.adgang));
    EXPECT_EQ(r.vis.side, IndstilSideId::Sikkerhedskopiering);
    EXPECT_FALSE(r.vis.brugerSide);
    EXPECT_FALSE(r.vis.logSide);
}

TEST(IndstillingerModel, OpeningNeedsTheRight) {
    Rig r;
    r.store.WriteInteger("Start", "Sikkerhed", 2);
    r.Bruger("A", "a", "10000");
    r.model.Opret(r.clock.Now());
    r.prompt.svar = "a";
    EXPECT_FALSE(r.model.Aabn(IndstilAabner::Indstillinger, r.adgang)); // A may not change settings
    EXPECT_FALSE(r.model.Aabn(IndstilAabner::Log, r.adgang));
    EXPECT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    // One question for each of the three openings, refused or not: a code given once does not
    // carry over to the next opening.
    EXPECT_EQ(r.prompt.spurgt, 3);
}

TEST(IndstillingerModel, UsersAreStoredOnlyByOkAndTheAccessCheckSeesThemThen) {
    Rig r;
    r.model.Opret(r.clock.Now());
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    r.indtastninger = {"Admin", "pw", "pw"};
    r.model.NyBruger();
    ASSERT_EQ(r.vis.valgt, 0);
    // A new user starts without rights, so they have to be given before OK will accept a higher
    // level of security.
    EXPECT_EQ(r.vis.rettigheder, (std::array<bool, 5>{}));
    r.model.SaetRettighed(0, true);
    r.model.SaetRettighed(4, true);
    // Brugere() is the stored list that the access check uses, not the draft shown on the page.
    EXPECT_TRUE(r.model.Brugere().empty()); // not before OK
    r.model.OK();
    ASSERT_EQ(r.model.Brugere().size(), 1u);
    // The rights with index 0 and 4 become the first and the last of the five digits.
    EXPECT_EQ(r.model.Brugere()[0].Rettigheder, "10001");
    EXPECT_EQ(LaesBrugere(r.store), r.model.Brugere());
    EXPECT_TRUE(r.hasher.Verify(r.model.Brugere()[0].KodeHash, "pw"));
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang)); // "Aldrig": no code asked
    r.model.VaelgBruger(0);
    r.model.SletBruger();
    // With the last user gone there is no selection, and the delete button has nothing to work on.
    EXPECT_EQ(r.vis.valgt, -1);
    EXPECT_FALSE(r.vis.aktiv[IndstilKontrol::SletBruger]);
    r.model.OK();
    // The default of -1 tells a stored count of 0 from a missing one: removing the last user must
    // be written too.
    EXPECT_EQ(r.store.ReadInteger("Start", "Brugere", -1), 0);
}

// Opened through "&Indstillinger..." (or the period check, or the run log), the users page is not the
// user's to change: whatever reaches the model for it is refused and "&OK" stores none of it.
TEST(IndstillingerModel, TheUsersPageIsAppliedOnlyWhenOpenedWithItsRight) {
    for (const IndstilAabner aabner :
         {IndstilAabner::Indstillinger, IndstilAabner::Periode, IndstilAabner::Log}) {
        SCOPED_TRACE(static_cast<int>(aabner));
        Rig r;
        r.store.WriteInteger("Start", "Sikkerhed", 2);
        r.Bruger("Admin", "a", "10000");
        r.Bruger("Ole", "o", "01000"); // may change the settings, not the users
        r.model.Opret(r.clock.Now());
        r.prompt.svar = "o";
        // Ole has the second right, which is enough for these three openers.
        ASSERT_TRUE(r.model.Aabn(aabner, r.adgang));
        r.model.VaelgBruger(1);
        r.model.SaetRettighed(0, true);
        // Queued so that a NyBruger that did ask would get its answers and add a user, which the
        // count below would show.
        r.indtastninger = {"Ny", "n", "n"};
        r.model.NyBruger();
        r.model.SaetTal("Sikkerhed", 0);
        r.model.SaetTal("SekTilID", 60);
        r.model.SaetTal("Tray", 1); // a value of a shown page
        r.model.OK();
        EXPECT_EQ(r.vis.lukket, 1);
        // The edit of a shown page goes through, so what is missing below was refused on its own
        // and OK did not simply fail.
        EXPECT_EQ(r.store.ReadInteger("Start", "Tray", 0), 1);
        EXPECT_EQ(r.store.ReadInteger("Start", "Sikkerhed", -1), 2);
        // The seconds before identification belong to the users page as well, so the edit to 60
        // leaves no trace.
        EXPECT_FALSE(r.store.ValueExists("Start", "SekTilID"));
        const TBrugere gemte = LaesBrugere(r.store);
        ASSERT_EQ(gemte.size(), 2u);
        EXPECT_EQ(gemte[1].Rettigheder, "01000");
        EXPECT_EQ(r.model.Brugere(), gemte);
        // Once the dialog is closed, its next opening decides again: "&Brugere..." asks for its own right.
        r.prompt.svar = "o";
        // Ole's code is right but he lacks the first right, so the page stays shut.
        EXPECT_FALSE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
        // A refused opening must not leave the page editable: this edit and the OK after it change
        // nothing in the store.
        r.model.SaetRettighed(0, true);
        r.model.OK();
        EXPECT_EQ(LaesBrugere(r.store)[1].Rettigheder, "01000");
    }
}

// A first-version installation's users are moved when the dialog is made, and the user is told once.
TEST(IndstillingerModel, FirstVersionUsersAreMovedAtCreationAndTheUserToldOnce) {
    Rig r;
    // The old record has 59 bytes with three fields, each a length byte followed by its text: the
    // name at 0, the code at 33 and the rights at 50. That leaves room for 32, 16 and 8
    // characters.
    Bytes post(59, 0);
    const auto felt = [&post](std::size_t at, const std::string& t) {
        post[at] = static_cast<std::uint8_t>(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Each character is stored less i * 37 + 11, modulo 256. The 'A' of "Admin" is 65 and
            // becomes 54; the 'd' after it is 100 and becomes 52.
            post[at + 1 + i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(t[i]) - (i * 37 + 11));
        }
    };
    felt(0, "Admin");
    felt(33, "gammel");
    felt(50, "11111");
    r.reg.WriteBinary(kSettingsRoot, "B0", post);
    // The count says how many such records there are; "B0" holds the one user with index 0.
    r.store.WriteInteger("Start", "Brugere", 1);
    r.store.WriteInteger("Start", "Sikkerhed", 2);
    r.model.Opret(r.clock.Now());
    ASSERT_EQ(r.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.dialogs.shown[0].text, FlyttedeBrugereTekst(FlyttedeBrugere{1, 0}));
    EXPECT_EQ(r.dialogs.shown[0].icon, DlgIcon::Information);
    ASSERT_EQ(r.model.Brugere().size(), 1u);
    r.prompt.svar = "gammel";
    // The old code still identifies the user, so the move has to read it out of the record and
    // store its hash.
    EXPECT_TRUE(r.adgang.HarAdgang(retBrugere)); // identified by the old password

    // A second model on the same store stands for the next program start. It gets no function for
    // text input, as no user is added through it.
    IndstillingerModel igen(
        IndstillingerPorte{
            r.store, r.files, r.defaults, r.dialogs, r.autostart, r.progLog, r.hasher, r.sound, {}},
        r.vis);
    igen.Opret(r.clock.Now());
    // Still the one message from before: the records were rewritten by the first move, so there is
    // nothing left to move.
    EXPECT_EQ(r.dialogs.shown.size(), 1u);
    EXPECT_EQ(igen.Brugere(), r.model.Brugere());
}

TEST(IndstillingerModel, AutostartFollowsTheBoxAndAFailureIsShown) {
    Rig r;
    r.model.Opret(r.clock.Now());
    r.model.OK(); // "WinStart" defaults to on
    EXPECT_TRUE(r.autostart.aktiv);
    r.model.SaetTal("WinStart", 0);
    r.model.OK();
    EXPECT_FALSE(r.autostart.aktiv);
    // Each OK so far has made one call, the first to write the entry and the second to remove it.
    EXPECT_EQ(r.autostart.kald, (std::vector<std::string>{"Skriv", "Fjern"}));
    EXPECT_TRUE(r.dialogs.shown.empty());
    r.autostart.fejl = "Kan ikke skrive";
    r.model.SaetTal("WinStart", 1);
    r.model.OK();
    ASSERT_EQ(r.dialogs.shown.size(), 1u);
    EXPECT_EQ(r.dialogs.shown[0].text, "Kan ikke skrive");
    EXPECT_EQ(r.dialogs.shown[0].icon, DlgIcon::Error);
    // A failing autostart does not undo the storing: the box stays on in the settings, and the
    // user is told why it has no effect yet.
    EXPECT_TRUE(r.store.ReadBool("Start", "WinStart", false));
}

TEST(IndstillingerModel, OkAppliesAfterStoring) {
    Rig r;
    r.model.Opret(r.clock.Now());
    // Set from the store at the moment the signal comes, so it becomes true just when OK has
    // written before it tells its listeners.
    bool titelVedAnvend = false;
    const Abonnement a =
        r.model.Anvend.Lyt([&] { titelVedAnvend = r.store.ReadBool("Start", "Titel", false); });
    r.model.SaetTal("Titel", 1);
    r.model.OK();
    EXPECT_TRUE(titelVedAnvend);
}

TEST(IndstillingerModel, SoundFileDataFolderAndBudgetInput) {
    Rig r;
    std::vector<std::string> spiller;
    const Abonnement a = r.model.LydfilValgt.Lyt([&](const std::string& f) { spiller.push_back(f); });
    r.model.Opret(r.clock.Now());
    const std::string gammel = r.model.Tekst("Lydfil");

    // A file that does not exist is refused with a message, and the earlier choice stays.
    r.model.VaelgLydfil(r.dir.File("findes-ikke.wav"));
    EXPECT_EQ(r.model.Tekst("Lydfil"), gammel);
    EXPECT_EQ(r.SidsteBesked(), "Vælg lydfil");
    test::WriteFileContents(r.dir.File("ding.wav"), "RIFF");
    r.model.VaelgLydfil(r.dir.File("ding.wav"));
    EXPECT_EQ(r.model.Tekst("Lydfil"), r.dir.File("ding.wav"));
    EXPECT_EQ(spiller.back(), r.dir.File("ding.wav"));

    test::WriteFileContents(r.dir.File("fil"), "x");
    const std::string mappe = r.model.Tekst("Opkaldsmappe");
    // "fil" is an ordinary file, so no folder can be made below it. The choice must fail and leave
    // the old folder in place.
    r.model.VaelgDatamappe(r.dir.File("fil") + "/under");
    EXPECT_EQ(r.model.Tekst("Opkaldsmappe"), mappe);
    EXPECT_EQ(r.SidsteBesked(), "Vælg mappe til opkaldsdata");
    r.model.VaelgDatamappe(r.dir.File("ny/mappe"));
    // A folder that does not exist is made, with its parents, and the path is kept with a slash at
    // the end so that file names can be added to it directly.
    EXPECT_EQ(r.model.Tekst("Opkaldsmappe"), r.dir.File("ny/mappe") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(r.dir.File("ny/mappe")));

    // Amounts are in kroner with a decimal comma and come out in øre. One decimal counts as tens,
    // so "250,5" is 25050, and spaces at the ends are ignored. Three decimals, a minus sign,
    // letters or an empty text give no amount, which differs from a valid 0.
    const struct {
        const char* tekst;
        std::optional<std::int32_t> oere;
    } beloeb[] = {{"250", 25000},     {"250,5", 25050},         {" 1,25 ", 125},
                  {"0", 0},           {"12,345", std::nullopt}, {"-5", std::nullopt},
                  {"", std::nullopt}, {"kr. 5", std::nullopt}};
    for (const auto& b : beloeb) {
        SCOPED_TRACE(b.tekst);
        EXPECT_EQ(OereAfKroner(b.tekst), b.oere);
    }
    r.model.SaetBudget("BudgetAdvarOere", "300,00");
    r.model.SaetBudget("BudgetAfbrydOere", "abc");
    EXPECT_EQ(r.SidsteBesked(), "Ugyldigt beløb");
    r.model.OK();
    EXPECT_EQ(r.store.ReadInteger("Start", "BudgetAdvarOere", 0), 30000);
    // The refused "abc" left the amount at 0, and the default of -1 shows that OK did write this
    // 0.
    EXPECT_EQ(r.store.ReadInteger("Start", "BudgetAfbrydOere", -1), 0);

    // The data allowance's warning share (80 % unless set), its hang-up and the strip's choice.
    EXPECT_EQ(r.model.Tal("DataAdvarselPct"), 80);
    r.model.SaetTal("DataAdvarselPct", 150);
    EXPECT_EQ(r.model.Tal("DataAdvarselPct"), 80) << "a share beyond 100 % is refused";
    r.model.SaetTal("DataAdvarselPct", 90);
    r.model.SaetTal("DataAfbryd", 1);
    r.model.SaetTal("DataRaekke", 1);
    r.model.OK();
    EXPECT_EQ(r.store.ReadInteger("Start", "DataAdvarselPct", -1), 90);
    EXPECT_EQ(r.store.ReadInteger("Start", "DataAfbryd", -1), 1);
    EXPECT_EQ(r.store.ReadInteger("Start", "DataRaekke", -1), 1);
}

// The default "15min.wav" is one of the program's files, wherever the program was started from: the play
// button, the status window's player and the file dialog find it where the meter does.
TEST(IndstillingerModel, ABareSoundFileNameIsTheProgramsOwn) {
    Rig r;
    std::vector<std::string> spiller;
    const Abonnement a = r.model.LydfilValgt.Lyt([&](const std::string& f) { spiller.push_back(f); });
    r.model.Opret(r.clock.Now());
    // The rig gives its temporary folder as the program's folder, so a bare name must be looked
    // for there.
    const std::string programmets = r.dir.path.string() + "/15min.wav";
    EXPECT_EQ(r.model.Tekst("Lydfil"), "15min.wav"); // stored as it was
    EXPECT_EQ(r.model.LydfilSti(), programmets);
    // Opret itself sends the file, before anything is chosen, and with the full path, so a player
    // is ready from the start.
    ASSERT_FALSE(spiller.empty());
    EXPECT_EQ(spiller.back(), programmets);
    r.model.AfspilLyd();
    EXPECT_EQ(r.sound.spillet, std::vector<std::string>{programmets});
    // A full path is left as it is, and an empty name stays empty instead of turning into the
    // folder itself.
    EXPECT_EQ(LydfilSti("/usr/share/sounds/a.wav", "/prog/"), "/usr/share/sounds/a.wav");
    EXPECT_EQ(LydfilSti("", "/prog/"), "");
}

TEST(IndstillingerModel, RestoreRefusesABadFileAndReloadsAfterAGoodOne) {
    const struct {
        const char* navn;
        // A missing and an empty file are separate cases: no file is made for the first, and a
        // file without contents for the second.
        std::optional<std::string> indhold; // nothing: no file
        bool gendannet;
    } filer[] = {
        {"mangler", std::nullopt, false},
        {"tom", std::string(), false},
        {"ikke 1252", std::string("[Start]\r\nTray=1\r\n\x81\r\n"), false},
        {"god", std::string("[Start]\r\nTray=1\r\nLydfil=b\xE6k.wav\r\n"), true},
    };
    for (const auto& f : filer) {
        SCOPED_TRACE(f.navn);
        Rig r;
        const std::string fil = r.dir.File("kopi.ini");
        // The file name must be stored before Opret, as that is where the model gets it from.
        r.store.WriteString("Start", "BURegFil", fil);
        if (f.indhold) {
            test::WriteFileContents(fil, *f.indhold);
        }
        r.model.Opret(r.clock.Now());
        // Answers the question asked before the restore; without a yes there would be nothing to
        // test.
        r.dialogs.answers = {DlgAnswer::Yes};
        r.model.GendanNu();
        EXPECT_EQ(r.dialogs.shown[0].title, "Gendan Registreringsdatabasen");
        // The bad files include one with a valid Tray line ahead of the byte 0x81, which has no
        // character in code page 1252. Tray stays false, so the file is checked as a whole before
        // anything is written.
        EXPECT_EQ(r.store.ReadBool("Start", "Tray", false), f.gendannet);
        EXPECT_EQ(r.vis.tal["Tray"], f.gendannet ? 1 : 0);
        EXPECT_EQ(r.dialogs.shown.size(), f.gendannet ? 1u : 2u); // a refusal is told
        if (f.gendannet) {
            // The byte 0xE6 is æ in code page 1252, and the view gets it as UTF-8. This shows both
            // the conversion and that the values were read again after the restore.
            EXPECT_EQ(r.vis.tekst["Lydfil"], "bæk.wav");
        }
    }
}

TEST(IndstillingerModel, LogPageListsAndResets) {
    Rig r;
    // An earlier run left open, then this run.
    {
        // The scope destroys this log with its run still open, which is what a program that ended
        // without closing leaves behind.
        TProgLog tidligere(r.dir.File("kmss"), r.files, r.clock);
        tidligere.ProgLogSkriv(true, EncodeDateTime(2026, 3, 9, 8, 0, 0));
    }
    r.store.WriteBool("Start", "LogAdvarsel", true);
    r.model.Opret(r.clock.Now());
    // The warning is switched on and an earlier run has no end, so the page asks to be shown at
    // start.
    EXPECT_TRUE(r.model.ProgLogVisVedStart());
    ASSERT_EQ(r.vis.log.size(), 2u);
    // The newest run comes first: row 0 is the present session and row 1 the unclosed one from 9
    // March.
    EXPECT_EQ(r.vis.log[0].afsluttet, DenneSession());
    EXPECT_EQ(r.vis.log[1].billede, kBilledeUkorrekt);
    r.dialogs.answers = {DlgAnswer::Yes};
    r.model.NulstilLog();
    EXPECT_EQ(r.dialogs.shown.back().text, NulstilSpoergsmaal());
    // Resetting keeps the row and changes its picture to the acknowledged one, so the same run
    // does not bring up the page at the next start.
    EXPECT_EQ(r.vis.log[1].billede, kBilledeUkorrektKvit);
    EXPECT_FALSE(r.model.ProgLogVisVedStart());
}

// A dialog whose controls are made at its first opening gets its whole state from VisAlt: each render
// the view saw comes again, with the edits and openings since.
TEST(IndstillingerModel, VisAltRendersEverythingTheViewWasShown) {
    Rig r;
    r.Bruger("A", "a", "11111");
    r.Bruger("B", "b", "01000");
    {
        TProgLog tidligere(r.dir.File("kmss"), r.files, r.clock);
        tidligere.ProgLogSkriv(true, EncodeDateTime(2026, 3, 9, 8, 0, 0));
    }
    r.model.Opret(r.clock.Now());
    r.model.ProgLogVisVedStart();
    ASSERT_TRUE(r.model.Aabn(IndstilAabner::Brugere, r.adgang));
    r.model.VaelgBruger(1);
    r.model.SaetTal("Sikkerhed", 0);
    r.model.SaetTal("BUSekunder", 45);
    r.model.SaetDato("SlutDato", EncodeDate(2026, 4, 30));
    r.model.VaelgBackupfil(r.dir.File("kopi.ini"));
    // A copy taken before the view is emptied: it is what the second rendering is measured
    // against.
    const SeteVisning foer = r.vis;
    ASSERT_EQ(foer.log.size(), 2u);
    ASSERT_EQ(foer.aktiv.size(), 5u);

    // Assigned in place because the model keeps its reference to this object. The empty value
    // plays the part of controls that have just been made.
    r.vis = SeteVisning{};
    r.model.VisAlt();
    // The edits came from the controls and were never echoed back; now they are rendered with the rest.
    auto tal = foer.tal;
    tal["BUSekunder"] = 45;
    auto dato = foer.dato;
    dato["SlutDato"] = EncodeDate(2026, 4, 30);
    EXPECT_EQ(r.vis.tal, tal);
    // Needs no correction, unlike the numbers and dates: the backup file was set by the model,
    // which had already shown the new text.
    EXPECT_EQ(r.vis.tekst, foer.tekst);
    EXPECT_EQ(r.vis.dato, dato);
    EXPECT_EQ(r.vis.aktiv, foer.aktiv);
    EXPECT_EQ(r.vis.brugerSide, foer.brugerSide);
    EXPECT_EQ(r.vis.logSide, foer.logSide);
    EXPECT_EQ(r.vis.side, IndstilSideId::Brugere);
    EXPECT_EQ(r.vis.brugere, foer.brugere);
    EXPECT_EQ(r.vis.valgt, 1);
    EXPECT_EQ(r.vis.rettigheder, foer.rettigheder);
    EXPECT_EQ(r.vis.log, foer.log);
}

// Before any opening or listing there are no pages and no run log to show: nothing made up.
TEST(IndstillingerModel, VisAltBeforeAnyOpeningShowsNoPagesOrLog) {
    Rig r;
    r.model.Opret(r.clock.Now());
    // Wipes what Opret rendered, so that everything found below comes from VisAlt.
    r.vis = SeteVisning{};
    r.model.VisAlt();
    EXPECT_FALSE(r.vis.tal.empty());
    EXPECT_EQ(r.vis.side, IndstilSideId::Vis); // untouched
    EXPECT_TRUE(r.vis.log.empty());
    // -1 and not the view's own -2: the user list is rendered even now, empty and without a
    // selection.
    EXPECT_EQ(r.vis.valgt, -1);
}

} // namespace
