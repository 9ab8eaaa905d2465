/*
 * Checks how TakstLager moves a tariff scheme between its struct and the registry: the stored
 * form, the defaults for missing or malformed values, and which scheme a connection gets. The
 * fixture makes an odd locale current and also hands it to the store of schemes, so a value
 * written or read by the locale shows up at once. Tests save through TakstLager and look at the
 * exact text in the registry below it, or write the text themselves and load it.
 */
#include <gtest/gtest.h>

#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "tariffs/TakstOrdning.h"

using namespace km;

namespace {

// The settings store puts its sections below this key, so a check that goes to the registry itself
// has to add it in front.
const std::string kRod = "Software\\Tarnvig's Software\\Kaldometer\\";

// A locale whose separators would break the stored times and dates if they were used.
Regional SkaevtLocale() {
    Regional r = Regional::Danish();
    // With these separators 07:15:00 would be written as 07.15.00 and 15.03.2000 as 15/03/2000.
    r.dateSeparator = "/";
    r.timeSeparator = ".";
    r.shortDateFormat = "dd/mm/yyyy";
    r.longTimeFormat = "hh:nn:ss";
    return r;
}

struct LagerFixture : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock{EncodeDateTime(2000, 3, 15, 10, 30, 0)};
    SettingsStore store{registry, clock};
    test::RecordingDialogs dialogs;
    Regional locale = SkaevtLocale();
    TakstLager lager{store, dialogs, locale};
    // Taken when the fixture is built, before SetUp replaces the current locale. TearDown puts it
    // back, as the setting is shared with the tests that follow.
    Regional saved = Regional::Current();

    void SetUp() override { Regional::SetCurrent(locale); }
    void TearDown() override { Regional::SetCurrent(saved); }

    // Gives a marker text for a value that does not exist, so it cannot be taken for an empty one.
    std::string Raw(const std::string& section, const std::string& name) {
        return registry.ReadString(kRod + section, name).value_or("<missing>");
    }

    // Tests save this scheme and read it into a default one, or load over it. A field that saving
    // or loading leaves out is noticed only if its value here differs from the default. A new
    // field needs a value here and a line in ExpectSame.
    static TTakstOrdning Anderledes() {
        TTakstOrdning o;
        o.Taksttype = TakstArt::IV;
        o.Opkaldstakst = "25";
        o.Takst1 = "31,5";
        o.Takst2 = "16";
        o.Takst3 = "11,2";
        o.Takst4 = "6";
        o.RabatTakst = "5,5";
        o.MinTilRabat = "45";
        o.Periode1 = EncodeTime(7, 15, 0);
        // The 30 seconds show that a time is stored with its seconds.
        o.Periode2 = EncodeTime(18, 0, 30);
        o.Periode3 = EncodeTime(21, 0, 0);
        o.Periode4 = EncodeTime(1, 0, 0);
        o.Hellig = true;
        o.OpkaldVForb = true;
        o.RoeretLoeftes = false;
        o.OpkaldNormal = false;
        o.OpkaldNedsat = false;
        o.OpkaldsTid = "30";
        o.OpkaldsTidNedsat = "60";
        o.Loerdag = true;
        o.Soendag = false;
        o.NormalTimer = "20";
        o.BilligTimer = "40";
        o.Maaneder = 6;
        o.StartILavTakst = true;
        o.RabatEfter = EncodeTime(17, 45, 0);
        return o;
    }
};

