/*
 * Imports old text logs into binary record files, mends prices in such files, and checks the
 * outcome. A log has five lines per call: date, clock, connection, duration and price. The import
 * makes one record of each block and appends it to the .dat file with the log's base name. Tests
 * that touch files build their own folders, and what one run leaves there is the starting point
 * for the next run in the same test, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "calllog/Datafiler.h"
#include "calllog/Konvertering.h"
#include "common/Faelles.h"
#include "support/FileText.h"
#include "support/PaaEngelsk.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

using namespace km;

namespace {

// Decodes the file in steps of kOpkaldBytes. A tail shorter than a record is dropped without a
// sign, so a test for half-written data must check the file size as well.
std::vector<TOpkald> Poster(const std::string& sti) {
    const std::string bytes = test::FileContents(sti);
    std::vector<TOpkald> ud;
    for (std::size_t i = 0; i + kOpkaldBytes <= bytes.size(); i += kOpkaldBytes) {
        ud.push_back(LaesOpkald(reinterpret_cast<const std::uint8_t*>(bytes.data() + i)));
    }
    return ud;
}

struct Mapper {
    // Declared before the two paths because they are built from it, and members are initialised in
    // the order they stand.
    test::TempDir dir;
    std::string gamle = dir.File("gamle") + "/";
    std::string nye = dir.File("nye") + "/";
    test::PlainDurableFiles files;
    Mapper() {
        std::filesystem::create_directories(gamle);
        std::filesystem::create_directories(nye);
    }
};

TEST(LaesLogDato, ReadsTheDateAfterDAndRefusesWhatIsNoDate) {
    // An empty dato means LaesLogDato must throw EConvertError. The weekday is not held against
    // the date: 31.12.1999 was a Friday, yet "Tirsdag" passes. 30.2.1998 is well formed but fails
    // because there is no such day.
    const struct {
        const char* linje;
        std::optional<TDateTime> dato;
    } tilfaelde[] = {
        {"Mandag d. 2.3.1998", EncodeDate(1998, 3, 2)},
        {"Mandag d.  2.3.1998", EncodeDate(1998, 3, 2)}, // a space after "d. "
        {"Tirsdag d. 31.12.1999", EncodeDate(1999, 12, 31)},
        {"d. 1.1.19989", EncodeDate(1998, 1, 1)}, // at most four digits of year
        {"x 15.6.1997", EncodeDate(1997, 6, 15)}, // no "d. ": two characters go
        {"Mandag d. 30.2.1998", std::nullopt},
        {"Mandag d. 2.x.1998", std::nullopt},
        {"Mandag d. 2.3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& t : tilfaelde) {
        SCOPED_TRACE(t.linje);
        if (t.dato) {
            EXPECT_EQ(LaesLogDato(t.linje), *t.dato);
        } else {
            EXPECT_THROW(LaesLogDato(t.linje), EConvertError);
        }
    }
}

TEST(ImporterLogfil, TheExampleCallAndTwiceDoubles) {
    Mapper m;
    // The extra empty line at the end is neither a call nor part of the count: two calls of five
    // lines give maks 10.
    test::WriteFileContents(m.gamle + "km031998.log",
                            "Mandag d. 2.3.1998\r\n14:05\r\nISP\r\n00:10:00\r\n2,40\r\n"
                            "Tirsdag d.  3.3.1998\r\n09:00\r\nAndet net\r\n00:00:59\r\n"
                            "0,25\r\n\r\n");
    int sidste = -1, maks = -1;
    std::string besked;
    ImportFremskridt f;
    f.besked = [&](const std::string& t) { besked = t; };
    f.position = [&](int p, int mx) {
        sidste = p;
        maks = mx;
    };
    EXPECT_EQ(ImporterLogfil(m.gamle + "km031998.log", m.nye, false, m.files, f), 2);
    EXPECT_EQ(besked, "Importerer " + m.gamle + "km031998.log...");
    EXPECT_EQ(maks, 10);
    EXPECT_EQ(sidste, 10);
    const auto p = Poster(m.nye + "km031998.dat");
    ASSERT_EQ(p.size(), 2u);
    // Start holds the bare date, while the clock stays text in Klokken. Sek and Oere are worked
    // out from the texts: 00:10:00 gives 600 and 2,40 gives 240.
    EXPECT_EQ(p[0].Start, EncodeDate(1998, 3, 2));
    EXPECT_EQ(p[0].Klokken, "14:05");
    EXPECT_EQ(p[0].Forbindelse, "ISP");
    EXPECT_EQ(p[0].Tid, "00:10:00");
    EXPECT_EQ(p[0].Pris, "2,40");
    EXPECT_EQ(p[0].Sek, 600);
    EXPECT_EQ(p[0].Oere, 240);
    EXPECT_EQ(p[0].Status, 1);
    EXPECT_EQ(p[0].Bruger, "");
    EXPECT_EQ(p[0].Note, "");
    EXPECT_EQ(p[0].Reserveret2, -1);
    EXPECT_EQ(p[1].Start, EncodeDate(1998, 3, 3));
    EXPECT_EQ(p[1].Sek, 59);

    // Importing the same log again appends without looking for duplicates, so 2 + 2 = 4 records.
    const ImportResultat r = ImporterLogfiler(m.gamle, m.nye, false, m.files);
    EXPECT_EQ(r.filer, 1);
    EXPECT_TRUE(r.udfald.Ok()) << r.udfald.Besked();
    EXPECT_EQ(Poster(m.nye + "km031998.dat").size(), 4u);
}

TEST(ImporterLogfil, LongFieldsAreCutAndAShortYearIsTheFileNamesYear) {
    Mapper m;
    // Each text is cut to its field: 8 characters for clock and duration, 32 for connection, 12
    // for price. The xx after the duration does not disturb the seconds, 3600. The year 99 becomes
    // 1999, as in km111999.
    test::WriteFileContents(
        m.gamle + "km111999.log",
        "Fredag d. 5.11.99\r\n23:59:59:99\r\nEn meget lang forbindelse med et langt navn\r\n"
        "01:00:00xx\r\n123456,7890123\r\n");
    ImporterLogfil(m.gamle + "km111999.log", m.nye, false, m.files);
    const auto p = Poster(m.nye + "km111999.dat");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Start, EncodeDate(1999, 11, 5));
    EXPECT_EQ(p[0].Klokken, "23:59:59");
    EXPECT_EQ(p[0].Forbindelse, "En meget lang forbindelse med et");
    EXPECT_EQ(p[0].Tid, "01:00:00");
    EXPECT_EQ(p[0].Sek, 3600);
    EXPECT_EQ(p[0].Pris, "123456,78901");
}

// In English the refusal of a line nests the English reason inside the English place of file and line; the
// old log's own Danish text is quoted as it stands, and the call before it is imported as in Danish.
TEST(ImporterLogfiler, InEnglishALinesRefusalPutsFileLineAndReasonInTheirPlaces) {
    Mapper m;
    test::WriteFileContents(m.gamle + "km121999.log",
                            "Mandag d. 6.12.1999\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n"
                            "Tirsdag d. 7.13.1999\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    // Created before the import and alive to the end of the test, so both the refusal and the text
    // from ImportAfsluttet come out in English.
    const test::PaaEngelsk engelsk;
    const ImportResultat r = ImporterLogfiler(m.gamle, m.nye, false, m.files);
    ASSERT_FALSE(r.udfald.Ok());
    EXPECT_EQ(r.udfald.Besked(),
              m.gamle + "km121999.log, line 6: 'Tirsdag d. 7.13.1999' is not a valid date.");
    const auto p = Poster(m.nye + "km121999.dat");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Pris, "1,00");
    EXPECT_EQ(p[0].Forbindelse, "A");
    EXPECT_EQ(ImportAfsluttet(2), "The import is finished. Kaldometer imported 2 file(s).");
}

TEST(ImporterLogfiler, AMalformedDateStopsAfterTheCallsBeforeIt) {
    Mapper m;
    // Years from 2000 down, months from 12 down: km121999 goes before km011999.
    test::WriteFileContents(m.gamle + "km121999.log",
                            "Mandag d. 6.12.1999\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n"
                            "Tirsdag d. 7.13.1999\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n"
                            "Onsdag d. 8.12.1999\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    test::WriteFileContents(m.gamle + "km011999.log",
                            "Mandag d. 4.1.1999\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    test::WriteFileContents(m.gamle + "km012001.log",
                            "Mandag d. 1.1.2001\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    const ImportResultat r = ImporterLogfiler(m.gamle, m.nye, true, m.files);
    EXPECT_EQ(r.filer, 0);
    ASSERT_FALSE(r.udfald.Ok());
    EXPECT_NE(r.udfald.Besked().find("km121999.log, linje 6"), std::string::npos) << r.udfald.Besked();
    EXPECT_NE(r.udfald.Besked().find("Tirsdag d. 7.13.1999"), std::string::npos) << r.udfald.Besked();
    EXPECT_EQ(Poster(m.nye + "km121999.dat").size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(m.nye + "km121999.dat"), kOpkaldBytes); // nothing half-written
    EXPECT_TRUE(std::filesystem::exists(m.nye + "km121999.bak"));
    EXPECT_FALSE(std::filesystem::exists(m.nye + "km011999.dat"));
    EXPECT_FALSE(std::filesystem::exists(m.nye + "km012001.dat")); // other years are not looked at

    test::WriteFileContents(m.gamle + "km121999.log",
                            "Mandag d. 6.12.1999\r\n10:00\r\nA\r\nlang tid\r\n1,00\r\n");
    const ImportResultat t = ImporterLogfiler(m.gamle, m.nye, false, m.files);
    ASSERT_FALSE(t.udfald.Ok());
    EXPECT_NE(t.udfald.Besked().find("'lang tid' er ikke en gyldig varighed"), std::string::npos)
        << t.udfald.Besked();
}

TEST(ImporterLogfiler, AFailedAppendIsAnErrorNotALostCall) {
    Mapper m;
    test::WriteFileContents(m.gamle + "km021998.log",
                            "Mandag d. 2.2.1998\r\n10:00\r\nA\r\n00:01:00\r\n1,00\r\n");
    // This folder is never created, so the append has nowhere to go; the result must carry the
    // error and not count the file as imported.
    const ImportResultat r = ImporterLogfiler(m.gamle, m.dir.File("findes-ikke") + "/", false, m.files);
    EXPECT_EQ(r.filer, 0);
    ASSERT_FALSE(r.udfald.Ok());
    EXPECT_NE(r.udfald.Besked().find("kunne ikke skrives"), std::string::npos);
}

TEST(RetDatafil, PricesWithTheCurrencyPrefixAreMendedInPlace) {
    Mapper m;
    // Along with the prefix goes a leading zero, if a digit follows it. "Kr. 01,25" gives 1,25,
    // while "Kr. 0,50" and "Kr. 0" keep their zero, and 01,25 without the prefix is left alone.
    const struct {
        const char* foer;
        const char* efter;
    } priser[] = {{"Kr. 01,25", "1,25"},  {"Kr. 0,50", "0,50"}, {"01,25", "01,25"},
                  {"Kr. 12,00", "12,00"}, {"Kr. 0", "0"},       {"2,40", "2,40"}};
    const std::string sti = m.nye + "km071998.dat";
    std::vector<TOpkald> foer;
    for (const auto& p : priser) {
        TOpkald o;
        o.Start = EncodeDate(1998, 7, 1);
        o.Forbindelse = "ISP";
        o.Pris = p.foer;
        o.Sek = 61;
        // The same 125 for all six prices, so a run that recalculated Oere from the price would be
        // caught below.
        o.Oere = 125;
        o.Note = "n";
        ASSERT_TRUE(GemOpkald(o, sti, false, m.files));
        foer.push_back(o);
    }
    // Storing the six records may have raised the counter too, so the difference is what belongs
    // to RetDatafil.
    const int skrivninger = m.files.writes;
    EXPECT_EQ(RetDatafil(sti, m.files), 4);
    EXPECT_EQ(m.files.writes - skrivninger, 4); // one write per changed record
    const auto efter = Poster(sti);
    ASSERT_EQ(efter.size(), foer.size());
    for (std::size_t i = 0; i < efter.size(); ++i) {
        SCOPED_TRACE(priser[i].foer);
        TOpkald forventet = foer[i];
        forventet.Pris = priser[i].efter;
        EXPECT_EQ(efter[i], forventet); // Sek, Oere and the rest unchanged
    }
    EXPECT_EQ(RetDatafil(sti, m.files), 0); // a second run changes nothing
    EXPECT_EQ(RetDatafil(m.nye + "km081998.dat", m.files), 0);
}

TEST(RetDatafiler, CountsRecordsAndFilesAndReportsAFileItCannotWrite) {
    Mapper m;
    const RetResultat tom = RetDatafiler(m.nye, m.files);
    EXPECT_EQ(RetAfsluttet(tom), "Kaldometer rettede 0 poster i 0 fil(er).");
    EXPECT_EQ(ImportAfsluttet(ImporterLogfiler(m.gamle, m.nye, false, m.files).filer),
              "Importen er afsluttet. Kaldometer importerede 0 fil(er).");
    TOpkald o;
    o.Start = EncodeDate(1999, 1, 1);
    o.Pris = "Kr. 01,00";
    ASSERT_TRUE(GemOpkald(o, m.nye + "km011999.dat", false, m.files));
    ASSERT_TRUE(GemOpkald(o, m.nye + "km022000.dat", false, m.files));
    o.Pris = "3,00";
    // A second record in this file, without the prefix: three records are stored, but two are
    // mended, one in each file.
    ASSERT_TRUE(GemOpkald(o, m.nye + "km022000.dat", false, m.files));
    const RetResultat r = RetDatafiler(m.nye, m.files);
    EXPECT_TRUE(r.udfald.Ok()) << r.udfald.Besked();
    EXPECT_EQ(RetAfsluttet(r), "Kaldometer rettede 2 poster i 2 fil(er).");

    o.Pris = "Kr. 02,00";
    // Stored before failWrite is set. The two older files are already mended, so this one is what
    // still needs a write, and the failed write must leave its bytes as they were.
    ASSERT_TRUE(GemOpkald(o, m.nye + "km031999.dat", false, m.files));
    const std::string foer = test::FileContents(m.nye + "km031999.dat");
    m.files.failWrite = true;
    const RetResultat f = RetDatafiler(m.nye, m.files);
    ASSERT_FALSE(f.udfald.Ok());
    EXPECT_EQ(test::FileContents(m.nye + "km031999.dat"), foer);
}

} // namespace
