/*
 * Turns loaded calls into export text, log text, a printed page and a file on disk, and checks
 * each result. SetUp writes the same three raw records for each test and loads them into the
 * model. The first two tests select rows in the model and pass the row set to the text functions.
 * The last gives plain strings to SkrivEksport and reads back what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "calllog/Eksport.h"
#include "support/OversigtRig.h"

namespace km::test {
namespace {

struct EksportTest : ::testing::Test, OversigtRig {
    void SetUp() override {
        RecordBytes a;
        a.Status(1)
            .Start(EncodeDate(1999, 3, 3) + 0.4)
            .Klokken("09:30")
            .Forbindelse("Tele \xE6\xF8\xE5 \"X\"");
        a.Tid("00:10:00").Pris("1,25").Bruger("Ib").Note("Tyve to tegn i noten!!").Sek(600).Oere(125);
        // b and c are copies, so what they don't set again stays as in a: b keeps Sek 600 and Oere
        // 125 although its price text says 12,50.
        RecordBytes b = a;
        b.Forbindelse("Forbindelse tyve tg")
            .Forbindelse("Tyve tegns forbindels")
            .Klokken("10:00")
            .Pris("12,50");
        // The last Forbindelse set is the one that counts; its 20 characters are too many for the
        // printed column.
        b.Forbindelse("20 tegn lang forbind").Note("");
        RecordBytes c = a;
        // 12'345'678 comes out as 12,3 in the last export column; a has no count and leaves that
        // column empty.
        c.Klokken("11:00").Forbindelse("ISP").Note("kort").Reserveret2(12'345'678);
        c.b[114] = 1; // carries its bytes
        WriteRecords(Fil(3, 1999), {a, b, c});
        ASSERT_TRUE(Load(Periodevalg::IDag));
        ASSERT_EQ(model.Antal(), 3);
    }
};

TEST_F(EksportTest, SelectedRowsOrAllAndTheLogTakesAll) {
    model.VaelgRaekker({0, 2});
    const auto valgte = ValgteEllerAlle(model);
    EXPECT_EQ(SepareretTekst(valgte, EksportStil::Tabulator),
              "03-03-1999\ton\t09:30\tTele æøå \"X\"\t00:10:00\t1,25\t\r\n"
              "03-03-1999\ton\t11:00\tISP\t00:10:00\t1,25\t12,3\r\n");
    EXPECT_EQ(SepareretTekst(valgte, EksportStil::Semikolon),
              "03-03-1999;on;09:30;Tele æøå "
              "\"X\";00:10:00;1,25;\r\n03-03-1999;on;11:00;ISP;00:10:00;1,25;12,3\r\n");
    EXPECT_EQ(SepareretTekst(valgte, EksportStil::Komma),
              "\"03-03-1999\",\"on\",\"09:30\",\"Tele æøå \"X\"\",\"00:10:00\",\"1,25\",\"\"\r\n"
              "\"03-03-1999\",\"on\",\"11:00\",\"ISP\",\"00:10:00\",\"1,25\",\"12,3\"\r\n");
    EXPECT_EQ(KopiTekst(valgte), SepareretTekst(valgte, EksportStil::Tabulator));
    const std::string log = LogTekst(AlleRaekker(model));
    // The cut falls at b's clock time, so the comparison covers a's five lines and the first two
    // of b; the price is not among them.
    EXPECT_EQ(log.substr(0, log.find("10:00\r\n20 tegn")),
              "03-03-1999\r\non\r\n09:30\r\nTele æøå \"X\"\r\n00:10:00\r\n03-03-1999\r\non\r\n");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 15) << "five lines for every row, selected or not";
    // An empty Raekkeudvalg stays empty; falling back to the full list is the work of
    // ValgteEllerAlle, which gives three rows once the selection is cleared.
    EXPECT_TRUE(SepareretTekst(Raekkeudvalg(model, {}), EksportStil::Komma).empty());
    model.VaelgRaekker({});
    EXPECT_EQ(ValgteEllerAlle(model).size(), 3u);
}

TEST_F(EksportTest, ThePrintedPageFitsEveryField) {
    model.VaelgRaekker({0, 1});
    // Runs after the selection, since the totals below cover two calls: 600 + 600 seconds is
    // 00:20:00. The amount adds Oere, 125 + 125 = 250, and not the price texts 1,25 and 12,50.
    model.OpdaterStatistik(false);
    const std::vector<std::string> l = Udskriftslinjer(ValgteEllerAlle(model), model.Tal());
    ASSERT_EQ(l.size(), 2u + 2u + 1u + 3u);
    EXPECT_EQ(l[0], "   Dato        ..  Kl.    Forbindelse       Tid       Pris    Bruger        Note        "
                    "          Data        ");
    EXPECT_EQ(l[1], " ");
    // "Tele æøå "X"" fits; the 22-character note becomes 18 and "..", the price stands to the right.
    EXPECT_EQ(l[2], "   03-03-1999  on  09:30  Tele æøå \"X\"      00:10:00    1,25  Ib            Tyve to "
                    "tegn i not..           –");
    // A call without a count shows "–" for its data, never 0 MB.
    EXPECT_EQ(l[3], "   03-03-1999  on  10:00  20 tegn lang f..  00:10:00   12,50  Ib                        "
                    "                   –");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[5], "   Antal opkald: 2");
    EXPECT_EQ(l[6], "   Samlet tid: 00:20:00");
    EXPECT_EQ(l[7], "   Samlet beløb: Kr. 2,50");
}

TEST_F(EksportTest, WritingReplacesTheFileWholeOrNotAtAll) {
    const std::string path = dir.File("ud.txt");
    ASSERT_TRUE(SkrivEksport(files, path, "gammel\r\n").Ok());
    // Shorter than the first text, so leftover bytes would show; the three letters must land as
    // one byte each.
    ASSERT_TRUE(SkrivEksport(files, path, "æøå").Ok());
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{0xE6, 0xF8, 0xE5}));
    ASSERT_TRUE(SkrivEksport(files, dir.File("tom.txt"), "").Ok());
    EXPECT_EQ(std::filesystem::file_size(dir.File("tom.txt")), 0u);

    const Udfald mangler = SkrivEksport(files, dir.File("mangler/ud.txt"), "x");
    EXPECT_FALSE(mangler.Ok());
    EXPECT_EQ(mangler.Besked().rfind(dir.File("mangler/ud.txt") + ": ", 0), 0u)
        << "names the file: " << mangler.Besked();
    std::filesystem::create_directory(dir.File("mappe.txt"));
    EXPECT_FALSE(SkrivEksport(files, dir.File("mappe.txt"), "x").Ok());
    // Stays set to the end of the test, so writes that must succeed belong above it.
    files.failWrite = true;
    EXPECT_FALSE(SkrivEksport(files, path, "ny").Ok());
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{0xE6, 0xF8, 0xE5})) << "the old file stays";
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        EXPECT_NE(e.path().extension(), ".tmp") << "no temporary file left: " << e.path();
    }
}

} // namespace
} // namespace km::test
