/*
 * Feeds the ini reader and writer with byte strings whose results are known, in memory first and
 * through a real file at the end. Parse takes raw bytes and hands out UTF-8, Write takes UTF-8,
 * and Serialize turns it back into Windows-1252 with CRLF, so several tests chain them to show
 * what survives a round trip. Lookups ignore case, while the listed names keep the spelling first
 * seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "settings/IniFile.h"
#include "support/PlainDurableFiles.h"
#include "support/TempDir.h"

using namespace km;
using namespace std::string_literals;

namespace {

// Binary mode keeps CR and LF as they stand, which the comparison with exact bytes depends on. A
// file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(IniFile, ReadsSectionsAndValuesInFileOrderAndSkipsNoise) {
    const std::string text = "stray=before any section\r\n"
                             "\r\n"
                             "; a comment=with equals\r\n"
                             "# another=comment\r\n"
                             "  [ Start ]  \r\n"
                             "LydTid = 15 \r\n"
                             "garbage line without equals\r\n"
                             "=no name\r\n"
                             "Lydfil=15min.wav\n" // LF only
                             "Tom=\r"             // CR only
                             "[KM_Tele\\Net]\r\n"
                             "Takst=a=b;c\r\n"
                             "[start]\r\n"   // the same section again continues it
                             "lydtid=99\r\n" // first value wins
                             "Titel=1";      // no line end at the very end
    const IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Start", "KM_Tele\\Net"}));
    // The lines without "=" or without a name leave no value. "Titel" stands under the second
    // "[start]" header and still lands last in "Start".
    EXPECT_EQ(ini.ValueNames("START"), (std::vector<std::string>{"LydTid", "Lydfil", "Tom", "Titel"}));
    EXPECT_EQ(ini.Read("start", "LYDTID"), "15");
    EXPECT_EQ(ini.Read("Start", "Tom"), "");
    // Only the first "=" splits the line, and a ";" inside a value does not begin a comment.
    EXPECT_EQ(ini.Read("km_tele\\net", "takst"), "a=b;c");
    EXPECT_EQ(ini.Read("Start", "stray"), std::nullopt);
    EXPECT_EQ(ini.Read("Nowhere", "LydTid"), std::nullopt);
    EXPECT_EQ(ini.ReadString("Start", "Missing", "def"), "def");
}

TEST(IniFile, NamesFoldDanishLettersAndTextIsWindows1252) {
    // "Højde" in Windows-1252 is 48 F8 6A 64 65; "Æblegrød" C6 62 6C 65 67 72 F8 64.
    const IniFile ini = IniFile::Parse("[Tilslut]\r\nH\xF8jde=\xC6\x62legr\xF8\x64 \x80\r\n");
    EXPECT_EQ(ini.Read("TILSLUT", "HØJDE"), "Æblegrød €");
    EXPECT_EQ(ini.ValueNames("tilslut"), std::vector<std::string>{"Højde"});

    // The header is written as "[Net [ISP] 2]", so the reader must end the name at the last
    // bracket; stopping at the first would give "Net [ISP".
    IniFile brackets;
    brackets.Write("Net [ISP] 2", "StartDato", "x");
    EXPECT_EQ(IniFile::Parse(brackets.Serialize()).SectionNames(), std::vector<std::string>{"Net [ISP] 2"});
}

TEST(IniFile, WritesWindows1252WithCrlfAndReplacesUnrepresentable) {
    IniFile ini;
    ini.Write("Start", "Lydfil", "Æble");
    // The two stray bytes become one "?" apiece, the euro sign becomes 80, and the three bytes of
    // the CJK character together become a single "?".
    ini.Write("Start", "Navn", "ok\xFF\xFE bad utf8 and \xE2\x82\xAC and \xE4\xB8\xAD"); // invalid, €, CJK
    ini.Write("START", "lydfil", "Pære");                                                // replaced in place
    // CR and LF turn into one space apiece, hence two in the result; written unchanged they would
    // split the value over two lines.
    ini.Write("Tom", "Linje", "to\r\nlinjer");
    ini.AddSection("Tilslut");
    EXPECT_EQ(ini.Serialize(), "[Start]\r\nLydfil=P\xE6re\r\nNavn=ok?? bad utf8 and \x80 and ?\r\n\r\n"
                               "[Tom]\r\nLinje=to  linjer\r\n\r\n[Tilslut]\r\n\r\n");
}

TEST(IniFile, SurvivesNulBytesHugeLinesAndInvalidBytes) {
    // The s suffix keeps the embedded NULs in the string. The reader drops them, so the names come
    // out as "Sektion" and "Navn".
    std::string text = "[Sek\0tion]\r\nNa\0vn=v\0\0\xFF\x81\r\n"s;
    text += "Lang=" + std::string(1024 * 1024, 'x') + "\r\n";
    text += std::string(1024 * 1024, '['); // a 1 MB line of brackets with no end
    text += "\r\n[Efter]\r\nA=1\r\n";
    text += std::string(300000, '\0');
    const IniFile ini = IniFile::Parse(text);
    EXPECT_EQ(ini.Read("Sektion", "Navn"), "v\xC3\xBF\xC2\x81");
    EXPECT_EQ(ini.Read("Sektion", "Lang")->size(), 1024u * 1024u);
    EXPECT_EQ(ini.Read("Efter", "A"), "1");
    // Random lines built of the characters that matter and arbitrary bytes never crash the reader.
    std::mt19937 rng(12345);
    const std::string pieces[] = {"[", "]", "=", "\r", "\n", "\r\n", ";", "#", " ", "Start", "\xF8"};
    std::string all;
    for (int i = 0; i < 20000; ++i) {
        const auto r = rng() % 16;
        // Values 0 to 10 pick one of the eleven pieces, and 11 to 15 append an arbitrary byte,
        // which may be NUL. The fixed seed repeats the same text on every run.
        all += r < 11 ? pieces[r] : std::string(1, static_cast<char>(rng() & 0xFF));
    }
    const IniFile noise = IniFile::Parse(all);
    const IniFile again = IniFile::Parse(noise.Serialize());
    ASSERT_FALSE(noise.Sections().empty());
    for (const auto& section : again.Sections()) {
        for (const auto& value : section.values) {
            EXPECT_EQ(value.name.find_first_of("\r\n"s + '\0'), std::string::npos);
            EXPECT_EQ(value.text.find_first_of("\r\n"s + '\0'), std::string::npos);
        }
    }
}

TEST(IniFile, AUtf8FileKeepsTheCharactersOfALineInTheUsualCodePage) {
    // A marked UTF-8 file edited with a Windows-1252 editor: that line must not turn into "?".
    const IniFile ini =
        IniFile::Parse("\xEF\xBB\xBF[S]\r\nNavn=S\xC3\xB8ren\r\nBy=\xC6r\xF8\r\n\xE6=1\r\n\xF8=2\r\n");
    EXPECT_EQ(ini.Read("S", "Navn"), "S\xC3\xB8ren");
    EXPECT_EQ(ini.Read("S", "By"), "\xC3\x86r\xC3\xB8");
    // Two names of different bytes stay two values through a write and a read.
    const IniFile again = IniFile::Parse(ini.Serialize());
    // Had E6 and F8 both turned into "?", the names would be equal and the second value lost, as
    // the first one wins.
    EXPECT_EQ(again.ValueNames("S"), (std::vector<std::string>{"Navn", "By", "\xC3\xA6", "\xC3\xB8"}));
    EXPECT_EQ(again.Read("S", "\xC3\xB8"), "2");
}

TEST(IniFile, RoundTripsThroughAFileAndLeavesNoTemporaryBehind) {
    test::TempDir dir;
    test::PlainDurableFiles files;
    const std::string path = (dir.path / "kaldomtr.ini").string();
    EXPECT_FALSE(IniFile::Load(files, path).has_value());
    IniFile ini;
    ini.Write("Start", "Opkaldsmappe", "/home/søren/Data/");
    ini.Write("KM_Net", "Takst", "12,5");
    ASSERT_TRUE(ini.Save(files, path));
    ini.Write("Start", "Opkaldsmappe", "/other/");
    ASSERT_TRUE(ini.Save(files, path)); // replaces the existing file
    const auto back = IniFile::Load(files, path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Read("start", "opkaldsmappe"), "/other/");
    EXPECT_EQ(back->Read("KM_Net", "Takst"), "12,5");
    EXPECT_EQ(ReadAll(path), "[Start]\r\nOpkaldsmappe=/other/\r\n\r\n[KM_Net]\r\nTakst=12,5\r\n\r\n");
    // One entry means that only the ini file remains after two saves.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // A path that is a folder cannot be written and is left alone.
    EXPECT_FALSE(ini.Save(files, dir.path.string()));
    EXPECT_FALSE(IniFile::Load(files, dir.path.string()).has_value());
}
