/*
 * Runs kaldometer-cli as a separate process for each step and checks exit status, output and error
 * text for tariff schemes: loading, listing, binding to a connection and comparing prices. Every
 * run gets the same home folder, so what one command stores is what the next one sees. The single
 * test is therefore one ordered story: the schemes loaded at its start are what the later bind and
 * compare steps work on. Lines turns the tab-separated output into rows that can be looked up by
 * scheme name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestConfig.h"
#include "support/FileText.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using CliResult = km::test::RunResult;

struct SchemeCli : ::testing::Test {
    km::test::TempDir dir;

    // GoogleTest builds a new fixture for each test, so the home folder starts out fresh, yet it
    // is shared by all the calls within one test.
    CliResult Cli(const std::vector<std::string>& args) {
        return km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", args, dir);
    }
    // Gives only the standard output: a stored value comes back with a line feed after it, and the
    // tests read "" as nothing stored. The exit status is not looked at.
    std::string Get(const std::string& section, const std::string& name) {
        return Cli({"reg", "get", section, name}).out;
    }
    // "NAME\tØRE\tPRIS\tDATO" lines by name.
    static std::map<std::string, std::vector<std::string>> Lines(const std::string& out) {
        std::map<std::string, std::vector<std::string>> m;
        for (const std::string& line : km::test::SplitLines(out)) {
            std::vector<std::string> f;
            std::size_t at = 0;
            // Each turn takes the text up to the next tab and moves past it, so empty fields keep
            // their place: "Udato\t1\t" becomes "Udato", "1" and "".
            for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
                f.push_back(line.substr(at, tab - at));
            }
            // The rest after the last tab, possibly empty. It is added even when the line has no
            // tab, so f[0] below exists for any line.
            f.push_back(line.substr(at));
            // A repeated name replaces the earlier row, so the size of the map counts distinct
            // names, not lines.
            m[f[0]] = f;
        }
        return m;
    }
};

} // namespace

TEST_F(SchemeCli, LoadListBindAndCompareOnAFreshHome) {
    // Besides three schemes the file carries two sections outside Takster, one of them with a
    // program path, and Udato has no Dato.
    const std::string fil = dir.File("takster.km2");
    km::test::WriteFileContents(
        fil, "[Start]\r\nTakstfilDato=2027-01-01\r\nOpkaldsmappe=/tmp/\r\n"
             "[KM_Modem]\r\nSti1=/bin/sh\r\nchk1=1\r\n"
             "[Takster\\Dyr]\r\nTaksttype=1\r\nOpkaldstakst=0\r\nTakst1=20\r\nTakst2=10\r\n"
             "Dato=01.01.2027\r\n"
             "[Takster\\Billig]\r\nTaksttype=3\r\nOpkaldstakst=0\r\nTakst1=2\r\nTakst2=1\r\n"
             "Takst3=1\r\nDato=02.01.2027\r\n"
             "[Takster\\Udato]\r\nTaksttype=1\r\n");
    CliResult r = Cli({"schemes", "load", fil});
    ASSERT_EQ(r.status, 0) << r.err;
    // Ordered by name, not as in the file, where Dyr comes first. The missing date leaves an empty
    // last field after the tab.
    EXPECT_EQ(r.out, "Billig\t3\t02.01.2027\nDyr\t1\t01.01.2027\nUdato\t1\t\n");
    EXPECT_NE(r.err.find("2 sektion(er) eller værdi(er)"), std::string::npos) << r.err;
    // Loading schemes must not let the file set other settings, such as the program path in Sti1.
    EXPECT_EQ(Get("KM_Modem", "Sti1"), "");
    EXPECT_EQ(Get("Start", "Opkaldsmappe"), "");
    // A new process gives the same list, so the schemes were stored and not just echoed by the
    // load.
    EXPECT_EQ(Cli({"schemes", "list"}).out, r.out);

    // A missing file: exit 1 and the schemes stay.
    r = Cli({"schemes", "load", dir.File("mangler.km2")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("mangler.km2"), std::string::npos) << r.err;
    // r now holds the failed load, so the expected list is written out again.
    EXPECT_EQ(Cli({"schemes", "list"}).out, "Billig\t3\t02.01.2027\nDyr\t1\t01.01.2027\nUdato\t1\t\n");

    // bind, each group.
    ASSERT_EQ(Cli({"bind", "Modem", "--standard", "Dyr"}).status, 0);
    EXPECT_EQ(Get("KM_Modem", "Gruppe"), "1\n");
    EXPECT_EQ(Get("KM_Modem", "OrdningNavn"), "Dyr\n");
    ASSERT_EQ(Cli({"bind", "Modem", "--user", "Taksttype IV"}).status, 0);
    EXPECT_EQ(Get("KM_Modem", "Gruppe"), "2\n");
    EXPECT_EQ(Get("KM_Modem", "OrdningNavn"), "Taksttype IV\n");
    EXPECT_EQ(Get("KM_Modem", "Taksttype"), "4\n");
    EXPECT_EQ(Get("KM_Modem", "Takst1"), "20\n"); // started from the scheme loaded before
    ASSERT_EQ(Cli({"bind", "Modem", "--free"}).status, 0);
    EXPECT_EQ(Get("KM_Modem", "Gruppe"), "3\n");
    EXPECT_EQ(Get("KM_Modem", "Taksttype"), "10\n");
    // The data kind as a user scheme keeps the data prices it is given.
    ASSERT_EQ(Cli({"bind", "Modem", "--user", "data"}).status, 0);
    // Typed as "data" but stored with the spelling "Data".
    EXPECT_EQ(Get("KM_Modem", "OrdningNavn"), "Data\n");
    EXPECT_EQ(Get("KM_Modem", "Taksttype"), "11\n");
    EXPECT_EQ(Get("KM_Modem", "MBKvote"), "0\n");
    // The kinds the refusal and the usage name are the wizard's.
    r = Cli({"bind", "Modem", "--user", "Taksttype V"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "--user skal være en af \"Taksttype I\", \"Taksttype II\", \"Taksttype III\", "
                     "\"Taksttype IV\", \"InternetStik\" og \"Data\"\n");
    // A scheme name that is not among those loaded gives 1; a malformed command line, as in the
    // next step, gives 2.
    EXPECT_EQ(Cli({"bind", "Modem", "--standard", "Ingen"}).status, 1);
    r = Cli({"bind", "Modem"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("(--standard NAVN | --user \"Taksttype I|II|III|IV|InternetStik|Data\" | --free)"),
              std::string::npos)
        << r.err;

    // Single call: 22:00 for nine hours is priced as eight.
    const auto single = [&](const char* start, const char* duration) {
        return Cli({"compare", "--date", "2027-01-06", "--start", start, "--duration", duration, "--scheme",
                    "Dyr", "--scheme", "Billig", "--now", "12:00:00"});
    };
    r = single("22:00", "09:00:00");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, single("22:00:00", "08:00:00").out);
    // Seven hours must differ, or the equality above would also hold if the duration were ignored.
    EXPECT_NE(r.out, single("22:00", "07:00:00").out);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    // The map sorts its keys, so this shows that Billig is present, not that it was printed first.
    EXPECT_EQ(lines.begin()->first, "Billig");
    EXPECT_EQ(lines.at("Dyr")[3], "01.01.2027");
    // Field 1 is the price in øre: 8 * 60 = 480 minutes, times Takst2=10, is 4800. Field 2 is the
    // same amount in kroner.
    EXPECT_EQ(lines.at("Dyr")[1], "4800"); // eight hours at 10 øre a minute
    EXPECT_EQ(lines.at("Dyr")[2], "48,00");

    // Overview mode over stored calls equals the sum of the single calls.
    const std::string folder = dir.File("data");
    std::filesystem::create_directories(folder);
    const std::string datafil = folder + "/km012027.dat";
    // The stored price of 1 øre is deliberately far from the scheme's, so adding up stored prices
    // could not give the expected sum.
    ASSERT_EQ(Cli({"add", datafil, "--date", "2027-01-06", "--time", "10:00", "--connection", "Modem",
                   "--seconds", "600", "--ore", "1"})
                  .status,
              0);
    ASSERT_EQ(Cli({"add", datafil, "--date", "2027-01-09", "--time", "20:30", "--connection", "Modem",
                   "--seconds", "1800", "--ore", "1"})
                  .status,
              0);
    // Same date, time and length as the call before it: if the connection were ignored, b would be
    // counted more than once.
    ASSERT_EQ(Cli({"add", datafil, "--date", "2027-01-09", "--time", "20:30", "--connection", "Andet",
                   "--seconds", "1800", "--ore", "1"})
                  .status,
              0);
    // The overview selects "Modem" exactly, so the comparison of its calls does too.
    ASSERT_EQ(Cli({"add", datafil, "--date", "2027-01-09", "--time", "21:30", "--connection", "modem",
                   "--seconds", "1800", "--ore", "1"})
                  .status,
              0);
    r = Cli({"compare", "--folder", folder, "--from", "2027-01-01", "--to", "2027-01-31", "--connection",
             "Modem", "--scheme", "Dyr"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The 600 and 1800 seconds stored above are asked for again as 00:10:00 and 00:30:00. The
    // expected sum thus comes from the program's own single prices, and at() throws, failing the
    // test, if the row is missing.
    const int a = std::stoi(Lines(Cli({"compare", "--date", "2027-01-06", "--start", "10:00", "--duration",
                                       "00:10:00", "--scheme", "Dyr"})
                                      .out)
                                .at("Dyr")[1]);
    const int b = std::stoi(Lines(Cli({"compare", "--date", "2027-01-09", "--start", "20:30", "--duration",
                                       "00:30:00", "--scheme", "Dyr"})
                                      .out)
                                .at("Dyr")[1]);
    EXPECT_EQ(std::stoi(Lines(r.out).at("Dyr")[1]), a + b);

    // A scheme without "Dato" while the schemes file is there (the message names the scheme, it does not
    // send the user looking for the file), and bad usage.
    r = Cli({"compare", "--date", "2027-01-06", "--start", "10:00", "--duration", "00:10:00"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("har ingen dato og er ikke beregnet"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 2u);
    EXPECT_EQ(Cli({"compare", "--date", "2027-01-06", "--start", "10:00"}).status, 2);
    // The options of a single call and a folder of stored calls exclude each other.
    EXPECT_EQ(Cli({"compare", "--date", "2027-01-06", "--start", "10:00", "--duration", "00:10:00",
                   "--folder", folder})
                  .status,
              2);
    // Megabytes belong to a single call, and are a whole number.
    EXPECT_EQ(
        Cli({"compare", "--folder", folder, "--from", "2027-01-01", "--to", "2027-01-31", "--megabytes", "5"})
            .status,
        2);
    for (const char* mb : {"-1", "5,5", "x"}) {
        EXPECT_EQ(Cli({"compare", "--date", "2027-01-06", "--start", "10:00", "--duration", "00:10:00",
                       "--megabytes", mb, "--scheme", "Dyr"})
                      .status,
                  2)
            << mb;
    }
    EXPECT_EQ(Cli({"schemes", "drop"}).status, 2);
}