// Leaves Dato out, because a load sets it and a save does not write it: a scheme that has been
// saved and read back has a date the first one lacks. Times may differ by less than a tenth of a
// millisecond.
void ExpectSame(const TTakstOrdning& a, const TTakstOrdning& b) {
    EXPECT_EQ(a.Taksttype, b.Taksttype);
    EXPECT_EQ(a.Opkaldstakst, b.Opkaldstakst);
    EXPECT_EQ(a.Takst1, b.Takst1);
    EXPECT_EQ(a.Takst2, b.Takst2);
    EXPECT_EQ(a.Takst3, b.Takst3);
    EXPECT_EQ(a.Takst4, b.Takst4);
    EXPECT_EQ(a.RabatTakst, b.RabatTakst);
    EXPECT_EQ(a.MinTilRabat, b.MinTilRabat);
    EXPECT_NEAR(a.Periode1, b.Periode1, 1e-9);
    EXPECT_NEAR(a.Periode2, b.Periode2, 1e-9);
    EXPECT_NEAR(a.Periode3, b.Periode3, 1e-9);
    EXPECT_NEAR(a.Periode4, b.Periode4, 1e-9);
    EXPECT_EQ(a.Hellig, b.Hellig);
    EXPECT_EQ(a.OpkaldVForb, b.OpkaldVForb);
    EXPECT_EQ(a.RoeretLoeftes, b.RoeretLoeftes);
    EXPECT_EQ(a.OpkaldNormal, b.OpkaldNormal);
    EXPECT_EQ(a.OpkaldNedsat, b.OpkaldNedsat);
    EXPECT_EQ(a.OpkaldsTid, b.OpkaldsTid);
    EXPECT_EQ(a.OpkaldsTidNedsat, b.OpkaldsTidNedsat);
    EXPECT_EQ(a.Loerdag, b.Loerdag);
    EXPECT_EQ(a.Soendag, b.Soendag);
    EXPECT_EQ(a.NormalTimer, b.NormalTimer);
    EXPECT_EQ(a.BilligTimer, b.BilligTimer);
    EXPECT_EQ(a.Maaneder, b.Maaneder);
    EXPECT_EQ(a.StartILavTakst, b.StartILavTakst);
    EXPECT_NEAR(a.RabatEfter, b.RabatEfter, 1e-9);
}

} // namespace

TEST_F(LagerFixture, MissingSectionReadsAllDefaultsAndTodayWithDots) {
    // Starts from other values, so each default has to be written over them and not merely left in
    // place.
    TTakstOrdning o = Anderledes();
    // Today is the fake clock's 15 March 2000, written with dots although the locale has a slash.
    EXPECT_EQ(lager.LaesTakstOrdning("Takster\\Ingen", o), "15.03.2000");
    ExpectSame(o, TTakstOrdning{});
    EXPECT_EQ(o.Dato, "15.03.2000");
}

TEST_F(LagerFixture, SavedUnderAnOddLocaleInColonFormAndReadBack) {
    lager.GemTakstOrdning("Takster\\Test", Anderledes());
    EXPECT_EQ(Raw("Takster\\Test", "Periode1"), "07:15:00");
    EXPECT_EQ(Raw("Takster\\Test", "Periode2"), "18:00:30");
    EXPECT_EQ(Raw("Takster\\Test", "Periode4"), "01:00:00");
    EXPECT_EQ(Raw("Takster\\Test", "RabatEfter"), "17:45:00");
    EXPECT_EQ(Raw("Takster\\Test", "Taksttype"), "4");
    EXPECT_EQ(Raw("Takster\\Test", "Maaneder"), "6");
    EXPECT_EQ(Raw("Takster\\Test", "Hellig"), "1");
    EXPECT_EQ(Raw("Takster\\Test", "Soendag"), "0");
    EXPECT_EQ(Raw("Takster\\Test", "Takst1"), "31,5");
    // Saving writes no date, so the scheme reads as today's further down.
    EXPECT_FALSE(registry.ValueExists(kRod + "Takster\\Test", "Dato"));
    // One value for each field that ExpectSame compares.
    EXPECT_EQ(store.ReadSection("Takster\\Test").size(), 26u);

    TTakstOrdning back;
    EXPECT_EQ(lager.LaesTakstOrdning("Takster\\Test", back), "15.03.2000");
    ExpectSame(back, Anderledes());
}

TEST_F(LagerFixture, ReadsTheFileFormOfTimesDatesAndFlags) {
    const std::string s = "Takster\\Fra fil";
    store.WriteString(s, "Periode1", "08:00:00");
    // A time may leave out its seconds.
    store.WriteString(s, "Periode2", "19:30");
    store.WriteString(s, "Periode3", "kl. otte");
    store.WriteString(s, "Dato", "01.12.2026");
    // A flag is on for 2 as well as for 1, while a text that is no number ends up as off.
    store.WriteString(s, "Hellig", "2");
    store.WriteString(s, "Soendag", "0");
    store.WriteString(s, "Loerdag", "ja");
    TTakstOrdning o;
    EXPECT_EQ(lager.LaesTakstOrdning(s, o), "01.12.2026");
    EXPECT_NEAR(o.Periode1, EncodeTime(8, 0, 0), 1e-9);
    EXPECT_NEAR(o.Periode2, EncodeTime(19, 30, 0), 1e-9);
    EXPECT_NEAR(o.Periode3, TTakstOrdning{}.Periode3, 1e-9); // malformed: the default
    EXPECT_TRUE(o.Hellig);
    EXPECT_FALSE(o.Soendag);
    EXPECT_FALSE(o.Loerdag);
    EXPECT_EQ(o.Dato, "01.12.2026");
}

