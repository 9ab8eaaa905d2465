#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// After the heading every command is a full usage line followed by its meaning, indented: a reader can
// copy any usage as it stands.
TEST(CliHelp, EveryUsageIsAFullCommandLineFollowedByItsMeaning) {
    const km::test::TempDir dir;
    const km::test::RunResult r =
        km::test::RunCapturing({"KALDOMETER_HOME=" + dir.File("home")}, "kaldometer-cli", {"--help"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "Kommandoer:") {
        ++at;
    }
    ASSERT_LT(at, lines.size()) << r.out;
    int usages = 0;
    for (++at; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        ASSERT_EQ(line.rfind("kaldometer-cli ", 0), 0u) << "not a usage: " << line;
        ASSERT_LT(at + 1, lines.size()) << "no meaning after: " << line;
        const std::string& meaning = lines[++at];
        EXPECT_EQ(meaning.rfind("    ", 0), 0u) << "after " << line << ": " << meaning;
        EXPECT_NE(meaning.find_first_not_of(' '), std::string::npos) << line;
        ++usages;
    }
    // Every command group is there, some with several usages.
    for (const char* command : {"calls", "add", "sum", "months", "overview", "export", "price", "holidays",
                                "reg", "schemes", "bind", "compare"}) {
        EXPECT_NE(r.out.find(std::string("\nkaldometer-cli ") + command + " "), std::string::npos) << command;
    }
    EXPECT_GE(usages, 12);
}
