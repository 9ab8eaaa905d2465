// The rules of the labels' font stretch and its cache file, without fonts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/SkriftCache.h"

namespace km::gui {
namespace {

namespace fs = std::filesystem;

// The set is captured by value, so the returned function doesn't depend on the caller's argument,
// often a temporary.
PasserVed Ved(std::set<int> passer) {
    return [passer](int s) { return passer.count(s) > 0; };
}

// Both ends are included: Fra(51, 76) holds 26 stretches.
std::set<int> Fra(int fra, int til) {
    std::set<int> s;
    for (int i = fra; i <= til; ++i) {
        s.insert(i);
    }
    return s;
}

// The faces of a family by the narrowest stretch each is drawn from, the widest first.
FladeVed Flader(std::vector<std::pair<int, std::string>> fra) {
    return [fra](int s) {
        // The first entry that reaches down to s wins, hence the widest first. With Book from 94
        // and Condensed from 51, 95 gives Book and 93 gives Condensed; the other way round
        // Condensed would take both.
        for (const auto& [lavest, flade] : fra) {
            if (s >= lavest) {
                return flade;
            }
        }
        return std::string("none");
    };
}

// What the search must find: every stretch tried from the top.
int HeleVejen(const PasserVed& passer) {
    // Stops above the narrowest, which is returned without being asked: it is the answer even when
    // nothing fits.
    for (int s = kBredesteStraekning; s > kSmalleste; --s) {
        if (passer(s)) {
            return s;
        }
    }
    return kSmalleste;
}

// Fit need not fall evenly from wide to narrow: where a new face begins, a wider stretch can fit
// above one that does not. The cases put such jumps at different places and check the answer, the
// number of stretches asked about and the cheap check of a remembered answer.
TEST(SkriftCache, TheWidestFittingStretchAndTheCheckOfARememberedOne) {
    // Fits from 76 down, and also at 90 (a face of its own there) but not between.
    std::set<int> spring = Fra(51, 76);
    spring.insert(90);
    // The upper face fits at its narrowest two stretches, the lower one only from 80 down.
    std::set<int> oeverst = Fra(51, 80);
    // So 94 and 95 fit, 81 to 93 do not, and 80 down fits again. A plain halving over the whole
    // range could land in the gap and settle for 80.
    oeverst.insert({94, 95});
    const FladeVed en = Flader({{51, "Book"}});
    const FladeVed to = Flader({{94, "Book"}, {51, "Condensed"}});
    struct Case {
        const char* what;
        std::set<int> passer;
        FladeVed flade;
        int videste;
    } const cases[] = {
        {"everything", Fra(51, 100), en, 100},
        {"from 76 down", Fra(51, 76), to, 76},
        {"from 76 down, one face", Fra(51, 76), en, 76},
        {"only the narrowest", {51}, to, 51},
        {"nothing", {}, to, 51},
        {"a wider stretch that fits above one that does not", spring,
         Flader({{91, "Book"}, {90, "Semi"}, {51, "Condensed"}}), 90},
        {"the narrowest of the upper face", oeverst, to, 95},
        {"the widest of the lower face", Fra(51, 93), to, 93},
    };
    for (const Case& c : cases) {
        // A set, so asking about the same stretch twice counts once. Trying them one by one from
        // 100 to 51 would take up to 50; the search is allowed 12.
        std::set<int> spurgt;
        const PasserVed p = Ved(c.passer);
        const PasserVed taelt = [&](int s) {
            spurgt.insert(s);
            return p(s);
        };
        EXPECT_EQ(VidesteStraekning(taelt, c.flade), c.videste) << c.what;
        EXPECT_LE(spurgt.size(), 12u) << c.what << ": stretch by stretch again";
        // The right answer must also pass the check, at the ends too: 100 has no wider neighbour,
        // and 51 holds even in the case where nothing fits.
        EXPECT_TRUE(StraekningHolder(c.videste, p)) << c.what;
    }
    EXPECT_FALSE(StraekningHolder(77, Ved(Fra(51, 76)))) << "does not fit";
    EXPECT_FALSE(StraekningHolder(75, Ved(Fra(51, 76)))) << "a wider one fits";
    EXPECT_FALSE(StraekningHolder(100, Ved(Fra(51, 76))));
    EXPECT_FALSE(StraekningHolder(0, Ved(Fra(51, 100))));
    // 0 and 101 lie outside 51 to 100 and are refused although everything inside fits.
    EXPECT_FALSE(StraekningHolder(101, Ved(Fra(51, 100))));
    // What the cheap check cannot see: 90 fits, further up than the next stretch. The key must change.
    EXPECT_TRUE(StraekningHolder(76, Ved(spring)));
}

// Compares the search with the plain walk over about 23,000 combinations of where the faces meet
// and how far down each begins to fit.
TEST(SkriftCache, TheSearchFindsWhatTryingEveryStretchFindsForTwoFaces) {
    // Each face narrower as its stretch falls; the upper face from "grense" up fits from "oevre" down
    // (below grense: nothing), the lower from "nedre" down (below 51: nothing).
    for (int grense = kSmalleste + 1; grense <= kBredesteStraekning; ++grense) {
        const FladeVed flade = Flader({{grense, "Book"}, {kSmalleste, "Condensed"}});
        // Starts one below the meeting point, where no stretch of the upper face fits. With the
        // faces meeting at 94 and the lower fitting from 80, 93 here must give 80, while 95 must
        // give 95.
        for (int oevre = grense - 1; oevre <= kBredesteStraekning; ++oevre) {
            for (int nedre = kSmalleste - 1; nedre < grense; ++nedre) {
                const PasserVed p = [&](int s) { return s >= grense ? s <= oevre : s <= nedre; };
                // ASSERT ends the test at the first mismatch, instead of printing one message for
                // each combination.
                ASSERT_EQ(VidesteStraekning(p, flade), HeleVejen(p))
                    << "faces meet at " << grense << ", fits up to " << oevre << " and " << nedre;
            }
        }
    }
}

// The key the next test starts from; each change there is made to a fresh copy of it.
SkriftNoegle Noegle() {
    return {"6.4.2", "Sans Serif,-1,12", "96 96 1", 12, {{"00:00:00", 44}, {"Beløb:", 29}}};
}

TEST(SkriftCache, EveryPartOfTheKeyCounts) {
    const std::string grund = NoegleTekst(Noegle());
    // The key ends a line of the cache file, so a line break in it would cut the entry in two.
    EXPECT_EQ(grund.find('\n'), std::string::npos);
    std::set<std::string> noegler{grund};
    const auto med = [&](auto aendring) {
        SkriftNoegle n = Noegle();
        aendring(n);
        // insert reports false for a text already in the set, so each changed key must differ from
        // the base and from all those tried before it.
        return noegler.insert(NoegleTekst(n)).second;
    };
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.qtVersion = "6.4.3"; }));
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.beskrivelse = "Sans Serif,-1,13"; }));
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.skaerm = "144 144 1"; }));
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.pixelSize = 18; }));
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.pladser[1].second = 30; }));
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.pladser.pop_back(); }));
    // Texts that hold the separators cannot pass for other fields.
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.pladser = {{"a\troom=1\ttext=b", 2}}; }));
    // The partner of the case above: with room before text and no escaping, both would read
    // room=2, text=a, room=1, text=b.
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.pladser = {{"a", 2}, {"b", 1}}; }));
    EXPECT_TRUE(med([](SkriftNoegle& n) {
        n.beskrivelse = "Sans Serif,-1,12\tscreen=96 96 1";
        n.skaerm = "";
    }));
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.beskrivelse = "Sans\nSerif,-1,12"; }));
    // Here the backslash is a real character of the description. If line breaks were escaped but
    // backslashes left alone, this key would equal the one before.
    EXPECT_TRUE(med([](SkriftNoegle& n) { n.beskrivelse = "Sans\\x0aSerif,-1,12"; }));
    for (const std::string& n : noegler) {
        EXPECT_EQ(n.find('\n'), std::string::npos) << n;
    }

    // The face remembered with the stretch: family and style apart, whatever they hold.
    const std::set<std::string> flader{
        FladeTekst("DejaVu Sans", "Book"),
        FladeTekst("DejaVu Sans", "Condensed"),
        FladeTekst("Noto Sans", "Book"),
        FladeTekst("DejaVu Sans\tstyle=Book", ""),
        FladeTekst("DejaVu Sans", "Book\tqt=6.4.2"),
        FladeTekst("", ""),
    };
    EXPECT_EQ(flader.size(), 6u);
    for (const std::string& f : flader) {
        // The one tab stands between family and style, so a reader can tell where the face ends
        // and the key begins, even when a name holds tabs itself.
        EXPECT_EQ(std::count(f.begin(), f.end(), '\t'), 1) << f;
        EXPECT_EQ(f.find('\n'), std::string::npos) << f;
    }
}

