/*
 * Checks the rules behind the status window without opening one: where it is placed, how large it
 * is, which menu items and buttons show, and which texts a call produces. Most tests hand plain
 * values to a free function and compare the value it returns. The MeldTilstand tests instead
 * thread one ProgramValues through successive events, because the answer depends on what earlier
 * events left there. The help tests work on real folders and also switch the program's language,
 * which must be set back. The phonebook and start position tests run over fakes and a registry in
 * memory.
 */
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "TestConfig.h"
#include "app/ConnTrace.h"
#include "app/Farve.h"
#include "app/Hjaelp.h"
#include "app/StartPlads.h"
#include "app/StatusEvent.h"
#include "app/StatusGeometri.h"
#include "app/StatusWindowModel.h"
#include "app/Telefonbog.h"
#include "common/Faelles.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"
#include "support/FakeDialupNetwork.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

namespace km {
namespace {

// The far edges are held first and zero last. A left of 900 with width 190 ends at 1090, beyond
// 1024, so left becomes 1024 - 190 = 834. For the 1100 wide window the same step gives -76, which
// the zero limit then lifts to 0. With the steps swapped, an oversized window would end with its
// left or top edge off the screen.
TEST(HoldPaaSkaermen, EndsFlushWithTheEdgeItWasDraggedPast) {
    struct Case {
        WinRect in;
        WinRect out;
    };
    const int w = 1024, h = 768;
    const Case cases[] = {
        {{100, 100, 190, 21}, {100, 100, 190, 21}},   // inside: untouched
        {{900, 10, 190, 21}, {834, 10, 190, 21}},     // past the right edge
        {{10, 760, 190, 21}, {10, 747, 190, 21}},     // past the bottom
        {{-30, -5, 190, 21}, {0, 0, 190, 21}},        // above and left of 0
        {{2000, 2000, 190, 21}, {834, 747, 190, 21}}, // far off in the corner
        {{834, 747, 190, 21}, {834, 747, 190, 21}},   // exactly flush stays
        {{-10, 0, 1100, 21}, {0, 0, 1100, 21}},       // wider than the screen: the left edge wins
        {{0, 800, 190, 900}, {0, 0, 190, 900}},       // higher than the screen: the top wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldPaaSkaermen(c.in, w, h), c.out) << c.in.left << "," << c.in.top;
    }
}

// Without totals the width is one more than the last argument, 189 + 1 = 190, and the saved width
// 402 is not used. With no caption the outer and client sizes are equal.
TEST(Titellinje, BorderlessWithoutTotalsEndsLeftOfSamletTid) {
    const Titellinje t = BeregnTitellinje(false, false, 96, 402, 189);
    EXPECT_TRUE(t.rammeSynlig);
    EXPECT_FALSE(t.kant);
    EXPECT_EQ(t.height, 21);
    EXPECT_EQ(t.width, 190);
    EXPECT_EQ(t.clientWidth, 190);
    EXPECT_EQ(t.clientHeight, 21);
    EXPECT_EQ(t.hoejreInderstLeft, 188);
}

TEST(Titellinje, SizesPerModeAndPixelsPerInch) {
    struct Case {
        bool titel, visSamlet;
        int ppi, gemt, lbl3;
        int width, height, clientWidth, clientHeight;
    };
    // With totals the client width is the saved width (402); without them it is the last argument
    // plus one (189 + 1 = 190). A caption adds 4 to the outer width at both 96 and 120 ppi, as 237
    // + 4 = 241 shows, so that 4 is not scaled. Only the heights 21 and 44 are scaled by ppi/96,
    // and the fraction is dropped.
    const Case cases[] = {
        {false, true, 96, 402, 189, 402, 21, 402, 21},
        {true, true, 96, 402, 189, 406, 44, 402, 21},
        {true, false, 96, 402, 189, 194, 44, 190, 21},
        // 120 ppi: 21*120/96 = 26 (26.25 cut), 44*120/96 = 55; widths come scaled from the controls
        {false, false, 120, 502, 236, 237, 26, 237, 26},
        {true, false, 120, 502, 236, 241, 55, 237, 26},
        // 144 ppi: integer division of 21*1.5 = 31.5
        {false, true, 144, 603, 283, 603, 31, 603, 31},
    };
    for (const Case& c : cases) {
        const Titellinje t = BeregnTitellinje(c.titel, c.visSamlet, c.ppi, c.gemt, c.lbl3);
        EXPECT_EQ(t.rammeSynlig, !c.titel);
        EXPECT_EQ(t.width, c.width) << c.ppi << " " << c.titel;
        EXPECT_EQ(t.height, c.height) << c.ppi << " " << c.titel;
        EXPECT_EQ(t.clientWidth, c.clientWidth);
        EXPECT_EQ(t.clientHeight, c.clientHeight);
        // The inner right edge is measured from the client width, so a caption, which widens only
        // the outer window, does not move it.
        EXPECT_EQ(t.hoejreInderstLeft, c.clientWidth - 2);
    }
}

// Growing adds the label's height once, 21 + 13 = 34, and shrinking takes it off again, 34 - 13 =
// 21. A nullopt means the height is to be left alone; without that answer for a strip already at
// 34, a second status text would take it to 47.
TEST(Statuslinje, GrowsOnceOnlyWhenBorderlessAndAskedForAndShrinksBack) {
    // shpVenstreInderst 19 high (it ends above the two bottom lines), lblStatus 13.
    EXPECT_EQ(VisStatuslinjeHoejde(true, false, 21, 19, 13), 34);
    EXPECT_EQ(VisStatuslinjeHoejde(true, false, 34, 19, 13), std::nullopt); // already shown
    EXPECT_EQ(VisStatuslinjeHoejde(false, false, 21, 19, 13), std::nullopt);
    EXPECT_EQ(VisStatuslinjeHoejde(true, true, 21, 19, 13), std::nullopt); // caption shown
    EXPECT_EQ(SkjulStatuslinjeHoejde(34, 19, 13), 21);
    EXPECT_EQ(SkjulStatuslinjeHoejde(21, 19, 13), 21); // not shown: nothing to shrink
}

// Equal arguments mean there is nothing to switch and give nullopt. Otherwise the first field of
// the result equals the first argument and the other three equal the second, so one set of
// controls goes off as the other comes on.
TEST(Opkaldsknapper, SwitchOnlyWhenTheStateChanges) {
    EXPECT_EQ(SaetOpkaldsknapper(true, true), std::nullopt);
    EXPECT_EQ(SaetOpkaldsknapper(false, false), std::nullopt);
    EXPECT_EQ(SaetOpkaldsknapper(false, true), (Opkaldsknapper{false, true, true, true}));
    EXPECT_EQ(SaetOpkaldsknapper(true, false), (Opkaldsknapper{true, false, false, false}));
}

TEST(PopFunktioner, ProgramItemsNeedAPathAndASelectedConnection) {
    // The braces leave slots 1, 3 and 4 with empty strings. Slot 2 has a caption but no path,
    // which shows that the path alone decides whether an item can appear.
    std::array<ProgramPunkt, 6> p{};
    p[0] = {"Browser", "/usr/bin/browser"};
    p[2] = {"Uden sti", ""};
    p[5] = {"Post", "/usr/bin/post"};

    const FunktionsMenu valgt = PopFunktionerVed(p, 2);
    EXPECT_TRUE(valgt.N1);
    EXPECT_EQ(valgt.pop, (std::array<bool, 6>{true, false, false, false, false, true}));
    EXPECT_EQ(valgt.caption[0], "Browser");
    EXPECT_EQ(valgt.caption[5], "Post");

    // Item 0 ("Opret ny forbindelse") or nothing selected: the separator shows, the items do not.
    for (int index : {0, -1}) {
        const FunktionsMenu m = PopFunktionerVed(p, index);
        EXPECT_TRUE(m.N1);
        EXPECT_EQ(m.pop, (std::array<bool, 6>{}));
    }
    // The separator depends on some slot having a path and not on the selection, so here, with a
    // connection selected but six empty slots, it is hidden.
    const FunktionsMenu tom = PopFunktionerVed(std::array<ProgramPunkt, 6>{}, 3);
    EXPECT_FALSE(tom.N1);
    EXPECT_EQ(tom.pop, (std::array<bool, 6>{}));
}

TEST(KaldOp, OffersListItemsAfterTheFirstUpToNine) {
    const std::vector<std::string> tre{"Opret ny forbindelse", "Alfa", "Beta", "Gamma"};
    EXPECT_EQ(KaldOpPunkter(tre), (std::vector<std::string>{"Alfa", "Beta", "Gamma"}));
    EXPECT_TRUE(KaldOpPunkter({"Opret ny forbindelse"}).empty());
    EXPECT_TRUE(KaldOpPunkter({}).empty());

    // Thirteen list items: item 0 is skipped, F1 to F9 are offered, and F10 to F12 are dropped.
    std::vector<std::string> mange{"Opret ny forbindelse"};
    for (int i = 1; i <= 12; ++i) {
        mange.push_back("F" + std::to_string(i));
    }
    const auto ni = KaldOpPunkter(mange);
    ASSERT_EQ(ni.size(), 9u);
    EXPECT_EQ(ni.back(), "F9");
}

// The result is an index into the whole list, item 0 included, so "Net" is 2 and not 1. "NET" at 3
// would match as well, but the search stops at the first hit. The Æ takes two bytes in UTF-8, so
// comparing with an ASCII-only lower case would miss "æBLER".
TEST(KaldOp, ChoosingFindsTheFirstMatchIgnoringCaseAndNeverItemZero) {
    const std::vector<std::string> liste{"Opret ny forbindelse", "Æbler", "Net", "NET"};
    EXPECT_EQ(KaldOpEmne(liste, "net"), 2);
    EXPECT_EQ(KaldOpEmne(liste, "æBLER"), 1);
    EXPECT_EQ(KaldOpEmne(liste, "Opret ny forbindelse"), -1);
    EXPECT_EQ(KaldOpEmne(liste, "Væk"), -1); // a left-over item of a longer list
    EXPECT_EQ(KaldOpEmne(liste, "Ne"), -1);  // whole text only
}

TEST(Farver, WindowsColoursAreBlueGreenRed) {
    EXPECT_EQ(FraWindowsFarve(0), (Farve{0, 0, 0}));
    EXPECT_EQ(FraWindowsFarve(16777215), (Farve{255, 255, 255}));
    EXPECT_EQ(FraWindowsFarve(0x00FF0000), (Farve{0, 0, 255}));
    // The lowest byte is red: 0xFF gives 255, the next byte 0x80 gives 128 for green, and the
    // third byte gives 0 for blue.
    EXPECT_EQ(FraWindowsFarve(0x000080FF), (Farve{255, 128, 0}));
}

// OpkaldMeldt in the shared values is the latch. While it is false an event announces the call,
// stores name and key, and sets it; while it is true the event only yields the text of its state.
// The name "Andet" in the second event is therefore ignored, and the call keeps the name it began
// with.
TEST(MeldTilstand, FirstEventAnnouncesTheCallLaterOnesShowTheirState) {
    ProgramValues v;
    const auto first = MeldTilstand(v, RASCS_OpenPort, std::string("Mit net"));
    EXPECT_TRUE(first.nytOpkald);
    EXPECT_EQ(first.tekst, "Ringer op til Mit net...");
    EXPECT_TRUE(v.OpkaldMeldt);
    EXPECT_EQ(v.Forbindelsesnavn, "Mit net");
    EXPECT_EQ(v.Forbindelsesnoegle, ForbindelsesNoegle("Mit net"));

    const auto second = MeldTilstand(v, RASCS_ConnectDevice, std::string("Andet"));
    EXPECT_FALSE(second.nytOpkald);
    EXPECT_EQ(second.tekst, TilstandTekst(RASCS_ConnectDevice));
    EXPECT_EQ(v.Forbindelsesnavn, "Mit net");
}

TEST(MeldTilstand, DisconnectedIsNeverAnnouncedAndAVanishedEntryKeepsTheLastName) {
    ProgramValues v;
    v.Forbindelsesnavn = "Forrige";
    v.Forbindelsesnoegle = ForbindelsesNoegle("Forrige");
    // A disconnect must leave the latch unset. If it were set here, the next real call would count
    // as already announced and its name would never be stored.
    const auto afbrudt = MeldTilstand(v, RASCS_Disconnected, std::string("Ny"));
    EXPECT_FALSE(afbrudt.nytOpkald);
    EXPECT_EQ(afbrudt.tekst, TilstandTekst(RASCS_Disconnected));
    EXPECT_FALSE(v.OpkaldMeldt);

    // With nullopt for the name, the text falls back on the name still held in the values, and the
    // key stays that of "Forrige".
    const auto vaek = MeldTilstand(v, RASCS_OpenPort, std::nullopt);
    EXPECT_TRUE(vaek.nytOpkald);
    EXPECT_EQ(vaek.tekst, "Ringer op til Forrige...");
    EXPECT_EQ(v.Forbindelsesnoegle, ForbindelsesNoegle("Forrige"));
}

TEST(Statustekst, GoesIntoTheCaptionOnlyWhileTheStripHasOne) {
    EXPECT_EQ(StatusTitel(true, "Tilsluttet"),
              std::optional<std::string>("Tarnvig's Kaldometer - Tilsluttet"));
    EXPECT_EQ(StatusTitel(false, "Tilsluttet"), std::nullopt);
    // The & comes through as it is, neither doubled nor dropped.
    EXPECT_EQ(KaldOpTip("Mit & net"), "Kald op til Mit & net");
}

TEST(Hjaelp, EnabledOnlyWhenTheStartPageIsInTheProgramFolder) {
    const test::TempDir dir;
    // The folder has to end in a slash, since the file functions put their relative path straight
    // after it.
    const std::string mappe = dir.path.string() + "/";
    EXPECT_FALSE(HjaelpFindes(mappe));
    std::filesystem::create_directories(dir.path / "help");
    EXPECT_FALSE(HjaelpFindes(mappe)); // the folder alone is not the page
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the next line looks for it.
    std::ofstream(dir.path / "help" / "index.html") << "<html></html>";
    EXPECT_TRUE(HjaelpFindes(mappe));
    EXPECT_TRUE(std::filesystem::is_regular_file(HjaelpFil(mappe)));
    EXPECT_FALSE(HjaelpFindes(mappe + "mangler/"));
}

TEST(Hjaelp, AnEnglishRunOpensTheEnglishPagesAtTheSameTopic) {
    const test::TempDir dir;
    const std::string mappe = dir.path.string() + "/";
    std::filesystem::create_directories(dir.path / "help");
    std::ofstream(dir.path / "help" / "index.html") << "<html lang=da></html>";
    EXPECT_FALSE(HjaelpFindes(mappe, Sprog::Engelsk)); // the Danish page is not the English one
    std::filesystem::create_directories(dir.path / "help" / "en");
    std::ofstream(dir.path / "help" / "en" / "index.html") << "<html lang=en></html>";
    EXPECT_TRUE(HjaelpFindes(mappe, Sprog::Engelsk));
    EXPECT_EQ(HjaelpFil(mappe, Sprog::Engelsk), mappe + "help/en/index.html");
    EXPECT_EQ(HjaelpEmne(mappe, kHjaelpImport, Sprog::Engelsk), mappe + "help/en/index.html#import");
    EXPECT_EQ(HjaelpEmne(mappe, kHjaelpImport, Sprog::Dansk), mappe + "help/index.html#import");
    EXPECT_EQ(HjaelpFil(mappe), mappe + "help/index.html"); // the tests run in Danish
    EXPECT_EQ(PraesentationFil(mappe, Sprog::Engelsk), mappe + "html/en/1.htm");
    EXPECT_EQ(PraesentationFil(mappe), mappe + "html/1.htm");

    // The language is shared state that the calls without a language argument read when they run.
    // Both paths are fetched while English is chosen, and Danish is put back before anything is
    // compared, because the other tests expect Danish results.
    VaelgSprog(Sprog::Engelsk);
    const std::string engelsk = HjaelpFil(mappe);
    const std::string praesentation = PraesentationFil(mappe);
    VaelgSprog(Sprog::Dansk);
    EXPECT_EQ(engelsk, mappe + "help/en/index.html");
    EXPECT_EQ(praesentation, mappe + "html/en/1.htm");
    // Both pages are installed in both languages.
    for (const char* side : {"help/index.html", "help/en/index.html", "html/1.htm", "html/en/1.htm"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KALDOMETER_DATA_DIR) / side))
            << side;
    }
}

