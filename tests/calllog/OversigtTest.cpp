/*
 * Drives the model of the call overview through the rig's temporary files, scripted dialogs and
 * recording view, with the day fixed at 3 March 1999. A typical test writes records, loads a
 * period, then sorts, selects, edits or deletes rows and checks both what the view was given and
 * what the files hold afterwards. Rows and records are numbered apart: filters and sorting change
 * a row's place, while its record stays where it is in the file. The sort direction is shared by
 * the columns and carries over from one sort to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "common/Text.h"
#include "settings/Noegler.h"
#include "settings/StartDefaults.h"
#include "support/OversigtRig.h"
#include "support/PaaEngelsk.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

TDateTime Day(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// Builds an active call. Klokken is 10:00 whatever the time in start, so the stored clock text can
// be told from the time of day in Start.
RecordBytes Opk(TDateTime start, const std::string& forb, const std::string& tid, const std::string& pris,
                std::uint16_t sek, std::uint16_t oere, const std::string& bruger = "Ib") {
    RecordBytes r;
    r.Status(1).Start(start).Klokken("10:00").Forbindelse(forb).Tid(tid).Pris(pris).Bruger(bruger);
    r.Sek(sek).Oere(oere);
    return r;
}

// The rig supplies the model and what it works on. SetUp can be called again within a test to put
// the two files back.
struct OversigtTest : ::testing::Test, OversigtRig {
    void SetUp() override {
        // March 1999: four active calls on three days, one deleted; February: one call on the 28th.
        WriteRecords(Fil(3, 1999),
                     {Opk(Day(1999, 3, 1) + 0.4, "ISP", "00:10:00", "9,50", 600, 950),
                      Opk(Day(1999, 3, 2) + 0.5, "Tele", "00:01:00", "10,00", 60, 1000, "ib"),
                      Opk(Day(1999, 3, 3) + 0.6, "ISP", "00:00:30", "1,25", 30, 125, "S\xF8s"),
                      Opk(Day(1999, 3, 3) + 0.7, "Tele", "00:02:00", "2,00", 120, 200).Status(0),
                      Opk(Day(1999, 3, 3) + 0.8, "ISP", "01:00:00", "0,75", 3600, 75, "")});
        // The 28th is February's last day, so a period of two days can cross into March's file.
        WriteRecords(Fil(2, 1999), {Opk(Day(1999, 2, 28), "ISP", "00:05:00", "3,00", 300, 300)});
    }
};

// The widths are stored by these names and scripts read these keys: the table must not renumber them.
TEST(OversigtKolonner, StoredWidthNamesAndKeysStayAsTheyWere) {
    std::set<std::string> json;
    for (int k = 0; k < kOversigtKolonner; ++k) {
        SCOPED_TRACE(KolonneAf(k).overskrift);
        // The stored name follows the column's position, so moving or inserting a column would
        // give users the width of another one.
        EXPECT_EQ(KolonneAf(k).breddeNoegle, "Kol " + std::to_string(k));
        // insert reports false in second for a key already there; without this check a duplicate
        // would vanish in the set.
        EXPECT_TRUE(json.insert(KolonneAf(k).json).second) << "a JSON key twice";
    }
    EXPECT_EQ(json, (std::set<std::string>{"dato", "ugedag", "kl", "forbindelse", "tid", "pris", "bruger",
                                           "note", "data"}));
}

TEST_F(OversigtTest, PeriodsLoadTheirDaysAndNameThemInTheTitle) {
    // fra and til are used with Udvalgt; the other periods find their days from the current date
    // and get 0. dage counts calendar days of the period, not days with calls.
    struct Case {
        const char* name;
        Periodevalg p;
        TDateTime fra, til;
        std::vector<std::string> datoer;
        int dage;
        std::string hale;
    };
    // This month runs from the 1st to today, which gives 3 days. The 1 March start with .9 of a
    // day still includes the call at .4, so the time of day in the limits does not count. The
    // deleted call of 3 March is missing from these lists.
    const Case cases[] = {
        {"today", Periodevalg::IDag, 0, 0, {"03-03-1999", "03-03-1999"}, 1, " d. 03-03-1999"},
        {"this month",
         Periodevalg::DenneMaaned,
         0,
         0,
         {"01-03-1999", "02-03-1999", "03-03-1999", "03-03-1999"},
         3,
         "for marts 1999"},
        {"3 to 3 March",
         Periodevalg::Udvalgt,
         Day(1999, 3, 3),
         Day(1999, 3, 3),
         {"03-03-1999", "03-03-1999"},
         1,
         "fra 03-03-1999 til 03-03-1999"},
        {"1 to 3 March",
         Periodevalg::Udvalgt,
         Day(1999, 3, 1) + 0.9,
         Day(1999, 3, 3),
         {"01-03-1999", "02-03-1999", "03-03-1999", "03-03-1999"},
         3,
         "fra 01-03-1999 til 03-03-1999"},
        {"over a month end",
         Periodevalg::Udvalgt,
         Day(1999, 2, 28),
         Day(1999, 3, 1),
         {"28-02-1999", "01-03-1999"},
         2,
         "fra 28-02-1999 til 01-03-1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Load(c.p, c.fra, c.til));
        EXPECT_EQ(Column(Kolonne::Dato), c.datoer);
        EXPECT_EQ(model.Periodedage(), c.dage);
        EXPECT_EQ(visning.titel, "Tarnvig's Kaldometer - Opkaldsoversigt " + c.hale);
        EXPECT_EQ(visning.tal.Statuslinje[1], "Antal dage: " + std::to_string(c.dage));
        EXPECT_EQ(visning.venter, 0);
        EXPECT_EQ(visning.statusfelt0.back(), "Indlæser...");
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// In English the title puts both dates of a chosen period in their places and the status sections are
// English, while the rows show the calls' stored texts (the connection, the user) as they are.
TEST_F(OversigtTest, InEnglishTheTitleAndStatusAreEnglishAndTheRowsAsStored) {
    // Stands before Load because Load sets the title and the loading text.
    const test::PaaEngelsk engelsk;
    ASSERT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 3, 1), Day(1999, 3, 3)));
    EXPECT_EQ(visning.titel, "Tarnvig's Kaldometer - Call overview from 01-03-1999 to 03-03-1999");
    EXPECT_EQ(visning.statusfelt0.back(), "Loading...");
    model.OpdaterStatistik(true);
    EXPECT_EQ(visning.tal.Statuslinje[0], "All calls");
    EXPECT_EQ(visning.tal.Statuslinje[1], "Days: 3");
    // 950 + 1000 + 125 + 75 = 2150 øre. The words change with the language, but the decimal comma
    // stays.
    EXPECT_EQ(visning.tal.Statuslinje[4], "kr. 21,50");
    EXPECT_EQ(Overskrift(Kolonne::Tid), "Duration");
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"ISP", "Tele", "ISP", "ISP"}));
}

TEST_F(OversigtTest, AnEndBeforeTheStartLoadsNothingAndKeepsTheTitle) {
    ASSERT_TRUE(Load(Periodevalg::IDag));
    // A copy is needed, since the second Load could overwrite the title in the view.
    const std::string titel = visning.titel;
    EXPECT_FALSE(Load(Periodevalg::Udvalgt, Day(1999, 3, 3), Day(1999, 3, 2)));
    // The rows of the first Load are gone as well, so the list does not show calls that belong to
    // another period than the one asked for.
    EXPECT_EQ(model.Antal(), 0);
    EXPECT_EQ(visning.titel, titel);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Den valgte slutdato ligger før startdatoen.");
}

TEST_F(OversigtTest, StatusConnectionAndUserFiltersAreExact) {
    // The fourth argument picks the status: false lists the deleted calls, here the one call to
    // Tele. The menu texts follow this choice, so the same command restores instead of deleting.
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, false));
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"Tele"}));
    EXPECT_FALSE(model.VisAktive());
    EXPECT_EQ(model.SletMenuTekst(), "G&endan");
    EXPECT_EQ(model.SletPopTekst(), "&Gendan");

    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "isp"));
    EXPECT_EQ(model.Antal(), 0) << "isp does not match ISP";
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "ISP"));
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"ISP", "ISP", "ISP"}));
    EXPECT_EQ(model.SletMenuTekst(), "Sl&et");
    // An empty connection is no filter. The user filter tells Ib from ib, although the statistics
    // count them as one user.
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, true, "", "Ib"));
    EXPECT_EQ(Column(Kolonne::Tid), (std::vector<std::string>{"00:10:00"})) << "ib is another user";
}

TEST_F(OversigtTest, DamagedFilesLoadWhatIsSound) {
    // A NaN start belongs to no day, so this record is passed over without stopping the load.
    RecordBytes nan = Opk(std::nan(""), "ISP", "00:01:00", "1,00", 60, 100);
    // 100 bytes are less than a record of 148, so the tail of the file gives no row and no error
    // message.
    const std::vector<std::uint8_t> fragment(100, 0xAB);
    WriteRecords(Fil(3, 1999), {Opk(Day(1999, 3, 3), "ISP", "00:01:00", "1,00", 60, 100), nan}, fragment);
    // Random bytes around a sound date: every length byte runs past its field.
    RecordBytes junk;
    for (int i = 0; i < 148; ++i) {
        junk.b[i] = static_cast<std::uint8_t>(0xF1 + i * 37);
    }
    // Set after the fill, or the random bytes would replace the date and the record would fall
    // outside the period.
    junk.Start(Day(1999, 2, 10) + 0.3);
    WriteRecords(Fil(2, 1999), {junk, Opk(Day(1999, 2, 1), "Tele", "00:01:00", "1,00", 60, 100)});
    EXPECT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 2, 1), Day(1999, 3, 31)));
    // Rows come file by file in record order, not by date: the 10th stands before the 1st because
    // it was written first.
    EXPECT_EQ(Column(Kolonne::Dato), (std::vector<std::string>{"10-02-1999", "01-02-1999", "03-03-1999"}));
    // The limit is in characters and not bytes, as a code page letter can take two or three bytes
    // in UTF-8.
    EXPECT_LE(Utf8Length(model.Raekke(0).Forbindelse), kForbindelseKapacitet);
    EXPECT_LE(Utf8Length(model.Raekke(0).Note), kNoteKapacitet);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OversigtTest, AReadFailureKeepsTheRowsReadSoFarAndSaysSo) {
    // April's file is a folder: February and March are read first.
    fs::create_directory(Fil(4, 1999));
    WriteRecords(Fil(5, 1999), {Opk(Day(1999, 5, 2), "ISP", "00:01:00", "1,00", 60, 100)});
    EXPECT_FALSE(Load(Periodevalg::Udvalgt, Day(1999, 2, 1), Day(1999, 5, 31)));
    // One call from February and four active ones from March. May's call is absent, so the load
    // ends at the failure and does not go on with the next month.
    EXPECT_EQ(model.Antal(), 5);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("km041999.dat"), std::string::npos);
    EXPECT_NE(dialogs.shown[0].text.find("blev læst før fejlen"), std::string::npos);
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
    EXPECT_EQ(visning.foer, visning.efter) << "the list is not left suspended";
    EXPECT_EQ(visning.venter, 0);
}

TEST_F(OversigtTest, AFileNameWithoutAMonthLeavesTheListEmpty) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    // Loading by file takes the period from the file name. This name holds no month, so the load
    // fails, and the four rows already shown are cleared too.
    EXPECT_FALSE(model.IndlaesOpkald(Udvaelgelse{}, true, dir.File("kmmarts.dat")));
    EXPECT_EQ(model.Antal(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("kmmarts.dat"), std::string::npos);

    EXPECT_TRUE(model.IndlaesOpkald(Udvaelgelse{}, true, Fil(2, 1999)));
    // The period is the whole month, 28 days, although the file has a single call.
    EXPECT_EQ(model.Periodedage(), 28);
    EXPECT_EQ(visning.titel, "Tarnvig's Kaldometer - Opkaldsoversigt for februar 1999");
}

TEST_F(OversigtTest, StatisticsOfAllAndOfSelectedRows) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    // Rows: 1 Mar 600 s 950 øre Ib; 2 Mar 60 s 1000 ib; 3 Mar 30 s 125 Søs; 3 Mar 3600 s 75 "".
    model.VaelgRaekker({1});
    // A selection of fewer than two rows counts as none, so the single selected row still gives
    // the figures for the whole list.
    model.OpdaterStatistik(model.AntalValgte() < 2);
    // Copied, because the next OpdaterStatistik replaces the figures in the view.
    const OversigtTal alle = visning.tal;
    EXPECT_EQ(alle.Statuslinje,
              (std::array<std::string, 7>{"Alle opkald", "Antal dage: 3", "Antal opkald: 4", "01:11:30",
                                          "Kr. 21,50", "Antal brugere: 3", ""}));
    // 4290 s, 2150 øre, 4 calls, 3 days; integer division everywhere.
    EXPECT_EQ(alle.DagOpkald, "1");
    // 4290 div 3 = 1430 s per day and 2150 div 3 = 716 øre. Per call it is 4290 div 4 = 1072 s and
    // 2150 div 4 = 537 øre.
    EXPECT_EQ(alle.DagTid, "00:23:50");
    EXPECT_EQ(alle.DagKroner, "7,16");
    EXPECT_EQ(alle.OpkaldTid, "00:17:52");
    EXPECT_EQ(alle.OpkaldKroner, "5,37");
    // 2150 × 60 div 4290 = 30 øre per minute. Multiplying first matters: 2150 div 4290 would
    // already be 0.
    EXPECT_EQ(alle.MinutKroner, "0,30");

    // Three rows on two dates: 2 days.
    model.VaelgRaekker({1, 2, 3});
    model.OpdaterStatistik(model.AntalValgte() < 2);
    const OversigtTal tre = visning.tal;
    // For a selection the days are the different dates among its rows, not the length of the
    // period. An empty user name counts as a user: ib, Søs and the empty one make 3.
    EXPECT_EQ(tre.Statuslinje,
              (std::array<std::string, 7>{"Udvalgte opkald", "Antal dage: 2", "Antal opkald: 3", "01:01:30",
                                          "Kr. 12,00", "Antal brugere: 3", ""}));
    EXPECT_EQ(tre.DagOpkald, "1");
    // 3690 div 2 = 1845 s per day and 3690 div 3 = 1230 s per call; 1200 × 60 div 3690 = 19 øre
    // per minute.
    EXPECT_EQ(tre.DagTid, "00:30:45");
    EXPECT_EQ(tre.DagKroner, "6,00");
    EXPECT_EQ(tre.OpkaldTid, "00:20:30");
    EXPECT_EQ(tre.OpkaldKroner, "4,00");
    EXPECT_EQ(tre.MinutKroner, "0,19");
}

// Users are told apart without case wherever their rows stand: "Ole", "Per", "ole" are two users.
TEST_F(OversigtTest, UsersAreCountedWithoutCaseAcrossRowsApart) {
    WriteRecords(Fil(4, 1999), {Opk(Day(1999, 4, 1), "ISP", "00:01:00", "1,00", 60, 100, "Ole"),
                                Opk(Day(1999, 4, 2), "ISP", "00:01:00", "1,00", 60, 100, "Per"),
                                Opk(Day(1999, 4, 3), "ISP", "00:01:00", "1,00", 60, 100, "ole")});
    ASSERT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 4, 1), Day(1999, 4, 30)));
    EXPECT_EQ(visning.tal.Statuslinje[5], "Antal brugere: 2");
    // The rows left out stand between the two chosen, so comparing neighbouring rows alone would
    // not be enough to count users.
    model.VaelgRaekker({0, 2});
    model.OpdaterStatistik(false);
    EXPECT_EQ(visning.tal.Statuslinje[5], "Antal brugere: 1");
}

TEST_F(OversigtTest, NoRowsAndNoSecondsShowDashes) {
    // There is no file for June, and that is not an error: the load succeeds with an empty list.
    ASSERT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 6, 1), Day(1999, 6, 1)));
    // A reference, so the checks after the second OpdaterStatistik see the new figures.
    const OversigtTal& t = visning.tal;
    EXPECT_EQ(t.Statuslinje[2], "Antal opkald: 0");
    // Averages per call and per minute have 0 as divisor and show a dash. The daily ones divide by
    // the period's one day and show zeros.
    EXPECT_EQ(t.OpkaldTid, "-");
    EXPECT_EQ(t.OpkaldKroner, "-");
    EXPECT_EQ(t.MinutKroner, "-");
    EXPECT_EQ(t.DagTid, "00:00:00");
    EXPECT_EQ(t.DagKroner, "0,00");
    EXPECT_EQ(t.DagOpkald, "0");

    TOpkald gratis;
    gratis.Start = Day(1999, 6, 1);
    gratis.Tid = "00:00:00";
    gratis.Pris = "0,50";
    gratis.Oere = 50;
    model.TilfoejRaekke(gratis);
    model.OpdaterStatistik(true);
    EXPECT_EQ(t.OpkaldKroner, "0,50");
    EXPECT_EQ(t.MinutKroner, "-") << "0 seconds with a price";
}

TEST_F(OversigtTest, SortingFlipsBeforeEverySortAndComparesPricesAsNumbers) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    // Compared as texts, 9,50 would come before 10,00 in this descending order; as numbers, 1000
    // øre is more than 950.
    model.Sorter(kPrisKolonne);
    EXPECT_EQ(visning.markeret, kPrisKolonne);
    EXPECT_EQ(Column(Kolonne::Pris), (std::vector<std::string>{"10,00", "9,50", "1,25", "0,75"}))
        << "the first sort descends";
    // The direction turns at every call, whichever column is sorted. Counting calls from the
    // start, odd ones descend and even ones ascend.
    model.Sorter(kPrisKolonne);
    EXPECT_EQ(Column(Kolonne::Pris), (std::vector<std::string>{"0,75", "1,25", "9,50", "10,00"}));

    model.Sorter(3); // Forbindelse, descending now; equal names by date
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"Tele", "ISP", "ISP", "ISP"}));
    model.Sorter(3);
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"ISP", "ISP", "ISP", "Tele"}));
    // The three ISP calls fall back to their dates, 1, 3 and 3 March, and Tele with its 2 March
    // comes after them.
    EXPECT_EQ(Column(Kolonne::Dato),
              (std::vector<std::string>{"01-03-1999", "03-03-1999", "03-03-1999", "02-03-1999"}));

    model.Sorter(6); // Bruger, descending, without regard to case: SØS, IB/ib by date, then ""
    EXPECT_EQ(Column(Kolonne::Bruger), (std::vector<std::string>{"Søs", "ib", "Ib", ""}));
    // The sixth sort, so it ascends.
    model.Sorter(0);
    EXPECT_EQ(Column(Kolonne::Dato),
              (std::vector<std::string>{"01-03-1999", "02-03-1999", "03-03-1999", "03-03-1999"}));
}

// Three calls with their bytes beside the old ones without: the Data column, its sorting and statistics.
TEST_F(OversigtTest, TheDataColumnShowsMegabytesOrADashSortsByBytesAndCountsOnlyCallsWithData) {
    // Reserveret2 holds the low 31 bits of the count and byte 114 marks that there is one, so even
    // 0 bytes counts as data.
    const auto medData = [](RecordBytes r, std::int32_t bytes) {
        r.Reserveret2(bytes);
        r.b[114] = 1;
        return r;
    };
    WriteRecords(Fil(4, 1999),
                 {medData(Opk(Day(1999, 4, 1) + 0.4, "Mobil", "00:10:00", "9,50", 600, 950), 25'000'000),
                  Opk(Day(1999, 4, 1) + 0.5, "ISP", "00:01:00", "1,00", 60, 100),
                  medData(Opk(Day(1999, 4, 2) + 0.5, "Mobil", "00:01:00", "1,00", 60, 100), 0),
                  medData(Opk(Day(1999, 4, 3) + 0.5, "Mobil", "00:01:00", "1,00", 60, 100), 5'000'000)});
    // The period goes one day past the last call, so an average over its days differs from one
    // over the days that have calls.
    ASSERT_TRUE(Load(Periodevalg::Udvalgt, Day(1999, 4, 1), Day(1999, 4, 4)));
    // Reads the rows anew at each use, since the sorts in between move them.
    const auto dataKolonne = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < model.Antal(); ++i) {
            out.push_back(model.Raekke(i).Tekst(kDataKolonne));
        }
        return out;
    };
    EXPECT_EQ(KolonneAf(kDataKolonne).overskrift, std::string("Data"));
    EXPECT_EQ(dataKolonne(), (std::vector<std::string>{"25,0 MB", "–", "0,0 MB", "5,0 MB"}))
        << "an old call: no data, not 0 MB";
    model.Sorter(kDataKolonne);
    // A call without a count ranks below one with 0 bytes, so descending puts it last and
    // ascending puts it first.
    EXPECT_EQ(dataKolonne(), (std::vector<std::string>{"25,0 MB", "5,0 MB", "0,0 MB", "–"}));
    model.Sorter(kDataKolonne);
    EXPECT_EQ(dataKolonne(), (std::vector<std::string>{"–", "0,0 MB", "5,0 MB", "25,0 MB"}));

    model.OpdaterStatistik(true);
    // 25 + 0 + 5 = 30 MB. The call of 0 bytes is among the three that have data, so 30 / 3 = 10
    // MB, and over four days 30 / 4 = 7,5 MB.
    EXPECT_EQ(model.Tal().DataIAlt, "30,0 MB");
    EXPECT_EQ(model.Tal().DataOpkald, 3);
    EXPECT_EQ(model.Tal().OpkaldData, "10,0 MB") << "over the calls that have data";
    EXPECT_EQ(model.Tal().DagData, "7,5 MB") << "over the four days of the period";

    // Editing a call does not touch its bytes.
    ScriptedRedDialog dialog;
    dialog.edits.push_back([](OpkaldFelter& f) { f.Note = "rettet"; });
    // After the ascending sort, row 2 is the call of 5 MB, which is record 3 in the file. The
    // change has to be written there and not to record 2.
    model.RedigerOpkald(2, dialog);
    EXPECT_EQ(Records(Fil(4, 1999))[3].Note, "rettet");
    EXPECT_EQ(Records(Fil(4, 1999))[3].Bytes, 5'000'000u);
    EXPECT_EQ(model.Raekke(2).Tekst(kDataKolonne), "5,0 MB");

    // Deleting rewrites the record with its bytes kept.
    model.VaelgRaekker({3});
    dialogs.answers = {DlgAnswer::Yes};
    ASSERT_TRUE(model.SkiftStatus());
    const std::vector<TOpkald> rec = Records(Fil(4, 1999));
    EXPECT_EQ(rec[0].Status, 0);
    EXPECT_EQ(rec[0].Bytes, 25'000'000u);
    // The rewrite must not give a neighbouring old call a marker or a count.
    EXPECT_FALSE(rec[1].Bytes.has_value());
}

TEST_F(OversigtTest, DeletingAndRestoringRewriteTheRecordsAndTheRowsLeave) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    int recount = 0;
    // The subscription is held in a local for the whole test, so each request for a recount is
    // counted.
    const Abonnement a = model.GenberegnForbrug.Lyt([&] { ++recount; });
    model.VaelgRaekker({0, 2});
    dialogs.answers = {DlgAnswer::No};
    // A No leaves the rows, and false tells the caller that nothing was done.
    EXPECT_FALSE(model.SkiftStatus());
    EXPECT_EQ(model.Antal(), 4);
    EXPECT_EQ(dialogs.shown.back().text, "Ønsker du at slette de(t) markerede opkald?");
    EXPECT_EQ(dialogs.shown.back().title, "Skift opkaldsstatus");

    EXPECT_TRUE(model.SkiftStatus());
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"Tele", "ISP"}));
    // Two rows changed but there was one request: it is sent per command, not per row.
    EXPECT_EQ(recount, 1);
    std::vector<TOpkald> rec = Records(Fil(3, 1999));
    EXPECT_EQ(rec[0].Status, 0);
    EXPECT_EQ(rec[0].Start, Day(1999, 3, 1)) << "the rewritten record holds the date alone";
    // The clock text still holds the time of day after Start has lost it.
    EXPECT_EQ(rec[0].Klokken, "10:00");
    EXPECT_EQ(rec[2].Status, 0);
    EXPECT_EQ(rec[1].Status, 1);
    // The call shown as row 3 is record 4, as the deleted record 3 was not listed. Taking row
    // numbers for record numbers would hit the wrong call.
    EXPECT_EQ(rec[4].Status, 1);

    ASSERT_TRUE(Load(Periodevalg::DenneMaaned, 0, 0, false));
    // The two just deleted and the one deleted from the start.
    EXPECT_EQ(model.Antal(), 3);
    model.VaelgAlle();
    EXPECT_TRUE(model.SkiftStatus());
    EXPECT_EQ(dialogs.shown.back().text, "Ønsker du at gendanne de(t) markerede opkald?");
    EXPECT_EQ(model.Antal(), 0);
    // Restoring covers the call that SetUp wrote as deleted too, so all five records are active.
    for (const TOpkald& o : Records(Fil(3, 1999))) {
        EXPECT_EQ(o.Status, 1);
    }
}

TEST_F(OversigtTest, IdenticalCallsEachChangeOneRecord) {
    // The three records are equal byte for byte, so their content cannot tell which one a row came
    // from. What must hold is that two selected rows change two records, not the same one twice.
    const RecordBytes same = Opk(Day(1999, 3, 3), "ISP", "00:01:00", "1,00", 60, 100);
    WriteRecords(Fil(3, 1999), {same, same, same});
    ASSERT_TRUE(Load(Periodevalg::IDag));
    model.VaelgRaekker({0, 1});
    // With false the command goes ahead without asking first.
    EXPECT_TRUE(model.SkiftStatus(false));
    std::vector<TOpkald> rec = Records(Fil(3, 1999));
    EXPECT_EQ(rec[0].Status, 0);
    EXPECT_EQ(rec[1].Status, 0);
    EXPECT_EQ(rec[2].Status, 1);
    // Restoring one of the two deleted ones restores exactly one.
    ASSERT_TRUE(Load(Periodevalg::IDag, 0, 0, false));
    model.VaelgRaekker({1});
    EXPECT_TRUE(model.SkiftStatus(false));
    rec = Records(Fil(3, 1999));
    // The sum is checked because either of the two deleted records may be the one restored; what
    // counts is that just one changes.
    EXPECT_EQ(rec[0].Status + rec[1].Status + rec[2].Status, 2);
}

TEST_F(OversigtTest, AFailedRewriteReportsAndKeepsTheFileAndTheRowsNotHandled) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the fixture as an
        // argument.
        void (*breakIt)(OversigtTest&);
    };
    const Case cases[] = {
        {"folder gone", [](OversigtTest& t) { fs::remove_all(t.dir.path); }},
        {"file replaced by a folder",
         [](OversigtTest& t) {
             fs::remove(t.Fil(3, 1999));
             fs::create_directory(t.Fil(3, 1999));
         }},
        {"write refused", [](OversigtTest& t) { t.files.failWrite = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three cases run in one fixture, so the files are written again for each of them; the
        // folder was emptied at the end of the case before.
        SetUp();
        files.failWrite = false;
        dialogs.shown.clear();
        ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
        // Read before the break, since in two of the cases the file is gone afterwards.
        const std::vector<std::uint8_t> before = ReadFile(Fil(3, 1999));
        model.VaelgAlle();
        c.breakIt(*this);
        // true means that the command was carried out, not that the records were changed. The
        // failure shows in the dialog and in the rows that stay.
        EXPECT_TRUE(model.SkiftStatus(false));
        EXPECT_EQ(model.Antal(), 4);
        // Four rows were selected, but one message is shown and not one per row.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Error);
        // With the folder gone or a folder in the file's place there is no content to compare; a
        // refused write must leave the old bytes whole.
        if (fs::is_regular_file(Fil(3, 1999))) {
            EXPECT_EQ(ReadFile(Fil(3, 1999)), before);
        }
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
    }
}

TEST_F(OversigtTest, EmptyingAsksAndNamesTheMomentInTheTitle) {
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    // The first Toem gets No and keeps the rows, the second gets Yes.
    dialogs.answers = {DlgAnswer::No, DlgAnswer::Yes};
    model.Toem();
    EXPECT_EQ(model.Antal(), 4);
    model.Toem();
    EXPECT_EQ(model.Antal(), 0);
    EXPECT_EQ(dialogs.shown[0].title, "Tøm Opkaldsoversigt");
    EXPECT_EQ(visning.titel, "Tarnvig's Kaldometer - Opkaldsoversigt efter 03-03-1999 14:30:00");
    // Emptying clears the rows but not the period, so daily averages still divide by 3 days.
    EXPECT_EQ(model.Periodedage(), 3);
    EXPECT_EQ(visning.tal.Statuslinje[2], "Antal opkald: 0");
}

TEST_F(OversigtTest, RowsAreAppendedOrInsertedWhateverTheListShows) {
    ASSERT_TRUE(Load(Periodevalg::IDag, 0, 0, false)); // the deleted calls
    TOpkald o;
    // A date outside the period and a list of deleted calls: an added row passes neither filter,
    // yet it must appear.
    o.Start = Day(2000, 1, 5) + 0.5;
    o.Klokken = "12:00";
    o.Forbindelse = "Ny";
    model.TilfoejRaekke(o);
    o.Forbindelse = "Foran";
    // With an index the row goes in at that place; without one it goes to the end.
    model.TilfoejRaekke(o, 0);
    EXPECT_EQ(Column(Kolonne::Forbindelse), (std::vector<std::string>{"Foran", "Tele", "Ny"}));
    EXPECT_EQ(model.Raekke(2).Dato, "05-01-2000");
    // 5 January 2000 was a Wednesday, onsdag in Danish.
    EXPECT_EQ(model.Raekke(2).Ugedag, "on");
}

TEST(Fuldfoer, CompletesToTheFirstEntryIgnoringTheCaseOfAToZ) {
    // Both Tele Øst and tele2 begin with te, and the one that stands first in the list wins, not
    // the shortest. An empty text gives no completion, although it is a prefix of every entry.
    const std::vector<std::string> liste = {"Tele Øst", "tele2", "ISP", "Ærø Net"};
    const std::tuple<const char*, std::optional<std::string>> cases[] = {
        {"te", "Tele Øst"}, {"TELE2", "tele2"},    {"isp", "ISP"},
        {"Ærø", "Ærø Net"}, {"ærø", std::nullopt}, // only a to z ignore their case
        {"", std::nullopt}, {"X", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(Fuldfoer(liste, text), want) << text;
    }
}

// A window made late takes the port over and must get everything at once: a state the model holds but
// does not push would be lost until it changed again.
TEST_F(OversigtTest, APortTakenOverLateGetsAllTheModelHolds) {
    // Stored sizes are real pixels and are taken as they are: 900 and 33 must come back without
    // the doubling below.
    store.WriteInteger("Oversigt", "Bredde", 900);
    store.WriteInteger("Oversigt", "Kol 2", 33);
    store.WriteBool("Start", "Statistik", false);
    const StartDefaults defaults;
    // Designed pixels doubled across and tripled down: only what is not stored is scaled.
    model.LaesIndstillinger(store, defaults,
                            Skalering{[](int px) { return 2 * px; }, [](int px) { return 3 * px; }});
    ASSERT_TRUE(Load(Periodevalg::DenneMaaned));
    model.Sorter(kPrisKolonne);
    // Two rows, so the statistics are those of a selection and the new view must get that state,
    // not the figures for the whole list.
    model.VaelgRaekker({0, 2});
    model.OpdaterStatistik(false);

    RecordingOversigtVisning sen;
    model.SkiftVisning(sen);
    EXPECT_EQ(sen.titel, model.Titel());
    EXPECT_EQ(sen.tal.Statuslinje, model.Tal().Statuslinje);
    EXPECT_EQ(sen.tal.Statuslinje[0], "Udvalgte opkald");
    EXPECT_EQ(sen.markeret, kPrisKolonne);
    EXPECT_EQ(sen.foer, 1);
    EXPECT_EQ(sen.efter, 1) << "the rows and their selection are shown again";
    // The settings are optional in the recording view, so this also shows that they were pushed at
    // all; the lines below read them.
    ASSERT_TRUE(sen.indstillinger);
    const OversigtIndstillinger& i = *sen.indstillinger;
    EXPECT_EQ(i.venstre, 2);
    // Tripling a whole number cannot give 2, so the top position is not scaled as the height is.
    EXPECT_EQ(i.top, 2);
    EXPECT_EQ(i.bredde, 900);
    // No height is stored, so the designed one is used and scaled down the screen: 3 × 476 = 1428.
    EXPECT_EQ(i.hoejde, 3 * noegler::oversigt::Hoejde.Standard());
    EXPECT_EQ(i.kolonner[2], 33);
    EXPECT_EQ(i.kolonner[kDataKolonne], 2 * KolonneAf(kDataKolonne).bredde);
    EXPECT_FALSE(i.statistik);
    // Not stored, so it comes from the defaults, while the stored false wins for statistik.
    EXPECT_TRUE(i.opkaldsUdv);
    EXPECT_EQ(visning.foer, visning.efter) << "the old port is left alone";

    // Starts from the settings the model holds, so the values not changed here are saved as they
    // were.
    OversigtIndstillinger nu = model.Indstillinger();
    nu.kolonner[kDataKolonne] = 71;
    nu.venstre = 40;
    nu.opkaldsUdv = false;
    model.GemIndstillinger(store, nu);
    EXPECT_EQ(store.ReadInteger("Oversigt", "Kol 8", 0), 71);
    EXPECT_EQ(store.ReadInteger("Oversigt", "Venstre", 0), 40);
    // 1428 is saved as shown. As stored values are not scaled when read, the window does not grow
    // from one start to the next.
    EXPECT_EQ(store.ReadInteger("Oversigt", "Hoejde", 0), 3 * 476) << "the size shown, in real pixels";
    EXPECT_FALSE(store.ReadBool("Start", "OpkaldsUdv", true));
    // Saving also updates the model's own settings, so a view that takes over later gets the new
    // width.
    EXPECT_EQ(model.Indstillinger().kolonner[kDataKolonne], 71);
}

} // namespace
} // namespace km::test