// Follows the cache from setting entries through its text and back, then gives it more than it
// keeps, and last texts that are damaged in one way or another.
TEST(SkriftCache, TheFileKeepsTheNewestWholeLinesOnly) {
    const std::string bog = FladeTekst("DejaVu Sans", "Book"), smal = FladeTekst("DejaVu Sans", "Condensed");
    const std::string snyd = FladeTekst("Snyd\tstyle=x", "y\tqt=z"); // separators inside: still one face
    SkriftCache c;
    EXPECT_TRUE(c.Saet("a", {76, bog}));
    EXPECT_TRUE(c.Saet("b", {80, bog}));
    // The result tells whether anything changed: the same stretch and face under the same key
    // gives false, a new face alone gives true.
    EXPECT_FALSE(c.Saet("b", {80, bog})) << "nothing new";
    EXPECT_TRUE(c.Saet("b", {80, smal})) << "another face";
    EXPECT_TRUE(c.Saet("a", {77, bog})) << "replaced, and the newest";
    EXPECT_TRUE(c.Saet("c", {60, snyd}));
    const std::string tekst = c.Tekst();
    // Newest first: c, then a, which moved up when it was replaced, then b. The key stands last on
    // its line, after the stretch and the two parts of the face.
    EXPECT_EQ(tekst, "kaldometer skriftbredder 2\n"
                     "60\t" +
                         snyd +
                         "\tc\n"
                         "77\tface=DejaVu Sans\tstyle=Book\ta\n"
                         "80\tface=DejaVu Sans\tstyle=Condensed\tb\n");
    const SkriftCache igen = SkriftCache::Fra(tekst);
    EXPECT_EQ(igen.Find("a"), (Husket{77, bog}));
    EXPECT_EQ(igen.Find("b"), (Husket{80, smal}));
    EXPECT_EQ(igen.Find("c"), (Husket{60, snyd}));
    EXPECT_EQ(igen.Find("d"), std::nullopt);
    EXPECT_EQ(igen.Tekst(), tekst);

    // Eight kept, the oldest dropped.
    for (int i = 0; i < 10; ++i) {
        // Ten new keys on top of a, b and c make thirteen. The newest eight are k9 down to k2,
        // with stretches 69 to 62, so k1, k0 and the three old ones are gone.
        c.Saet("k" + std::to_string(i), {60 + i, bog});
    }
    const SkriftCache fuld = SkriftCache::Fra(c.Tekst());
    EXPECT_EQ(fuld.Find("k9"), (Husket{69, bog}));
    EXPECT_EQ(fuld.Find("k2"), (Husket{62, bog}));
    EXPECT_EQ(fuld.Find("k1"), std::nullopt);
    EXPECT_EQ(fuld.Find("a"), std::nullopt);

    struct Case {
        const char* what;
        const char* tekst;
    } const damaged[] = {
        {"no format line", "76\tface=F\tstyle=S\ta\n"},
        {"another format", "kaldometer skriftbredder 3\n76\tface=F\tstyle=S\ta\n"},
        {"the format without a face", "kaldometer skriftbredder 1\n76\ta\n"},
        {"cut in the key", "kaldometer skriftbredder 2\n76\tface=F\tstyle=S\ta"},
        {"cut after the face", "kaldometer skriftbredder 2\n76\tface=F\tstyle=S\t\n"},
        {"cut in the face", "kaldometer skriftbredder 2\n76\tface=F\n"},
        {"no face", "kaldometer skriftbredder 2\n76\ta\n76\tface=F\ta\n76\tstyle=S\tface=F\ta\n"},
        {"out of range", "kaldometer skriftbredder 2\n50\tface=F\tstyle=S\ta\n101\tface=F\tstyle=S\ta\n"},
        {"not a number", "kaldometer skriftbredder 2\n7x\tface=F\tstyle=S\ta\n+76\tface=F\tstyle=S\ta\n"
                         " 76\tface=F\tstyle=S\ta\n\tface=F\tstyle=S\ta\n"},
        {"no separator", "kaldometer skriftbredder 2\n76 face=F style=S a\n"},
        {"binary", "\x7f"
                   "ELF\x02\x01\x01\0\0\0"},
        {"empty", ""},
    };
    // Nearly all these texts hold something close to an entry for "a", so a reader that is too
    // lenient would find it and fail here.
    for (const Case& d : damaged) {
        EXPECT_EQ(SkriftCache::Fra(d.tekst).Find("a"), std::nullopt) << d.what;
    }
    // A damaged line costs only itself.
    const SkriftCache blandet = SkriftCache::Fra(
        "kaldometer skriftbredder 2\nxx\n76\tface=F\tstyle=S\ta\n\n80\tface=F\tstyle=S\tb\r\n"
        "90\tface=F\tstyle=S\tc");
    // The line "xx" before this entry and the empty one after it are skipped without losing it.
    EXPECT_EQ(blandet.Find("a"), (Husket{76, FladeTekst("F", "S")}));
    EXPECT_EQ(blandet.Find("b"), std::nullopt) << "the key is \"b\\r\"";
    EXPECT_EQ(blandet.Find("c"), std::nullopt) << "no line end";
}