// Every topic the program opens, and every link inside a page, lands on a heading in both languages.
TEST(Hjaelp, BothLanguagesHaveTheSameTopics) {
    // Collects the text between each occurrence of the pattern and the next quotation mark. For
    // id="import" the pattern is 4 characters long, so the cut starts at the i and takes 6
    // characters. Repeated values collapse in the set, and a file that cannot be opened gives an
    // empty set.
    const auto ankre = [](const std::filesystem::path& side, const char* moenster) {
        std::ifstream in(side);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::set<std::string> fundet;
        const std::string start = moenster;
        for (std::size_t i = html.find(start); i != std::string::npos; i = html.find(start, i + 1)) {
            const std::size_t a = i + start.size();
            fundet.insert(html.substr(a, html.find('"', a) - a));
        }
        return fundet;
    };
    const std::filesystem::path help = std::filesystem::path(KALDOMETER_DATA_DIR) / "help";
    const std::set<std::string> dansk = ankre(help / "index.html", "id=\"");
    // Guards the comparison below: two unreadable pages would both give empty sets and compare
    // equal, but an empty set fails here.
    EXPECT_TRUE(dansk.count(kHjaelpImport));
    EXPECT_EQ(ankre(help / "en" / "index.html", "id=\""), dansk);
    for (const std::filesystem::path& side : {help / "index.html", help / "en" / "index.html"}) {
        SCOPED_TRACE(side.string());
        for (const std::string& link : ankre(side, "href=\"#")) {
            // Links from the English page are also looked up among the Danish headings, which is
            // enough because the two sets of headings were compared above.
            EXPECT_TRUE(dansk.count(link)) << link;
        }
    }
}

