/*
 * Checks the helpers around pppd without a running pppd: error numbers and texts, splitting a dial
 * command into words, interface name patterns, the list of peers, and finding the link name behind
 * an interface. The first groups are plain calls on strings and a temporary folder. The link name
 * tests share a fixture that builds a run folder and a proc tree of their own, so pid files and
 * command lines can be written by hand. Process 4242 has a folder there from the start and so
 * counts as running.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "platform/link/PppFejl.h"
#include "platform/link/PppFiler.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace km::platform::link {
namespace {

using test::WriteFileContents;

TEST(PppFejl, EveryStatusOfPppdHasATextOfItsOwn) {
    // Status 0 maps to plain 0 and not to the base plus 0, so a clean exit is no error.
    EXPECT_EQ(PppdFejl(0), 0u);
    // The set drops duplicates, so a size of 20 at the end proves that no two statuses share a
    // text.
    std::set<std::string> texts;
    for (int status = 1; status <= 20; ++status) {
        const unsigned error = PppdFejl(status);
        SCOPED_TRACE(status);
        EXPECT_EQ(error, kPppdFejlBase + static_cast<unsigned>(status));
        const std::string text = LinkErrorText(error);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("Ukendt"), std::string::npos) << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 20u);
    EXPECT_EQ(LinkErrorText(PppdFejl(8)), "Opkaldsscriptet mislykkedes.");
    EXPECT_EQ(LinkErrorText(PppdFejl(19)), "Adgang nægtet: brugernavnet eller adgangskoden er ugyldig.");
    // 21 is one past the statuses with their own text; the fallback names the status itself,
    // without the base.
    EXPECT_EQ(LinkErrorText(PppdFejl(21)), "pppd sluttede med fejl nr. 21.");
    // The shared numbers keep their shared texts.
    EXPECT_EQ(LinkErrorText(623), "Forbindelsen findes ikke i telefonbogen.");
}

TEST(PppFiler, CommandWordsTakeThePeerAsOneWordWithoutAShell) {
    struct Row {
        const char* name;
        const char* command;
        const char* peer;
        std::vector<std::string> words;
    };
    // Splitting must come before the peer is put in: otherwise "a b;$(rm)" would fall apart at its
    // blank. Without a placeholder the peer becomes the last word.
    const Row rows[] = {
        {"default", "pon %s", "Udbyder", {"pon", "Udbyder"}},
        {"no placeholder: last", "/usr/bin/pon", "Udbyder", {"/usr/bin/pon", "Udbyder"}},
        {"placeholder inside a word", "pppd call %s linkname=%s", "x", {"pppd", "call", "x", "linkname=x"}},
        {"a peer with spaces and shell signs stays one word",
         "  pon   %s  ",
         "a b;$(rm)",
         {"pon", "a b;$(rm)"}},
        {"a peer holding the placeholder is not expanded again", "pon %s", "%s", {"pon", "%s"}},
        {"empty command", "   ", "x", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(KommandoOrd(r.command, r.peer), r.words);
    }
}

TEST(PppFiler, PatternsMatchInterfaceNames) {
    // Commas and blanks both separate, and the outer blanks yield no empty pattern.
    const std::vector<std::string> p = Moenstre(" ppp*,wwan* usb[0-9] ");
    EXPECT_EQ(p, (std::vector<std::string>{"ppp*", "wwan*", "usb[0-9]"}));
    for (const char* yes : {"ppp0", "ppp12", "wwan0", "usb3"}) {
        EXPECT_TRUE(Matcher(p, yes)) << yes;
    }
    // A pattern must cover the whole name: "xppp0" has a letter before ppp, and "usb10" has two
    // digits where [0-9] takes one.
    for (const char* no : {"eth0", "lo", "xppp0", "usb10", "wlan0"}) {
        EXPECT_FALSE(Matcher(p, no)) << no;
    }
    EXPECT_FALSE(Matcher({}, "ppp0"));
}

TEST(PppFiler, PeersAreTheReadableFilesOfTheFolderSorted) {
    test::TempDir dir;
    const std::string peers = dir.File("peers");
    std::filesystem::create_directories(peers + "/undermappe");
    for (const char* f : {"Udbyder", "provider", "Arbejde", ".skjult", "-x", "Mobil~"}) {
        WriteFileContents(peers + "/" + f, "noauth\n");
    }
    std::vector<std::string> names;
    ASSERT_TRUE(LaesPeers(peers, names));
    // The hidden file, "-x" and the subfolder are left out. The order is by character code, so
    // capitals come before "provider".
    EXPECT_EQ(names, (std::vector<std::string>{"Arbejde", "Mobil~", "Udbyder", "provider"}));
    // names still holds four peers here; a missing folder counts as success and must empty the
    // list.
    ASSERT_TRUE(LaesPeers(dir.File("mangler"), names));
    EXPECT_TRUE(names.empty());
}

class PppLinkNavnTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_.run = dir_.File("run");
        m_.proc = dir_.File("proc");
        std::filesystem::create_directories(m_.run);
        std::filesystem::create_directories(m_.proc + "/4242");
    }
    void Pid(const std::string& file, const std::string& text) {
        WriteFileContents(m_.run + "/" + file, text);
    }
    void Cmdline(const std::string& pid, const std::vector<std::string>& args) {
        std::string bytes;
        for (const auto& a : args) {
            // The '\0' is a char, so a real zero byte follows each argument, as Linux lays out
            // cmdline.
            bytes += a + '\0';
        }
        std::filesystem::create_directories(m_.proc + "/" + pid);
        WriteFileContents(m_.proc + "/" + pid + "/cmdline", bytes);
    }
    test::TempDir dir_;
    PppMapper m_;
};

TEST_F(PppLinkNavnTest, TheLinksPidFileNamesTheInterface) {
    EXPECT_EQ(PppLinkNavn(m_, "ppp0"), std::nullopt);
    Pid("ppp-Udbyder.pid", "4242\nppp0\n");
    Pid("ppp-Andet.pid", "4243\nppp1\n");
    EXPECT_EQ(PppLinkNavn(m_, "ppp0"), "Udbyder");
    // 4243 has no folder under proc, yet its file still gives the name, as no running pppd claims
    // ppp1.
    EXPECT_EQ(PppLinkNavn(m_, "ppp1"), "Andet");
    EXPECT_EQ(PppLinkNavn(m_, "ppp2"), std::nullopt);
}

TEST_F(PppLinkNavnTest, ALivePppdsFileWinsOverAStaleOne) {
    Pid("ppp-Gammel.pid", "99999\nppp0\n"); // its pppd is gone
    Pid("ppp-Ny.pid", "4242\nppp0\n");
    // Zero times date the file to 1970, so picking the newest file would give "Gammel".
    struct timespec old[2] = {{0, 0}, {0, 0}};
    ::utimensat(AT_FDCWD, (m_.run + "/ppp-Ny.pid").c_str(), old, 0); // the live one is even older
    EXPECT_EQ(PppLinkNavn(m_, "ppp0"), "Ny");
}

TEST_F(PppLinkNavnTest, ElseTheCommandLineOfThePppdOfTheInterface) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> want;
    };
    // The option decides, not its position: in the first row ipparam stands before linkname and
    // still loses. In the last row "call" ends the list with no word after it.
    const Row rows[] = {
        {"linkname first",
         {"/usr/sbin/pppd", "call", "Udbyder", "ipparam", "ip", "linkname", "Link"},
         "Link"},
        {"then ipparam", {"/usr/sbin/pppd", "call", "Udbyder", "ipparam", "Param"}, "Param"},
        {"then the peer", {"/usr/sbin/pppd", "call", "Udbyder", "updetach"}, "Udbyder"},
        {"nothing of it", {"/usr/sbin/pppd", "/dev/ttyS0", "115200"}, std::nullopt},
        {"an option without its value", {"/usr/sbin/pppd", "call"}, std::nullopt},
    };
    // This file is named after the interface and holds just the pid, so the name has to come from
    // the command line of 4242.
    Pid("ppp0.pid", "4242\n");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Cmdline("4242", r.args);
        EXPECT_EQ(PppLinkNavn(m_, "ppp0"), r.want);
    }
    Pid("ppp0.pid", "ikke et tal\n");
    EXPECT_EQ(PppLinkNavn(m_, "ppp0"), std::nullopt);
}

} // namespace
} // namespace km::platform::link