TEST_F(LagerFixture, NewConnectionWithoutTeleDanmarkWarnsAndKeepsTheScheme) {
    TTakstOrdning o = Anderledes();
    // With no choice stored and no TeleDanmark to fall back on, the result is an empty date, and
    // the scheme passed in keeps its values.
    EXPECT_EQ(lager.LaesForbindelsesOrdning("KM_Net", o), "");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Kaldometer kan ikke finde takstordningen TeleDanmark. Vælg en anden takstordning.");
    EXPECT_EQ(dialogs.shown[0].title, "Takstordning ikke fundet");
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Warning);
    ExpectSame(o, Anderledes());
}

TEST_F(LagerFixture, NewConnectionUsesTeleDanmark) {
    TTakstOrdning td;
    td.Takst1 = "33";
    lager.GemTakstOrdning("Takster\\TeleDanmark", td);
    // The date is written by hand because GemTakstOrdning does not store one.
    store.WriteString("Takster\\TeleDanmark", "Dato", "01.01.2000");
    TTakstOrdning o = Anderledes();
    EXPECT_EQ(lager.LaesForbindelsesOrdning("KM_Net", o), "01.01.2000");
    EXPECT_EQ(o.Takst1, "33");
    // The object held kind 4 before, so 1 shows that the whole scheme was loaded and not just the
    // rate.
    EXPECT_EQ(TakstArtKode(o.Taksttype), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LagerFixture, UserAndFreeChoices) {
    TTakstOrdning o = Anderledes();
    // A user scheme is stored with its values in the connection's own section, not below Takster.
    lager.GemOrdningsValg("KM_Net", OrdningsGruppe::Bruger, "Taksttype IV", o);
    EXPECT_EQ(Raw("KM_Net", "Gruppe"), "2");
    EXPECT_EQ(Raw("KM_Net", "OrdningNavn"), "Taksttype IV");
    EXPECT_FALSE(registry.ValueExists(kRod + "KM_Net", "Dato"));

    TTakstOrdning loaded;
    // A user scheme has no date and reads as today's.
    EXPECT_EQ(lager.LaesForbindelsesOrdning("KM_Net", loaded), "15.03.2000");
    ExpectSame(loaded, Anderledes());

    lager.GemOrdningsValg("KM_Net", OrdningsGruppe::Gratis, "ignored", loaded);
    EXPECT_EQ(Raw("KM_Net", "Gruppe"), "3");
    // The name passed with the free choice is not stored; the one from the user scheme stays
    // beside the new group.
    EXPECT_EQ(Raw("KM_Net", "OrdningNavn"), "Taksttype IV");
    EXPECT_EQ(Raw("KM_Net", "Taksttype"), "10");
    // A free connection loaded after a kind-4 scheme is of kind 10.
    EXPECT_EQ(lager.LaesForbindelsesOrdning("KM_Net", loaded), "");
    EXPECT_EQ(TakstArtKode(loaded.Taksttype), 10);
}

TEST_F(LagerFixture, SavingAStandardChoiceReplacesTheSharedScheme) {
    TTakstOrdning o;
    o.Takst1 = "40";
    lager.GemOrdningsValg("KM_A", OrdningsGruppe::Standard, "Tele2", o);
    EXPECT_EQ(Raw("KM_A", "Gruppe"), "1");
    EXPECT_EQ(Raw("KM_A", "OrdningNavn"), "Tele2");
    // A standard choice saves its values in the section all connections share, so an edit made for
    // one of them changes the scheme for the others.
    EXPECT_EQ(Raw("Takster\\Tele2", "Takst1"), "40");
    // KM_B has just a name and no group, and is still read as a standard choice.
    store.WriteString("KM_B", "OrdningNavn", "Tele2");
    TTakstOrdning b;
    lager.LaesForbindelsesOrdning("KM_B", b);
    EXPECT_EQ(b.Takst1, "40");
}

TEST_F(LagerFixture, StandardSchemesSorted) {
    for (const char* n : {"Tele2", "cybercity", "TeleDanmark", "Mobilix", "Alfa"}) {
        store.WriteString(std::string("Takster\\") + n, "Taksttype", "1");
    }
    // The order ignores case: by character codes cybercity would come last. Tele2 stands before
    // TeleDanmark because a digit sorts before a letter.
    const std::vector<std::string> expected = {"Alfa", "cybercity", "Mobilix", "Tele2", "TeleDanmark"};
    EXPECT_EQ(lager.HentStandardOrdninger(), expected);
}