// A phonebook that cannot be read, after writing part of its names.
class UlaeseligTelefonbog : public test::FakeDialupNetwork {
public:
    unsigned EnumEntries(std::vector<std::string>& names) override {
        // The list is filled before the error is returned, so a reader that looked only at the
        // names would hand out "Halvt" as if the phonebook held it.
        names = {"Halvt"};
        return kRasErrCannotOpenPhonebook;
    }
    std::string ErrorText(unsigned) override { return std::string(150, 'x') + "æøå"; }
};

TEST(Telefonbog, KeepsTheFirstSixteenNamesAndOnAnErrorNoneButTheCutText) {
    test::FakeDialupNetwork net;
    for (int i = 0; i < 20; ++i) {
        net.entries.push_back("Post " + std::to_string(i));
    }
    // Twenty entries are offered and the first sixteen kept, "Post 0" to "Post 15"; too many
    // entries are cut off and are not an error.
    const Resultat<std::vector<std::string>> fuld = LaesTelefonbog(net);
    ASSERT_TRUE(fuld.Ok());
    ASSERT_EQ(fuld->size(), kMaxTelefonbog);
    EXPECT_EQ(fuld->front(), "Post 0");
    EXPECT_EQ(fuld->back(), "Post 15");

    net.entries = {"A", "B"};
    EXPECT_EQ(LaesTelefonbog(net), (std::vector<std::string>{"A", "B"}));

    UlaeseligTelefonbog fejl;
    const Resultat<std::vector<std::string>> t = LaesTelefonbog(fejl);
    ASSERT_FALSE(t.Ok());
    // The error text is 150 x's followed by three Danish letters. Cut at 128 it is x's alone, so
    // the cut falls well before the first two-byte letter.
    EXPECT_EQ(t.Besked(), std::string(128, 'x'));
}

TEST(StartPlads, TheLastRunsPlaceElseTopDefaultAndFlushRight) {
    test::FakeClock clock;
    MemoryRegistry registry;
    SettingsStore store{registry, clock};
    const StartDefaults defaults;
    // Nothing is stored yet, so the top comes from the defaults, and the left edge is worked out
    // to sit flush right: 1280 - 402 = 878. The two are looked up separately, which is why storing
    // only Top below still leaves 878.
    EXPECT_EQ(LaesStartPlads(store, defaults, 1280, 402), (StartPlads{defaults.Integer("Top"), 878}));
    store.WriteInteger("Start", "Top", 300);
    EXPECT_EQ(LaesStartPlads(store, defaults, 1280, 402), (StartPlads{300, 878}));
    store.WriteInteger("Start", "Left", -20); // kept as stored: HoldPaaSkaermen moves it back
    EXPECT_EQ(LaesStartPlads(store, defaults, 1280, 402), (StartPlads{300, -20}));
}

} // namespace
} // namespace km
