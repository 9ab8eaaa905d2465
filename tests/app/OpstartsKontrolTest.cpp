/*
 * Checks what the program does at start: identification, the run-log question, the first-run steps
 * for a new version, and the reporting period. Start bundles in-memory settings, a fake clock,
 * recording dialogs and the ports and hooks that the functions take. Most hooks append to the one
 * list trin, so the order of calls across different hooks can be compared, while dialog titles
 * give the order of the questions. The stored "Version" decides whether the first-run steps
 * appear, so a test that wants just the later checks stores "2.2.0" beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Adgang.h"
#include "app/OpstartsKontrol.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "support/FileText.h"
#include "support/TempDir.h"

using namespace km;

namespace {

// A plain struct rather than a gtest fixture, so one test can build several independent starts, as
// the version table does for its rows. The hooks capture this, so a Start must outlive the hooks
// it hands out and stay where it is.
struct Start {
    test::TempDir dir;
    MemoryRegistry reg;
    test::FakeClock clock{EncodeDateTime(2026, 5, 4, 8, 0, 0)};
    // Takes reg and clock, so both must be declared above it: members are initialised in
    // declaration order.
    SettingsStore store{reg, clock};
    test::RecordingDialogs dialogs;
    test::RecordingShell shell;
    std::vector<std::string> trin;
    // Different by default, so the period question stays away until a test makes the two equal.
    TDateTime start = EncodeDate(2026, 5, 1), slut = EncodeDate(2026, 5, 31);
    // Answers for harAdgang in the order of the calls; once the list is empty, access is granted.
    // {false, false} refuses twice, and a third call would succeed.
    std::deque<bool> adgangSvar;
    bool spoerg = false;

    OpstartsPorte Porte() { return {store, dialogs, shell, dir.path.string() + "/"}; }
    // The lambdas read the members when they are called, so a test may change spoerg, slut or
    // adgangSvar after this. The result is a separate object in which a test can replace single
    // hooks.
    OpstartsKroge Kroge() {
        OpstartsKroge k;
        k.harAdgang = [this](int ret) {
            trin.push_back("adgang " + std::to_string(ret));
            const bool svar = adgangSvar.empty() ? true : adgangSvar.front();
            if (!adgangSvar.empty()) {
                adgangSvar.pop_front();
            }
            return svar;
        };
        k.progLogVis = [this] {
            trin.push_back("log");
            return spoerg;
        };
        k.aabnIndstillinger = [this](IndstilAabner a) {
            // Logged as a number; the tests build the same text from the enumerator, so
            // renumbering the enum does not break them.
            trin.push_back("indstil " + std::to_string(int(a)));
        };
        k.importerLogfiler = [this] { trin.push_back("import"); };
        k.startDato = [this] { return start; };
        k.slutDato = [this] { return slut; };
        return k;
    }
    std::vector<std::string> Titler() const {
        std::vector<std::string> t;
        for (const auto& s : dialogs.shown) {
            t.push_back(s.title);
        }
        return t;
    }
};

TEST(Opstart, FirstRunOfTheVersion) {
    const struct {
        const char* gemt; // nothing stored when null
        bool importeres;
        // Whether the welcome is shown: for "1.3" together with an import, for "2.1.0" without
        // one, and for the current "2.2.0" not at all.
        bool velkommen;
    } tilfaelde[] = {{nullptr, false, true},
                     {"", false, true},
                     {"1.3", true, true},
                     {"2.1.0", false, true},
                     {"2.2.0", false, false}};
    for (const auto& t : tilfaelde) {
        SCOPED_TRACE(t.gemt ? t.gemt : "(none)");
        Start s;
        // The null row leaves the value absent, which is a different case from the stored empty
        // string in the next row.
        if (t.gemt) {
            s.store.WriteString("Start", "Version", t.gemt);
        }
        FoersteKoersel(s.Porte(), s.Kroge());
        EXPECT_EQ(s.store.ReadString("Start", "Version", ""), "2.2.0");
        // The import must be the first step logged. The emptiness test comes first because trin[0]
        // may not be read from an empty list.
        EXPECT_EQ(!s.trin.empty() && s.trin[0] == "import", t.importeres);
        // An ASSERT, since shown[0] is read below and must exist.
        ASSERT_EQ(s.dialogs.shown.size(), t.velkommen ? 1u : 0u);
        if (t.velkommen) {
            EXPECT_EQ(s.dialogs.shown[0].text, "Hvis dette er første gang, du anvender Tarnvig's Kaldometer, "
                                               "eller hvis du opgraderer fra en "
                                               "tidligere version, skal du kontrollere, at taksterne for "
                                               "dine forbindelser sat er korrekt.\r\n"
                                               "(Tarnvig's Kaldometer version 2.2.0.)");
            EXPECT_EQ(s.dialogs.shown[0].icon, DlgIcon::Information);
        }
        // The next start shows nothing.
        s.dialogs.shown.clear();
        FoersteKoersel(s.Porte(), s.Kroge());
        EXPECT_TRUE(s.dialogs.shown.empty());
    }
}

TEST(Opstart, PresentationIsOfferedOnlyWhenItsFileExists) {
    Start s;
    FoersteKoersel(s.Porte(), s.Kroge());
    EXPECT_EQ(s.Titler(), std::vector<std::string>{"Velkommen"});

    Start m;
    std::filesystem::create_directories(m.dir.File("html"));
    test::WriteFileContents(m.dir.File("html/1.htm"), "<html/>");
    bool wizard = false;
    OpstartsKroge k = m.Kroge();
    // Kroge() leaves this hook unset, and the first half of the test runs that way, so
    // FoersteKoersel has to cope with an empty one.
    k.takstWizard = [&] { wizard = true; };
    // Ok belongs to the welcome and Yes to the presentation, the order of the titles checked
    // below.
    m.dialogs.answers = {DlgAnswer::Ok, DlgAnswer::Yes};
    FoersteKoersel(m.Porte(), k);
    EXPECT_TRUE(wizard);
    EXPECT_EQ(m.Titler(), (std::vector<std::string>{"Velkommen", "Præsentation"}));
    EXPECT_EQ(m.dialogs.shown[1].text, "Ønsker du at se en præsentation af Tarnvig's Kaldometer");
    // In the program's own viewer, as the help menu shows it, not through the desktop's launcher.
    EXPECT_EQ(m.shell.help, std::vector<std::string>{m.dir.File("html/1.htm")});
    EXPECT_TRUE(m.shell.opened.empty());
}

TEST(Opstart, EqualPeriodDatesAreAskedAtEveryStart) {
    Start s;
    s.slut = s.start;
    // With the current version stored there is no welcome, so the titles below hold period
    // questions alone.
    s.store.WriteString("Start", "Version", "2.2.0");
    for (int start = 0; start < 2; ++start) {
        // No leaves the two dates equal, so the second start has the same reason to ask again.
        s.dialogs.answers = {DlgAnswer::No};
        KoerOpstartsKontroller(s.Porte(), s.Kroge());
    }
    ASSERT_EQ(s.Titler(), (std::vector<std::string>{"Opgørelsesperiode", "Opgørelsesperiode"}));
    EXPECT_EQ(s.dialogs.shown[0].text, "Opgørelsesperiodens startdato og sludato er begge sat til " +
                                           DateToStr(s.start) +
                                           ". Ønsker du at rette opgørelsesperioden nu?");
    s.dialogs.answers = {DlgAnswer::Yes};
    // The two full starts above have logged their own steps, which would otherwise precede the one
    // checked here.
    s.trin.clear();
    KontrollerPeriode(s.Porte(), s.Kroge());
    EXPECT_EQ(s.trin, std::vector<std::string>{"indstil " + std::to_string(int(IndstilAabner::Periode))});
    // Another end: nothing asked.
    s.slut = s.start + 1;
    s.dialogs.shown.clear();
    KontrollerPeriode(s.Porte(), s.Kroge());
    EXPECT_TRUE(s.dialogs.shown.empty());
}

TEST(Opstart, ChecksRunInOrderAndIdentificationIsTriedTwice) {
    Start s;
    s.store.WriteString("Start", "Version", "1.0");
    s.slut = s.start;
    // Both tries at identification are refused, and the remaining checks are still expected to
    // run.
    s.adgangSvar = {false, false};
    s.spoerg = true;
    // One answer for each title below: Yes opens the settings at the log, Ok closes the welcome,
    // Yes opens them at the period.
    s.dialogs.answers = {DlgAnswer::Yes, DlgAnswer::Ok, DlgAnswer::Yes};
    KoerOpstartsKontroller(s.Porte(), s.Kroge());
    const std::string log = std::to_string(int(IndstilAabner::Log));
    const std::string periode = std::to_string(int(IndstilAabner::Periode));
    EXPECT_EQ(s.trin, (std::vector<std::string>{"adgang -1", "adgang -1", "log", "indstil " + log, "import",
                                                "indstil " + periode}));
    EXPECT_EQ(s.Titler(),
              (std::vector<std::string>{"Ukorrekt afslutning", "Velkommen", "Opgørelsesperiode"}));
}

TEST(Opstart, ClosedByTheSystemDuringAQuestionStopsTheLaterChecks) {
    Start s;
    bool lukket = false;
    OpstartsKroge k = s.Kroge();
    k.lukket = [&] { return lukket; };
    k.progLogVis = [&] {
        lukket = true;
        return false;
    };
    // Equal dates and a missing version would normally bring up both the period question and the
    // welcome, so an empty dialog list proves that both checks were skipped.
    s.slut = s.start;
    KoerOpstartsKontroller(s.Porte(), k);
    EXPECT_TRUE(s.dialogs.shown.empty());
    // The version is still unwritten, so the first-run steps remain due at the next start.
    EXPECT_FALSE(s.store.ValueExists("Start", "Version"));
}

TEST(Opstart, AFreshInstallationStoresThePeriodOnce) {
    Start s;
    GemPeriodeVedFoersteStart(s.store, s.clock);
    // The clock stands at 08:00, but the stored value is expected to be the bare day without the
    // time.
    const TDateTime idag = EncodeDate(2026, 5, 4);
    EXPECT_TRUE(s.store.ValueExists("Start", "StartDato"));
    EXPECT_EQ(s.store.ReadDate("Start", "StartDato"), idag);
    EXPECT_EQ(s.store.ReadDate("Start", "SlutDato"), idag);
    // A later day reads the stored day, not that day's date.
    s.clock.Set(EncodeDateTime(2026, 6, 9, 8, 0, 0));
    GemPeriodeVedFoersteStart(s.store, s.clock);
    EXPECT_EQ(s.store.ReadDate("Start", "StartDato"), idag);
    EXPECT_EQ(s.store.ReadDate("Start", "SlutDato"), idag);
}

} // namespace
