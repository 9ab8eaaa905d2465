/*
 * Pins the default of each value in the Start section and the rules for when a stored value
 * replaces it. Some defaults are plain constants, while others are built from the folders and
 * screen sizes in a StartContext. The StartDefaults object can answer for both kinds; the free
 * functions have no context and throw for the second kind. The fixture starts with an empty
 * registry and a fixed clock, so whatever a test reads is either a default or something it stored
 * itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"
#include "support/Fakes.h"

using namespace km;

namespace {

// The order of the members matters: they are initialised as declared, and store is built from
// registry and clock, so it has to come after them.
struct EmptyHive : ::testing::Test {
    MemoryRegistry registry;
    test::FakeClock clock{EncodeDateTime(2000, 3, 15, 10, 30, 0)};
    SettingsStore store{registry, clock};
    // The two numbers place the window: Left becomes 1024 - 200 = 824. The data folder is given
    // without a closing slash, so the expected Opkaldsmappe shows that one is added.
    StartDefaults defaults{
        StartContext{"/usr/share/kaldometer/", "/home/ib/.local/share/kaldometer", 1024, 200}};
};

} // namespace

TEST_F(EmptyHive, EveryValueOfStartReadsItsDefault) {
    // name -> what a first run with an empty hive reads (text form; dates separately).
    const std::map<std::string, std::string> expected = {
        {"PeriodeLen", "1"},
        {"WinStart", "1"},
        {"Tray", "0"},
        {"Statusvindue", "0"},
        {"Topvindue", "0"},
        {"StartProgVForb", "1"},
        {"ISDN", "0"},
        {"RoeretLoeftes", "12"},
        {"VisSamletData", "1"},
        {"Titel", "0"},
        {"Opkaldsstatus", "1"},
        {"Skrift", "16777215"},
        {"Baggrund", "0"},
        {"Lydfil", "15min.wav"},
        {"LydTid", "15"},
        {"OpkaldsBU", "1"},
        {"BUSekunder", "30"},
        {"BULog", "1"},
        {"BUReg", "1"},
        {"GendanReg", "0"},
        {"BURegFil", "/home/ib/.local/share/kaldometer/kaldomtr.ini"},
        {"Opkaldsmappe", "/home/ib/.local/share/kaldometer/"},
        {"Brugere", "0"},
        {"Sikkerhed", "0"},
        {"IDAfslut", "1"},
        {"SekTilID", "10"},
        {"LogAdvarsel", "0"},
        {"Enkeltopkald", "1"},
        {"Statistik", "1"},
        {"OpkaldsUdv", "1"},
        {"TakstfilDato", ""},
        {"TakstfilSidstSpurgt", ""},
        {"Version", ""},
        {"Forbindelse", ""},
        {"BudgetAdvarOere", "0"},
        {"BudgetAfbrydOere", "0"},
        {"BudgetAdvaretPeriode", "-1"},
        {"LinkMoenstre", "ppp* wwan*"},
        {"LinkOpkald", "pon %s"},
        {"LinkAfbryd", "poff %s"},
        {"DataAdvarselPct", "80"},
        {"DataAfbryd", "0"},
        {"DataRaekke", "0"},
        {"DataAdvaretPeriode", "-1"},
        {"DataDagAdvaret", "-1"},
        {"Sprog", "0"},
        {"Top", "0"},
        {"Left", "824"},
    };
    // Counts the entries compared with the map. The check works both ways: at() throws for an
    // entry the map lacks, and the count at the end falls short if the map names one the table
    // lacks.
    std::size_t seen = 0;
    for (const StartDefaults::Entry& e : defaults.Entries()) {
        SCOPED_TRACE(e.name);
        switch (e.type) {
        case StartType::Date:
            EXPECT_EQ(defaults.ReadDate(store, e.name), clock.Today());
            // Continues the loop, not just the switch, so dates skip the count; their default
            // moves with the clock and has no fixed text in the map.
            continue;
        case StartType::Integer:
            EXPECT_EQ(std::to_string(defaults.ReadInteger(store, e.name)), expected.at(e.name));
            break;
        case StartType::Boolean:
            EXPECT_EQ(defaults.ReadBool(store, e.name) ? "1" : "0", expected.at(e.name));
            break;
        case StartType::Text:
        case StartType::Folder:
            EXPECT_EQ(defaults.ReadString(store, e.name), expected.at(e.name));
            break;
        }
        ++seen;
    }
    EXPECT_EQ(seen, expected.size());
    EXPECT_EQ(defaults.Entries().size(), expected.size() + 2); // and the two period dates
    EXPECT_EQ(registry.WriteCount(), 0);                       // reading writes nothing
}

TEST_F(EmptyHive, StoredValuesWinAndFoldersEndWithASlash) {
    store.WriteString("Start", "VisSamletdata", "0"); // other letter case, same value
    store.WriteString("Start", "LydTid", "ti");       // not an integer: the default
    store.WriteString("Start", "Opkaldsmappe", "/data/opkald");
    store.WriteString("Start", "BUSekunder", "7"); // out of range stays as stored
    EXPECT_FALSE(defaults.ReadBool(store, "VisSamletData"));
    EXPECT_EQ(defaults.ReadInteger(store, "LydTid"), 15);
    EXPECT_EQ(defaults.ReadString(store, "Opkaldsmappe"), "/data/opkald/");
    EXPECT_EQ(defaults.ReadInteger(store, "BUSekunder"), 7);
    store.WriteDate("Start", "SlutDato", EncodeDate(2000, 4, 14));
    EXPECT_EQ(defaults.ReadDate(store, "SlutDato"), EncodeDate(2000, 4, 14));
}

TEST(StartDefault, PlainDefaultsNeedNoContextAndUnknownNamesAreErrors) {
    EXPECT_EQ(StartDefault("LydTid"), "15");
    EXPECT_EQ(StartDefault("roeretloeftes"), "12");
    // The name is known, but its default needs a folder, so this is a logic_error; a name that is
    // not in the table gives out_of_range instead.
    EXPECT_THROW(StartDefault("BURegFil"), std::logic_error);
    EXPECT_THROW(StartDefault("Left"), std::logic_error);
    EXPECT_THROW(StartDefault("NoSuchValue"), std::out_of_range);
    const StartDefaults d{StartContext{"/p/", "/d/", 800, 800}};
    // 800 - 800 = 0: a window as wide as the screen starts at its left edge.
    EXPECT_EQ(d.Integer("Left"), 0);
    EXPECT_EQ(d.Text("Opkaldsmappe"), "/d/");
    EXPECT_TRUE(d.Bool("OpkaldsBU"));
    // Find reports an unknown name with a null pointer where the reads by name throw.
    EXPECT_EQ(d.Find("Hoejde"), nullptr);
}

TEST_F(EmptyHive, PlainReadsUseTheTableDefaultUntilAValueIsStored) {
    EXPECT_TRUE(StartBool(store, "OpkaldsBU"));
    EXPECT_EQ(StartInteger(store, "RoeretLoeftes"), 12);
    EXPECT_EQ(StartText(store, "Lydfil"), "15min.wav");
    // Stored in another letter case than the name read below, and still found.
    store.WriteString("Start", "opkaldsbu", "0");
    store.WriteString("Start", "RoeretLoeftes", "3");
    store.WriteString("Start", "Lydfil", "ring.wav");
    EXPECT_FALSE(StartBool(store, "OpkaldsBU"));
    EXPECT_EQ(StartInteger(store, "RoeretLoeftes"), 3);
    EXPECT_EQ(StartText(store, "Lydfil"), "ring.wav");
    // A default that needs the folders or the screen is no plain read.
    EXPECT_THROW(StartText(store, "Opkaldsmappe"), std::logic_error);
    EXPECT_THROW(StartInteger(store, "Left"), std::logic_error);
    EXPECT_THROW(StartBool(store, "NoSuchValue"), std::out_of_range);
}

TEST_F(EmptyHive, StatusvindueReadsItsThreeChoicesAndLeavesTheWindowForAnyOtherNumber) {
    EXPECT_EQ(StartStatusvindue(store), Statusvindue::Bevar); // nothing stored
    const std::vector<std::pair<const char*, Statusvindue>> cases = {
        {"0", Statusvindue::Bevar}, {"1", Statusvindue::PopOp},  {"2", Statusvindue::Minimer},
        {"3", Statusvindue::Bevar}, {"-1", Statusvindue::Bevar}, {"to", Statusvindue::Bevar},
    };
    // Each round overwrites the same value. 3 and -1 are numbers without a choice of their own,
    // while "to" is no number and reads as the default 0; all three end as Bevar.
    for (const auto& [stored, choice] : cases) {
        store.WriteString("Start", "Statusvindue", stored);
        EXPECT_EQ(StartStatusvindue(store), choice) << stored;
    }
}
