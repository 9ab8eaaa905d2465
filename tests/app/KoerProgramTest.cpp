/*
 * Tests how a parameter string becomes an argument list, and how a start target is classified and
 * then handed to the shell. The classification is first checked alone, on a folder holding one
 * executable and one plain file; the same files then go through KoerProgram with a recording shell
 * and recording dialogs. Those recorders accumulate through the test, so each expected count
 * builds on the calls before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/KoerProgram.h"
#include "support/Fakes.h"
#include "support/TempDir.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

TEST(DelParametre, SplitsAsAShellSplitsWords) {
    using V = std::vector<std::string>;
    // Quotes group words and an unclosed quote runs to the end. Outside quotes a backslash
    // disappears and keeps the next character, so C:\Programmer\x loses both; inside double quotes
    // it is dropped only before a quote or another backslash, so \n stays two characters. Empty
    // quotes give an empty argument, while blanks alone give none.
    struct Case {
        std::string in;
        V ud;
    } const cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-a  -b", {"-a", "-b"}},
        {"-c 'touch \"en fil\"'", {"-c", "touch \"en fil\""}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\\ b", {"a b"}},
        {"'it'\\''s'", {"it's"}},
        {"\"x\\\"y\\\\z\\n\"", {"x\"y\\z\\n"}},
        {"''", {""}},
        {"a''b \"\"", {"ab", ""}},
        {"$HOME *.txt `ls`", {"$HOME", "*.txt", "`ls`"}},
        {"'uden slut", {"uden slut"}},
        {"æ ø\\å", {"æ", "øå"}},
        {"C:\\Programmer\\x", {"C:Programmerx"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DelParametre(c.in), c.ud) << c.in;
    }
}

// Keep dir declared before s, because s is initialised from its path; the closing slash lets tests
// append a file name directly.
struct Mappe {
    TempDir dir;
    std::string s = dir.path.string() + "/";
    std::string Fil(const std::string& navn, bool koerbar) {
        const fs::path p = dir.path / navn;
        std::ofstream(p) << "#!/bin/sh\n";
        // Both kinds of file get the same script line, so the execute bit alone separates a
        // program from a document.
        if (koerbar) {
            fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add);
        }
        return p.string();
    }
};

TEST(KoerProgram, ExecutablesStartDocumentsOpenAndMissingFilesAreReported) {
    Mappe m;
    const std::string prg = m.Fil("prg", true);
    const std::string dok = m.Fil("brev.txt", false);

    EXPECT_EQ(VaelgStartmaade({"", prg, "", "", false}).maade, Startmaade::Program);
    EXPECT_EQ(VaelgStartmaade({"", dok, "", "", false}).maade, Startmaade::Dokument);
    EXPECT_EQ(VaelgStartmaade({"", m.s, "", "", false}).maade, Startmaade::Dokument) << "a folder opens";
    EXPECT_EQ(VaelgStartmaade({"", m.s + "ingen", "", "", false}).maade, Startmaade::Mangler);
    EXPECT_EQ(VaelgStartmaade({"", "", "", "", false}).maade, Startmaade::Mangler);
    // A relative path is found in the start folder; a bare name on the search path.
    const Startvalg rel = VaelgStartmaade({"", "prg", m.s, "", false});
    EXPECT_EQ(rel.maade, Startmaade::Program);
    EXPECT_EQ(fs::path(rel.sti), fs::path(prg));
    // With no start folder the bare name comes back as "sh", not as the full path where it was
    // found.
    const Startvalg sh = VaelgStartmaade({"", "sh", "", "", false});
    EXPECT_EQ(sh.maade, Startmaade::Program);
    EXPECT_EQ(sh.sti, "sh");
    EXPECT_EQ(VaelgStartmaade({"", "ingen-saadan-kommando-km", "", "", false}).maade, Startmaade::Mangler);

    RecordingShell shell;
    RecordingDialogs dialogs;
    EXPECT_TRUE(KoerProgram({"P", prg, m.s, "-x 'y z'", false}, shell, dialogs));
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, prg);
    EXPECT_EQ(shell.started[0].arguments, (std::vector<std::string>{"-x", "y z"}));
    EXPECT_EQ(shell.started[0].folder, m.s);
    // A document is opened by path alone; its parameter text does not reach the recorded call.
    EXPECT_TRUE(KoerProgram({"D", dok, "", "ignoreret", false}, shell, dialogs));
    EXPECT_EQ(shell.opened, std::vector<std::string>{dok});
    EXPECT_TRUE(dialogs.shown.empty());

    EXPECT_FALSE(KoerProgram({"M", "væk.exe", "/ingen/mappe/", "", false}, shell, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Kaldometer kunne ikke køre programmet /ingen/mappe/væk.exe.");
    EXPECT_EQ(dialogs.shown[0].title, "Tarnvig's Kaldometer");
    EXPECT_EQ(dialogs.shown[0].icon, DlgIcon::Information);
    EXPECT_EQ(shell.started.size(), 1u) << "nothing missing is handed to the shell";

    // The program exists and is executable, so this failure can come only from the shell; the
    // dialog count goes from 1 to 2.
    shell.startResult = false;
    EXPECT_FALSE(KoerProgram({"P", prg, "", "", false}, shell, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 2u) << "a shell that fails is reported the same way";
    shell.openResult = false;
    EXPECT_FALSE(KoerProgram({"D", dok, "", "", false}, shell, dialogs));
    EXPECT_EQ(dialogs.shown.size(), 3u);
}

} // namespace
} // namespace km::test
