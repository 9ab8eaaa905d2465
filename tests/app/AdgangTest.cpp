/*
 * Tests who is let through to which action, using a scripted identification dialog, recorded
 * message boxes and a settings store in memory. The main test runs tables of steps through one
 * Adgang object, so the user identified in one step is carried into the next. The settings and the
 * current user are set again for each scenario. The remaining tests cover default and out-of-range
 * settings, long names, an empty user list and the choice of page when the settings dialog opens.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/Adgang.h"
#include "settings/MemoryRegistry.h"
#include "support/FakePasswordHasher.h"
#include "support/Fakes.h"

using namespace km;

namespace {

// Plays the identification dialog: each answer is a typed code, or nothing for Cancel/timeout.
class ScriptedPrompt : public IdentificationPrompt {
public:
    std::optional<std::string> AskCode(int sekunder) override {
        // Recorded before the answer is looked up, so an unexpected dialog also shows in the
        // count.
        asked.push_back(sekunder);
        // A dialog that the test did not plan for is a failure, but it is answered as a cancel so
        // that the run can go on.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected identification dialog";
            return std::nullopt;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // Used from the front, one for each dialog. An answer left over would be given to a later
    // step.
    std::deque<std::optional<std::string>> answers;
    std::vector<int> asked;
};

// A cancelled dialog differs from an empty code: "" is something the user typed and can match a
// user with an empty password.
const std::optional<std::string> kAnnuller = std::nullopt;

// One call of HarAdgang with everything that can be observed afterwards.
struct Trin {
    int ret;
    bool dialog; // the identification dialog is shown, answered with `svar`
    std::optional<std::string> svar;
    bool forventet;
    std::string besked; // the refusal shown, or "" for none
    std::string bruger; // AktuelBruger afterwards
};

// The steps depend on their order, since the outcome of one decides who is identified in the next.
struct Scenarie {
    std::string navn;
    int sikkerhed;
    bool idAfslut;
    std::vector<Trin> trin;
};

// A step that must be decided without showing the identification dialog.
Trin Uden(int ret, bool forventet, std::string besked, std::string bruger) {
    return {ret, false, std::nullopt, forventet, std::move(besked), std::move(bruger)};
}
// A step that must show the dialog exactly once; svar is what the user types, or kAnnuller.
Trin Med(int ret, std::optional<std::string> svar, bool forventet, std::string besked, std::string bruger) {
    return {ret, true, std::move(svar), forventet, std::move(besked), std::move(bruger)};
}

const std::string kIkke = kIkkeIdentificeret;
std::string Nej(const std::string& frase) {
    return "Den indtastede kode giver ikke adgang til " + frase + ".";
}
// Refusal at program start. It is the one text the main test expects with a warning icon.
const std::string kStartNej = "Du har ikke tilladelse til at foretage opkald, da du ikke har identificeret "
                              "dig med en gyldig adgangskode.";

struct AdgangFixture : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock;
    SettingsStore store{registry, clock};
    test::FakePasswordHasher hasher;
    ProgramValues values;
    ScriptedPrompt prompt;
    test::RecordingDialogs dialogs;
    TBrugere brugere;
    // Declared last because members are constructed in order of declaration and this one is built
    // from those above.
    Adgang adgang{store, brugere, values, hasher, prompt, dialogs};

    void SetUp() override {
        // The digits are rights by position, so "10101" has rights 1, 3 and 5. The second one
        // covers the settings and the fifth closing the program. "Fælles1" and "Fælles2" share a
        // password on purpose, to show which of them is chosen.
        brugere = {
            {"Ret135", hasher.Hash("p135"), "10101"},  {"Ret1234", hasher.Hash("p1234"), "11110"},
            {"Alle", hasher.Hash("alle"), "11111"},    {"Fælles1", hasher.Hash("same"), "00000"},
            {"Fælles2", hasher.Hash("same"), "01000"}, {"Tom", hasher.Hash(""), "00000"},
        };
        // Differs from the default of 10, so a recorded 15 proves that the stored value reached
        // the dialog.
        store.WriteInteger("Start", "SekTilID", 15);
    }
};

} // namespace

// Covers the three modes: 0 never asks, 1 asks at start and 2 asks at every action. In mode 1
// later actions are judged by the user found at start, except that closing asks again when that
// user lacks the right.
TEST_F(AdgangFixture, ModesUsersRightsAndAnswers) {
    // A refused or cancelled dialog also forgets the earlier user: after Ret1234 cancels at
    // closing, even a call is refused. Calls need only an identified user, which is why Fælles1
    // with "00000" may make them. For the settings, the same code skips Fælles1 and finds Fælles2
    // with "01000". "P135" fails because codes are case-sensitive.
    const std::vector<Scenarie> scenarier = {
        {"never asks",
         0,
         true,
         {Uden(retStart, true, "", kIkke), Uden(retOpkald, true, "", kIkke),
          Uden(retIndstillinger, true, "", kIkke), Uden(retAfslut, true, "", kIkke)}},
        {"at start, rights 1 3 5",
         1,
         true,
         {Med(retStart, "p135", true, "", "Ret135"), Uden(retOpkald, true, "", "Ret135"),
          Uden(retIndstillinger, false, Nej("at ændre i Indstillinger"), "Ret135"),
          Uden(retBrugere, true, "", "Ret135"), Uden(retOversigt, true, "", "Ret135"),
          Uden(retTakstWizard, false, Nej("TakstWizarden"), "Ret135"), Uden(retAfslut, true, "", "Ret135")}},
        {"at start, closing without right 5 cancelled",
         1,
         true,
         {Med(retStart, "p1234", true, "", "Ret1234"), Med(retAfslut, kAnnuller, false, "", kIkke),
          Uden(retOpkald, false, Nej("at foretage opkald"), kIkke)}},
        {"at start, closing asks and a user with the right closes",
         1,
         true,
         {Med(retStart, "p1234", true, "", "Ret1234"),
          Med(retAfslut, "p1234", false, Nej("at lukke Kaldometer"), kIkke),
          Med(retAfslut, "alle", true, "", "Alle")}},
        {"at start, cancelled or wrong",
         1,
         true,
         {Med(retStart, kAnnuller, false, kStartNej, kIkke),
          Med(retStart, "forkert", false, kStartNej, kIkke),
          Uden(retOversigt, false, Nej("at ændre i Opkaldsoversigten"), kIkke)}},
        {"at every action",
         2,
         true,
         {Uden(retStart, true, "", kIkke), Med(retOpkald, "p1234", true, "", "Ret1234"),
          Med(retIndstillinger, "p135", false, Nej("at ændre i Indstillinger"), kIkke),
          Med(retOpkald, kAnnuller, false, "", kIkke), Med(retAfslut, "alle", true, "", "Alle"),
          Med(retBrugere, "P135", false, Nej("brugeradministrationsdelen"), kIkke)}},
        {"same password, first user with the right",
         2,
         true,
         {Med(retOpkald, "same", true, "", "Fælles1"), Med(retIndstillinger, "same", true, "", "Fælles2"),
          Med(retOversigt, "same", false, Nej("at ændre i Opkaldsoversigten"), kIkke)}},
        {"empty code matches the empty password",
         2,
         true,
         {Med(retOpkald, "", true, "", "Tom"), Med(retTakstWizard, "", false, Nej("TakstWizarden"), kIkke)}},
        {"closing without identification", 2, false, {Uden(retAfslut, true, "", kIkke)}},
        {"closing without identification at start mode", 1, false, {Uden(retAfslut, true, "", kIkke)}},
    };

    for (const auto& s : scenarier) {
        SCOPED_TRACE(s.navn);
        // Written after adgang was constructed, so the scenarios rely on the settings being read
        // when access is asked for.
        store.WriteInteger("Start", "Sikkerhed", s.sikkerhed);
        store.WriteBool("Start", "IDAfslut", s.idAfslut);
        // The same objects serve every scenario; without this the last user of the previous one
        // would still be identified.
        values.AktuelBruger = kIkkeIdentificeret;
        for (std::size_t i = 0; i < s.trin.size(); ++i) {
            const Trin& t = s.trin[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Cleared for each step, so the counts below concern this call alone.
            prompt.asked.clear();
            dialogs.shown.clear();
            if (t.dialog) {
                prompt.answers.push_back(t.svar);
            }
            EXPECT_EQ(adgang.HarAdgang(t.ret), t.forventet);
            // Comparing the whole list checks both that the dialog came at most once and which
            // time limit it got.
            EXPECT_EQ(prompt.asked, t.dialog ? std::vector<int>{15} : std::vector<int>{});
            if (t.besked.empty()) {
                EXPECT_TRUE(dialogs.shown.empty());
            } else {
                // Must stop the test on failure, since the lines below index the first message.
                ASSERT_EQ(dialogs.shown.size(), 1u);
                EXPECT_EQ(dialogs.shown[0].text, t.besked);
                EXPECT_EQ(dialogs.shown[0].title, "Meddelelse om rettigheder");
                EXPECT_EQ(dialogs.shown[0].buttons, DlgButtons::Ok);
                EXPECT_EQ(dialogs.shown[0].icon,
                          t.besked == kStartNej ? DlgIcon::Warning : DlgIcon::Information);
            }
            // The name is checked through both Adgang and the shared program values, which have to
            // agree.
            EXPECT_EQ(adgang.AktuelBruger(), t.bruger);
            EXPECT_EQ(values.AktuelBruger, t.bruger);
        }
    }
}

TEST_F(AdgangFixture, DefaultsAndDamagedValues) {
    // A registry of its own, because SetUp has already stored a time limit in the fixture's.
    MemoryRegistry tom;
    SettingsStore s{tom, clock};
    const AdgangsIndstillinger a = LaesAdgangsIndstillinger(s);
    EXPECT_EQ(a.sikkerhed, Sikkerhed::Aldrig);
    EXPECT_TRUE(a.idAfslut);
    EXPECT_EQ(a.sekTilID, 10);
    // The time limit is forced into the range 5 to 120 seconds: 0 becomes 5 and 500 becomes 120.
    s.WriteInteger("Start", "SekTilID", 0);
    EXPECT_EQ(LaesAdgangsIndstillinger(s).sekTilID, 5);
    s.WriteInteger("Start", "SekTilID", 500);
    EXPECT_EQ(LaesAdgangsIndstillinger(s).sekTilID, 120);
    // An unknown mode falls back to never asking.
    s.WriteInteger("Start", "Sikkerhed", 7);
    EXPECT_EQ(LaesAdgangsIndstillinger(s).sikkerhed, Sikkerhed::Aldrig);
}

TEST_F(AdgangFixture, IdentifiedNameIsCutTo32Characters) {
    // Added after adgang was constructed, so the test also depends on adgang seeing later changes
    // to the list.
    brugere.push_back({std::string(40, 'n'), hasher.Hash("lang"), "11111"});
    store.WriteInteger("Start", "Sikkerhed", 2);
    prompt.answers.push_back("lang");
    EXPECT_TRUE(adgang.HarAdgang(retOpkald));
    EXPECT_EQ(adgang.AktuelBruger(), std::string(32, 'n'));
}

TEST_F(AdgangFixture, WithoutUsersEveryDialogRefuses) {
    // Removes "Tom" too, whose empty password would otherwise match the empty code below.
    brugere.clear();
    store.WriteInteger("Start", "Sikkerhed", 2);
    prompt.answers.push_back("");
    EXPECT_FALSE(adgang.HarAdgang(retOpkald));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, Nej("at foretage opkald"));
}

TEST_F(AdgangFixture, OpeningTheSettingsDialogOnItsPages) {
    struct Tilfaelde {
        std::string navn;
        int sikkerhed;
        // The number of users stored in the settings, which is independent of the fixture's list
        // in brugere.
        int gemteBrugere;
        bool brugerSide;
        std::optional<std::string> svar; // a dialog is expected when set (kAnnuller: cancelled)
        bool dialog;
        // How many users the page's list shows; valgt tells whether one of them is already
        // selected.
        std::size_t iListen;
        bool valgt;
        IndstilAabning forventet;
    };
    // With no stored users, mode 2 opens the users page unchecked, so that a first user can be
    // created. The exception does not cover the general page or mode 1. The first user is selected
    // only when access is granted, the list has entries and nothing is selected yet.
    const std::vector<Tilfaelde> tilfaelde = {
        {"settings page, never asks",
         0,
         3,
         false,
         std::nullopt,
         false,
         6,
         false,
         {true, IndstilSide::Generelt, false, false}},
        {"users page selects the first",
         0,
         3,
         true,
         std::nullopt,
         false,
         6,
         false,
         {true, IndstilSide::Brugere, true, true}},
        {"users page keeps a selection",
         0,
         3,
         true,
         std::nullopt,
         false,
         6,
         true,
         {true, IndstilSide::Brugere, true, false}},
        {"no users at every action: open unchecked",
         2,
         0,
         true,
         std::nullopt,
         false,
         0,
         false,
         {true, IndstilSide::Brugere, true, false}},
        {"no users at start mode still checks",
         1,
         0,
         true,
         std::nullopt,
         false,
         0,
         false,
         {false, IndstilSide::Brugere, true, false}},
        {"users exist: the right is asked",
         2,
         3,
         true,
         "p1234",
         true,
         6,
         false,
         {true, IndstilSide::Brugere, true, true}},
        {"users page refused",
         2,
         3,
         true,
         "same",
         true,
         6,
         false,
         {false, IndstilSide::Brugere, true, false}},
        {"settings asked and refused",
         2,
         0,
         false,
         "p135",
         true,
         6,
         false,
         {false, IndstilSide::Generelt, false, false}},
    };
    // The current user is not reset between cases. The start-mode case expects a refusal and
    // therefore has to stay ahead of those where a code is typed.
    for (const auto& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        store.WriteInteger("Start", "Sikkerhed", t.sikkerhed);
        store.WriteInteger("Start", "Brugere", t.gemteBrugere);
        prompt.asked.clear();
        if (t.dialog) {
            prompt.answers.push_back(t.svar);
        }
        const IndstilAabning a = AabnIndstillinger(adgang, store, t.brugerSide, t.iListen, t.valgt);
        EXPECT_EQ(a.tilladt, t.forventet.tilladt);
        EXPECT_EQ(a.side, t.forventet.side);
        EXPECT_EQ(a.visBrugereOgLog, t.forventet.visBrugereOgLog);
        EXPECT_EQ(a.vaelgFoersteBruger, t.forventet.vaelgFoersteBruger);
        EXPECT_EQ(prompt.asked.size(), t.dialog ? 1u : 0u);
    }
}
