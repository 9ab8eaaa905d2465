/*
 * Exercises the secret store against a running keyring, against a bus where nothing answers, and
 * without its module. The first case starts this same program again inside a private bus session,
 * and an environment variable tells the child to do the work itself instead of starting another
 * child. The other two need no keyring: they check that failure is reported as Unavailable, and
 * that a fallback store wrapped around the failing one still hands the value back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/keychain/SystemSecretStore.h"

namespace km::platform {
namespace {

// Marks the child's environment. Without it the child would start a child of its own, and so on.
constexpr const char* kInsideKeyring = "KALDOMETER_INSIDE_KEYRING";

// Runs this test program again on a private session bus with an unlocked gnome-keyring, limited to the
// test that called it. Returns the child's output; fails the calling test when the child failed.
void RunInsidePrivateKeyring(const char* testName) {
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    // GTEST_SKIP returns from this helper only, which is why the caller returns by itself right
    // after the call.
    if (dbus.isEmpty() || keyring.isEmpty()) {
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kInsideKeyring, "1");
    // The keyring files go to the temporary folder, never to the user's own keyring.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home.path());
    // The user's own bus address is not passed on; dbus-run-session sets one for its private bus.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // After sh -c, the argument following the script becomes $0 and the next one $1: here this
    // program's path and the test filter. Quoted in the script, they reach exec unsplit even with
    // spaces in the path. Since exec replaces the shell, the exit code is the test program's.
    child.start(dbus,
                {"--", "sh", "-c",
                 "echo kaldometer | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "
                 "exec \"$0\" \"$1\"",
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + testName});
    ASSERT_TRUE(child.waitForStarted(5000));
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(5000);
        FAIL() << "the keyring test did not finish";
    }
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // Exit code 0 is not enough: a filter that matches no test, or a test that is skipped, gives
    // it too.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST(SystemSecretStore, StoresReadsAndDeletesInTheSecretServiceThroughItsModule) {
    if (qEnvironmentVariableIsEmpty(kInsideKeyring)) {
        RunInsidePrivateKeyring("SystemSecretStore.StoresReadsAndDeletesInTheSecretServiceThroughItsModule");
        return;
    }
    SystemSecretStore store(QStringLiteral("Kaldometer-test"), 10000);
    std::string ud;
    EXPECT_EQ(store.Read("Tele Net", "KUNDE", ud), SecretResult::NotFound);
    ASSERT_EQ(store.Store("Tele Net", "KUNDE", "Pw-æøå-1"), SecretResult::Ok);
    ASSERT_EQ(store.Store("Andet net", "KUNDE", "andet"), SecretResult::Ok);
    ASSERT_EQ(store.Read("Tele Net", "KUNDE", ud), SecretResult::Ok);
    EXPECT_EQ(ud, "Pw-æøå-1");
    // Storing again under the same pair replaces the value, so the next read gives "nyt".
    ASSERT_EQ(store.Store("Tele Net", "KUNDE", "nyt"), SecretResult::Ok);
    ASSERT_EQ(store.Read("Tele Net", "KUNDE", ud), SecretResult::Ok);
    EXPECT_EQ(ud, "nyt");
    EXPECT_EQ(store.Delete("Tele Net", "KUNDE"), SecretResult::Ok);
    EXPECT_EQ(store.Read("Tele Net", "KUNDE", ud), SecretResult::NotFound);
    EXPECT_EQ(store.Delete("Tele Net", "KUNDE"), SecretResult::Ok); // nothing left to delete
    // The same user name under another net keeps its secret through the delete: both parts make up
    // the key.
    ASSERT_EQ(store.Read("Andet net", "KUNDE", ud), SecretResult::Ok);
    EXPECT_EQ(ud, "andet");
}

TEST(SystemSecretStore, NoSecretServiceIsUnavailableWithoutHanging) {
    // A session bus that does not exist: nothing can answer.
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kaldometer-bus");
    // Puts the address back on every way out of the test. An empty earlier value is unset, not set
    // to an empty string. The store is declared later and so is destroyed first, while the dead
    // address still stands.
    struct Restore {
        QByteArray value;
        ~Restore() {
            value.isEmpty() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS")
                            : qputenv("DBUS_SESSION_BUS_ADDRESS", value);
        }
    } restore{before};
    SystemSecretStore store(QStringLiteral("Kaldometer-test"), 3000);
    QElapsedTimer t;
    t.start();
    std::string ud;
    EXPECT_EQ(store.Store("Net", "KUNDE", "x"), SecretResult::Unavailable);
    EXPECT_EQ(store.Read("Net", "KUNDE", ud), SecretResult::Unavailable);
    // One limit covers both calls together, so neither may block for long.
    EXPECT_LT(t.elapsed(), 7000);
}

TEST(SystemSecretStore, WithoutItsModuleTheSecretIsKeptForThisRunOnly) {
    SystemSecretStore store(QStringLiteral("Kaldometer-test"), 3000, "kaldometer-findes-ikke.so");
    std::string ud;
    EXPECT_EQ(store.Store("Net", "KUNDE", "x"), SecretResult::Unavailable);
    EXPECT_EQ(store.Read("Net", "KUNDE", ud), SecretResult::Unavailable);
    EXPECT_EQ(store.Delete("Net", "KUNDE"), SecretResult::Unavailable);
    // Store still answers Unavailable, so a caller can tell that nothing was saved, yet Read
    // returns the value.
    FallbackSecretStore fallback(store);
    EXPECT_EQ(fallback.Store("Net", "KUNDE", "hemmelig"), SecretResult::Unavailable) << "not saved";
    ASSERT_EQ(fallback.Read("Net", "KUNDE", ud), SecretResult::Ok);
    EXPECT_EQ(ud, "hemmelig");
}

} // namespace
} // namespace km::platform
