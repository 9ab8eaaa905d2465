// The overview's rows as kept (record bytes and derived keys) against the rules on the decoded rows: every
// sort, the statistics of any selection, the filters, and keys that must follow rows added or reloaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "common/Faelles.h"
#include "common/Text.h"
#include "support/OversigtRig.h"

namespace km::test {
namespace {

TDateTime Day(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

RecordBytes Opk(int i) {
    char navn[16];
    std::snprintf(navn, sizeof navn, "N%02d", i);
    RecordBytes r;
    r.Status(1).Start(Day(1999, 3, 1 + i % 3) + 0.5).Klokken("10:00").Forbindelse(navn).Tid("00:01:00");
    r.Pris("1,00").Bruger("Ib").Sek(60).Oere(100);
    return r;
}

// Pools with letter case, Windows-1252 letters, prices of different lengths and signs, and equal texts.
const std::vector<std::string> kForbindelser = {"ISP",
                                                "isp",
                                                "Isp",
                                                "\xC6"
                                                "ble",
                                                "\xE6"
                                                "ster",
                                                "Tele",
                                                "",
                                                "Z"};
const std::vector<std::string> kPriser = {"9,50", "10,00", "-1,00", "1.000,00", "0,75", "", "abc", "10,00"};
const std::vector<std::string> kBrugere = {"Ib", "ib", "S\xF8s", "S\xD8S", "", "Ole"};
const std::vector<std::string> kTider = {"00:10:00", "00:01:00", "01:00:00", "00:10:00", "10:00:00"};
const std::vector<std::string> kNoter = {"", "", "note", "NOTE",
                                         "en note p\xE5"
                                         " 24 tegn i alt"};

struct OversigtRaekkerTest : ::testing::Test, OversigtRig {
    void SetUp() override {
        std::mt19937 rng(19990301);
        const auto af = [&rng](const std::vector<std::string>& pool) { return pool[rng() % pool.size()]; };
        std::vector<RecordBytes> marts;
        for (int i = 0; i < 60; ++i) {
            RecordBytes r;
            // Few days, so that equal texts fall back to the date; starts that round to the next day too.
            const bool midnat = i % 7 == 0;
            const double tid = midnat ? 0.9999999999 : static_cast<double>(rng() % 86400) / 86400.0;
            r.Status(1).Start(Day(1999, 3, midnat ? 1 + i % 2 : 1 + static_cast<int>(rng() % 3)) + tid);
            r.Klokken(i % 5 == 0 ? "9:05" : "10:0" + std::to_string(rng() % 3));
            r.Forbindelse(af(kForbindelser)).Tid(af(kTider)).Pris(af(kPriser)).Bruger(af(kBrugere));
            r.Note(af(kNoter))
                .Sek(static_cast<std::uint16_t>(rng() % 4000))
                .Oere(static_cast<std::uint16_t>(rng()));
            if (i % 9 == 0) {
                r.Short(120, "en note p\xE5 24 tegn i alt", 60); // a length byte beyond the field: read as 24
            }
            if (i % 4 != 0) { // the others carry their bytes, a few of them equal, some 0
                r.Reserveret2(static_cast<std::int32_t>(rng() % 5 * 1'000'000));
                r.b[114] = 1;
            }
            marts.push_back(r);
        }
        WriteRecords(Fil(3, 1999), marts);
    }

    std::vector<OversigtRaekke> Rows() const {
        std::vector<OversigtRaekke> out;
        for (int i = 0; i < model.Antal(); ++i) {
            out.push_back(model.Raekke(i));
        }
        return out;
    }
};

// The rows' comparison as the list defines it, on their texts.
int Compare(const OversigtRaekke& a, const OversigtRaekke& b, int kolonne) {
    const auto sign = [](auto d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    const int dato = sign(static_cast<std::int64_t>(a.Dag) - b.Dag);
    if (kolonne == 0) {
        return dato;
    }
    if (kolonne == kPrisKolonne) {
        return sign(static_cast<std::int64_t>(TalAfTekst(a.Pris)) - TalAfTekst(b.Pris));
    }
    if (kolonne == kDataKolonne) {
        // By bytes, a call without a count before every call with one; equal ones by date.
        return a.Bytes == b.Bytes ? dato : (a.Bytes < b.Bytes ? -1 : 1);
    }
    const int tekst =
        sign(Utf8ToCp1252(FoldCase(a.Tekst(kolonne))).compare(Utf8ToCp1252(FoldCase(b.Tekst(kolonne)))));
    return tekst != 0 ? tekst : dato;
}

std::vector<std::string> Texts(const std::vector<OversigtRaekke>& rows) {
    std::vector<std::string> out;
    for (const OversigtRaekke& r : rows) {
        std::string line = std::to_string(r.Sek) + "|" + std::to_string(r.Oere);
        for (int k = 0; k < kOversigtKolonner; ++k) {
            line += "|" + r.Tekst(k);
        }
        out.push_back(line);
    }
    return out;
}

TEST_F(OversigtRaekkerTest, EverySortOrdersTheRowsAsTheirTextsCompare) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    ASSERT_EQ(model.Antal(), 60);
    bool faldende = false;
    // Every column twice, so each is sorted both ways, each time from the order the sort before left.
    for (int gang = 0; gang < 2 * kOversigtKolonner; ++gang) {
        const int kolonne = gang / 2;
        std::vector<OversigtRaekke> forventet = Rows();
        faldende = !faldende;
        std::stable_sort(forventet.begin(), forventet.end(), [&](const auto& a, const auto& b) {
            return (faldende ? -1 : 1) * Compare(a, b, kolonne) < 0;
        });
        model.Sorter(kolonne);
        EXPECT_EQ(Texts(Rows()), Texts(forventet)) << "column " << kolonne << (faldende ? " descending" : "");
    }
}

TEST_F(OversigtRaekkerTest, SortKeysFollowRowsAddedAndListsReloaded) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    model.Sorter(3); // descending, by Forbindelse: the keys of these rows are made
    TOpkald ny;
    ny.Start = Day(1999, 3, 2) + 0.5;
    ny.Forbindelse = "\xC3\xBE"; // þ: Þ in upper case, after every other name in the code page
    ny.Pris = "99999,00";
    model.TilfoejRaekke(ny, 5);
    model.Sorter(3);
    EXPECT_EQ(model.Raekke(model.Antal() - 1).Forbindelse, "\xC3\xBE") << "ascending: the added row last";
    model.Sorter(kPrisKolonne);
    EXPECT_EQ(model.Raekke(0).Pris, "99999,00");

    // The same number of records, other texts: nothing of the list before may order this one.
    std::vector<RecordBytes> andre;
    for (int i = 0; i < 61; ++i) {
        andre.push_back(Opk(i));
    }
    WriteRecords(Fil(3, 1999), andre);
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    ASSERT_EQ(model.Antal(), 61);
    model.Sorter(3); // the fourth sort: ascending
    for (int i = 0; i < model.Antal(); ++i) {
        char navn[16];
        std::snprintf(navn, sizeof navn, "N%02d", i);
        EXPECT_EQ(model.Raekke(i).Forbindelse, navn);
    }
}

TEST_F(OversigtRaekkerTest, StatisticsOfAnySelectionCountTheirDaysUsersAndSums) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    model.Sorter(4); // the selections below are not in the order of the file
    std::mt19937 rng(7);
    const std::vector<OversigtRaekke> rows = Rows();
    for (int runde = 0; runde < 20; ++runde) {
        // None, one, then every row, every second, ... every sixth at random.
        std::vector<int> valgte;
        const unsigned hver = 1 + runde % 6;
        for (int i = 0; i < model.Antal() && runde > 0; ++i) {
            if (runde == 1 ? i == 17 : rng() % hver == 0) {
                valgte.push_back(i);
            }
        }
        model.VaelgRaekker(valgte);
        const bool alle = valgte.size() < 2;
        model.OpdaterStatistik(alle);
        std::set<std::int32_t> dage;
        std::set<std::string> brugere;
        std::int64_t sek = 0, oere = 0, antal = 0;
        for (int i = 0; i < model.Antal(); ++i) {
            if (alle || std::find(valgte.begin(), valgte.end(), i) != valgte.end()) {
                const OversigtRaekke& r = rows[static_cast<std::size_t>(i)];
                dage.insert(r.Dag);
                brugere.insert(FoldCase(r.Bruger));
                sek += r.Sek;
                oere += r.Oere;
                ++antal;
            }
        }
        const auto& s = model.Tal().Statuslinje;
        SCOPED_TRACE("selection of " + std::to_string(valgte.size()));
        EXPECT_EQ(s[0], alle ? "Alle opkald" : "Udvalgte opkald");
        EXPECT_EQ(s[1], "Antal dage: " + std::to_string(valgte.size() >= 2 ? dage.size() : 3u));
        EXPECT_EQ(s[2], "Antal opkald: " + std::to_string(antal));
        EXPECT_EQ(s[3], VarighedTekst(sek, regional));
        EXPECT_EQ(s[4], "Kr. " + BeloebTekst(oere));
        EXPECT_EQ(s[5], "Antal brugere: " + std::to_string(brugere.size()));
    }
}

TEST_F(OversigtRaekkerTest, TotalsPastThirtyTwoBitsAreShownWhole) {
    // 40 000 calls of 65 535 seconds and 655,35 kr.: both sums pass 2^31.
    TOpkald o;
    o.Start = Day(1999, 3, 2);
    o.Sek = 65535;
    o.Oere = 65535;
    for (int i = 0; i < 40000; ++i) {
        model.TilfoejRaekke(o);
    }
    model.OpdaterStatistik(true);
    const std::int64_t total = std::int64_t{40000} * 65535;
    EXPECT_EQ(model.Tal().Statuslinje[3], VarighedTekst(total, regional));
    EXPECT_EQ(model.Tal().Statuslinje[4], "Kr. 26214000,00");
    EXPECT_EQ(model.Tal().OpkaldKroner, "655,35");
    EXPECT_EQ(model.Tal().MinutKroner, "0,60");
    model.VaelgAlle();
    EXPECT_EQ(model.SamletVarighed(), VarighedTekst(total, regional));
}

TEST_F(OversigtRaekkerTest, AFilterTextTheCodePageCannotHoldMatchesNoStoredQuestionMark) {
    RecordBytes spoergsmaal = Opk(0);
    spoergsmaal.Forbindelse("?").Bruger("?");
    WriteRecords(Fil(3, 1999), {spoergsmaal, Opk(1).Forbindelse("\xC6").Bruger("\xC6")});
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "\xCE\xA9")); // Ω: stored as "?" by a writer
    EXPECT_EQ(model.Antal(), 0);
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "", "\xCE\xA9"));
    EXPECT_EQ(model.Antal(), 0);
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "?", "?"));
    EXPECT_EQ(model.Antal(), 1);
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "\xC3\x86", "\xC3\x86")); // Æ
    ASSERT_EQ(model.Antal(), 1);
    EXPECT_EQ(model.Raekke(0).Forbindelse, "\xC3\x86");
}

} // namespace
} // namespace km::test