TEST(SkriftCache, WritingReplacesTheFileWholeOrNotAtAll) {
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    const fs::path mappe = fs::temp_directory_path() / ("km-skriftcache-" + std::to_string(::getpid()));
    fs::remove_all(mappe);
    const std::string fil = (mappe / "a" / "b" / "statuslinje.cache").string();
    // A missing file reads as empty text, which the cache takes as having no entries.
    EXPECT_EQ(LaesCacheFil(fil), "");
    ASSERT_TRUE(SkrivCacheFil(fil, "first\n")) << "makes the folders";
    ASSERT_TRUE(SkrivCacheFil(fil, "second\n"));
    EXPECT_EQ(LaesCacheFil(fil), "second\n");
    // Readable and writable by the owner alone. The mask leaves out the special bits beyond the
    // ordinary permissions.
    EXPECT_EQ(fs::status(fil).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(mappe / "a" / "b"), fs::directory_iterator()), 1)
        << "no temporary file left";

    // A folder that cannot be made, a folder where the file should be: false, and nothing thrown.
    std::ofstream(mappe / "fil") << "x";
    // "fil" is an ordinary file, so no folder of that name can be made for the cache to lie in.
    EXPECT_FALSE(SkrivCacheFil((mappe / "fil" / "statuslinje.cache").string(), "x\n"));
    EXPECT_EQ(LaesCacheFil((mappe / "fil" / "statuslinje.cache").string()), "");
    fs::create_directories(mappe / "mappe.cache");
    EXPECT_FALSE(SkrivCacheFil((mappe / "mappe.cache").string(), "x\n"));
    EXPECT_EQ(LaesCacheFil((mappe / "mappe.cache").string()), "");
    // Counted after both failed writes, so a temporary file left behind by either in this folder
    // would show as a fourth entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(mappe), fs::directory_iterator()), 3)
        << "a, fil, mappe.cache";

    // Far larger than any cache of ours: not read.
    std::ofstream(mappe / "stor") << std::string(1 << 20, 'x');
    // 1 << 20 is 1,048,576 bytes. Too large a file gives the same empty text as a missing one, so
    // the caller needs no case of its own.
    EXPECT_EQ(LaesCacheFil((mappe / "stor").string()), "");
    fs::remove_all(mappe);
}

} // namespace
} // namespace km::gui
