/*
 * Tests that XdgAutostart writes and removes a desktop entry in the folder it is given, that
 * DesktopExec turns a program path into a valid Exec value, and that a failed write comes back as
 * an Udfald carrying the reason and the path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xdg/XdgAutostart.h"
#include "support/FileText.h"
#include "support/TempDir.h"

using namespace km;
using namespace km::platform;

namespace {

TEST(XdgAutostart, WritesTheEntryWithTheProgramsFullPathAndRemovesIt) {
    test::TempDir dir;
    const std::string mappe = dir.File("config/autostart"); // created when missing
    XdgAutostart a(mappe, "/opt/kaldometer/bin/kaldometer");
    ASSERT_TRUE(a.Skriv().Ok());
    const std::string tekst = test::FileContents(mappe + "/kaldometer.desktop");
    EXPECT_NE(tekst.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(tekst.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(tekst.find("\nExec=/opt/kaldometer/bin/kaldometer\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mappe + "/kaldometer.desktop.tmp"));
    ASSERT_TRUE(a.Fjern().Ok());
    EXPECT_FALSE(std::filesystem::exists(mappe + "/kaldometer.desktop"));
    EXPECT_TRUE(a.Fjern().Ok()); // nothing to remove is no failure
}

TEST(XdgAutostart, ExecQuotesReservedCharacters) {
    // Two layers of escaping meet in an Exec value. Quoting puts a backslash before $ and ", and
    // the string rules of desktop entries then double that backslash, so $x becomes \\$x in the
    // file. A percent sign is doubled because a single one starts a field code.
    const struct {
        const char* sti;
        const char* exec;
    } tilfaelde[] = {
        {"/usr/bin/kaldometer", "/usr/bin/kaldometer"},
        {"/home/a b/kaldometer", "\"/home/a b/kaldometer\""},
        {"/home/$x/k\"m", "\"/home/\\\\$x/k\\\\\"m\""},
        {"/tmp/100%/km", "\"/tmp/100%%/km\""},
    };
    for (const auto& t : tilfaelde) {
        SCOPED_TRACE(t.sti);
        EXPECT_EQ(DesktopExec(t.sti), t.exec);
    }
}

TEST(XdgAutostart, AFolderThatCannotBeMadeIsReported) {
    test::TempDir dir;
    test::WriteFileContents(dir.File("fil"), "x"); // a file where the folder should be
    XdgAutostart a(dir.File("fil/autostart"), "/usr/bin/kaldometer");
    const Udfald fejl = a.Skriv();
    ASSERT_FALSE(fejl.Ok());
    EXPECT_NE(fejl.Besked().find("kunne ikke skrive"), std::string::npos);
    EXPECT_NE(fejl.Besked().find(dir.File("fil/autostart")), std::string::npos);
}

} // namespace
