/*
 * Checks the lock that gives a settings home one holder at a time, and the path of the socket that
 * goes with it. Tag gives the lock or nullopt, and then an empty fejl means that another holds it,
 * a text that it failed. The holder records its socket with SkrivSokkel, and LaesSokkel reads it
 * without the lock. SokkelSti works out a path from the settings folder and the runtime folder.
 */
#include "platform/posix/InstansLaas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/FileText.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace km::platform {
namespace {

TEST(InstansLaas, OneHolderPerSettingsHomeWhoRecordsItsSocketForTheNext) {
    test::TempDir dir;
    const std::string config = dir.File("home/config/");
    std::string fejl;
    std::optional<InstansLaas> foerste = InstansLaas::Tag(config, fejl);
    ASSERT_TRUE(foerste.has_value()) << fejl;
    ASSERT_TRUE(foerste->SkrivSokkel("/run/user/1/kaldometer-x"));

    // The second try comes from the same process, so a lock owned by the process as a whole, such
    // as fcntl's F_SETLK, would not refuse it.
    EXPECT_FALSE(InstansLaas::Tag(config, fejl).has_value());
    EXPECT_EQ(fejl, "") << "held, not failed";
    EXPECT_EQ(InstansLaas::LaesSokkel(config), "/run/user/1/kaldometer-x");
    EXPECT_TRUE(InstansLaas::Tag(dir.File("andet/config/"), fejl).has_value()) << "another home is free";

    foerste.reset();
    EXPECT_TRUE(InstansLaas::Tag(config, fejl).has_value()) << "released with its holder";
}

TEST(InstansLaas, ASymlinkPlantedAsTheLockFileIsRefused) {
    test::TempDir dir;
    const std::string config = dir.File("config/");
    std::filesystem::create_directories(config);
    test::WriteFileContents(dir.File("andet"), "mine");
    // If the link were followed, the lock would be taken on the other file and its text could be
    // overwritten.
    std::filesystem::create_symlink(dir.File("andet"), config + "kaldometer.lock");
    test::ScopedEnv env;
    env.Unset("XDG_RUNTIME_DIR");
    std::string fejl;
    EXPECT_FALSE(InstansLaas::Tag(config, fejl).has_value());
    EXPECT_NE(fejl, "");
    EXPECT_EQ(test::FileContents(dir.File("andet")), "mine");
}

TEST(InstansLaas, TheSocketGoesToTheRuntimeFolderAndNeverDependsOnTmpdir) {
    // Short folders: a socket's path has room for 107 bytes only.
    char mal[] = "/tmp/kmXXXXXX";
    // mkdtemp writes the name it chose over the X's, so mal has to be a writable array.
    ASSERT_NE(::mkdtemp(mal), nullptr);
    const std::string kort = mal;
    const std::string config = kort + "/config/";
    const std::string run = kort + "/run";
    std::filesystem::create_directories(run);
    std::filesystem::create_directories(config);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    test::ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", QByteArray::fromStdString(run));
    const std::string sti = InstansLaas::SokkelSti(config);
    EXPECT_EQ(sti.rfind(run + "/kaldometer-", 0), 0u) << sti;
    // Two starts with different TMPDIR values must arrive at the same path, or the second would
    // not find the first.
    env.Set("TMPDIR", QByteArray::fromStdString(kort + "/tmp"));
    EXPECT_EQ(InstansLaas::SokkelSti(config), sti);
    EXPECT_NE(InstansLaas::SokkelSti(kort + "/andet/"), sti);
    // A runtime folder others may enter is not used.
    std::filesystem::permissions(run, std::filesystem::perms::all);
    // With mode 0777 on the runtime folder the path falls back to the settings folder, as it does
    // when the variable is not set.
    EXPECT_EQ(InstansLaas::SokkelSti(config), config + "TfrmKM");
    env.Unset("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstansLaas::SokkelSti(config), config + "TfrmKM");
    std::filesystem::remove_all(kort);
}

} // namespace
} // namespace km::platform
