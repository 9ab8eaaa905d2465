/*
 * Checks which language kaldometer-cli uses for its messages, by provoking errors and comparing
 * the text on standard error. The first test varies the locale variables and --lang with no
 * language stored in the settings. The second stores a choice with one run and reads its effect in
 * the next, which works because the runs of a test share one home directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using CliRun = km::test::RunResult;

// kaldometer-cli with its own KALDOMETER_HOME and the locale's variables given.
struct CliLanguage : ::testing::Test {
    km::test::TempDir dir;

    CliRun Cli(const std::vector<std::string>& locale, const std::vector<std::string>& args) {
        std::vector<std::string> env = {"KALDOMETER_HOME=" + dir.File("home"),
                                        "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="};
        // The given variables come last. LANG may then be in the list twice, and the tests count
        // on the later entry.
        env.insert(env.end(), locale.begin(), locale.end());
        return km::test::RunCapturing(env, "kaldometer-cli", args, dir);
    }
};

TEST_F(CliLanguage, TheLocaleChoosesAndLangOverridesIt) {
    // LANGUAGE goes before LANG, and --lang before both. When the value of --lang is unknown or
    // left out, the complaint itself follows the locale: English for C, Danish for da_DK.
    struct Case {
        std::vector<std::string> locale;
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"LANG=da_DK.UTF-8"},
         {"frob"},
         "Ukendt kommando: frob\nBrug: kaldometer-cli [--lang da|en] KOMMANDO"},
        {{"LANG=C.UTF-8"}, {"frob"}, "Unknown command: frob\nUsage: kaldometer-cli [--lang da|en] COMMAND"},
        {{}, {"frob"}, "Unknown command: frob"},
        {{"LANGUAGE=en:da", "LANG=da_DK.UTF-8"}, {"frob"}, "Unknown command: frob"},
        {{"LANG=da_DK.UTF-8"}, {"--lang", "en", "frob"}, "Unknown command: frob"},
        {{"LANG=C"}, {"--lang", "da", "holidays", "0"}, "YEAR skal være et år fra 1 til 9999"},
        {{"LANG=C"}, {"--lang", "de", "frob"}, "Unknown language: de (use da or en)"},
        {{"LANG=da_DK"}, {"--lang"}, "Ukendt sprog:  (brug da eller en)"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.locale, c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
}

TEST_F(CliLanguage, ACommandThatOpensTheSettingsFollowsTheirChoiceUnlessLangIsGiven) {
    // Sprog 2 gives English, 1 gives Danish and 0 leaves the choice to the locale. Each value is
    // tried against a locale that would show the difference, and --lang still overrides the stored
    // 2.
    ASSERT_EQ(Cli({"LANG=da_DK.UTF-8"}, {"reg", "set", "Start", "Sprog", "2"}).status, 0);
    EXPECT_EQ(Cli({"LANG=da_DK.UTF-8"}, {"reg", "delete", "Intet"}).err,
              "The section 'Intet' does not exist.\n");
    EXPECT_EQ(Cli({"LANG=da_DK.UTF-8"}, {"--lang", "da", "reg", "delete", "Intet"}).err,
              "Sektionen 'Intet' findes ikke.\n");

    ASSERT_EQ(Cli({}, {"reg", "set", "Start", "Sprog", "1"}).status, 0);
    EXPECT_EQ(Cli({"LANG=en_GB.UTF-8"}, {"reg", "delete", "Intet"}).err, "Sektionen 'Intet' findes ikke.\n");

    // Following the system again.
    ASSERT_EQ(Cli({}, {"reg", "set", "Start", "Sprog", "0"}).status, 0);
    EXPECT_EQ(Cli({"LANG=en_GB.UTF-8"}, {"reg", "delete", "Intet"}).err,
              "The section 'Intet' does not exist.\n");
}

} // namespace
