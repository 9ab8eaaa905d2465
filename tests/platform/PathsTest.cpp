// The per-user folders are worked out without Qt (the command line does not load it); they must be the
// folders Qt names for the same environment, where the resident program used to take them from.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QStandardPaths>

#include "platform/Paths.h"
#include "support/ScopedEnv.h"

namespace {

// Gives the folder Qt would use, in the form the functions under test return it, with one slash at
// the end. With XDG_CONFIG_HOME=/srv/cfg, the config location plus "/kaldometer" becomes
// /srv/cfg/kaldometer/.
std::string QtFolder(QStandardPaths::StandardLocation location, const char* below) {
    QString path = QStandardPaths::writableLocation(location) + QString::fromUtf8(below);
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    return path.toStdString();
}

struct Case {
    // std::nullopt means the variable is not set at all, while "" means it is set but empty. The
    // rows try both.
    std::optional<QByteArray> home, configHome, dataHome, cacheHome;
};

TEST(Paths, PerUserFoldersAreTheOnesQtNames) {
    const Case cases[] = {
        {"/home/anna", std::nullopt, std::nullopt, std::nullopt},
        {"/home/anna/", std::nullopt, std::nullopt, std::nullopt},
        {"/home//anna/./x/..", std::nullopt, std::nullopt, std::nullopt},
        {"/", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"/home/anna", "", "", ""},
        {"/home/anna", "/srv/cfg", "/srv/share", "/srv/cache"},
        {"/home/anna", "/srv/cfg/", "/srv/share/", "/srv/cache/"},
        {"/home/anna", "/home/æøå", "/home/æøå/data", "/home/æøå/cache"},
    };
    for (const Case& c : cases) {
        km::test::ScopedEnv env;
        // KALDOMETER_HOME overrides the XDG folders, so a value left in the developer's own
        // environment would make every comparison below fail.
        env.Unset("KALDOMETER_HOME");
        const auto put = [&env](const char* name, const std::optional<QByteArray>& value) {
            // Unsetting matters as much as setting, since a row without a value must not see the
            // one the test run was started with.
            value ? env.Set(name, *value) : env.Unset(name);
        };
        put("HOME", c.home);
        put("XDG_CONFIG_HOME", c.configHome);
        put("XDG_DATA_HOME", c.dataHome);
        put("XDG_CACHE_HOME", c.cacheHome);
        const std::string what = "HOME=" + c.home.value_or("(unset)").toStdString() +
                                 " XDG_CONFIG_HOME=" + c.configHome.value_or("(unset)").toStdString() +
                                 " XDG_DATA_HOME=" + c.dataHome.value_or("(unset)").toStdString() +
                                 " XDG_CACHE_HOME=" + c.cacheHome.value_or("(unset)").toStdString();
        // Qt reads the environment at each call, so both sides are worked out here, while this
        // row's variables are in force.
        EXPECT_EQ(km::platform::ConfigFolder(),
                  QtFolder(QStandardPaths::GenericConfigLocation, "/kaldometer"))
            << what;
        EXPECT_EQ(km::platform::DataFolder(), QtFolder(QStandardPaths::GenericDataLocation, "/kaldometer"))
            << what;
        EXPECT_EQ(km::platform::CacheFolder(), QtFolder(QStandardPaths::GenericCacheLocation, "/kaldometer"))
            << what;
        // The autostart folder lies directly under the config base, beside the program's own
        // folder and not inside it.
        EXPECT_EQ(km::platform::AutostartFolder(),
                  QtFolder(QStandardPaths::GenericConfigLocation, "/autostart"))
            << what;
    }
}

TEST(Paths, KaldometerHomeHoldsEveryPerUserFolder) {
    km::test::ScopedEnv env;
    env.Set("KALDOMETER_HOME", "/tmp/km");
    // This competing value shows that KALDOMETER_HOME wins, as no folder below may start with
    // /srv/cfg.
    env.Set("XDG_CONFIG_HOME", "/srv/cfg");
    EXPECT_EQ(km::platform::ConfigFolder(), "/tmp/km/config/");
    EXPECT_EQ(km::platform::DataFolder(), "/tmp/km/data/");
    EXPECT_EQ(km::platform::CacheFolder(), "/tmp/km/cache/");
    EXPECT_EQ(km::platform::AutostartFolder(), "/tmp/km/autostart/");
}

} // namespace
