/*
 * Checks which dial-up network the factory picks from environment variables alone: a simulated
 * one, one on kernel links, or one on NetworkManager. The tests point the variables at a temporary
 * home, a bus address and a peers folder, then call the factory afresh after a change, since the
 * result shows in the returned adapter name, note and network. The chosen network is then asked
 * for its entries, to show that it matches the name.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <QTemporaryDir>

#include "platform/NetworkFactory.h"
#include "platform/nm/NmState.h"
#include "platform/sim/SimModemNetwork.h"
#include "support/FileText.h"
#include "support/NmMockBus.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using Env = km::test::ScopedEnv;

// Neither the bus nor the peers folder exists here, so auto has nothing real to take.
TEST(NetworkFactory, WithoutNetworkManagerAutoRunsOnTheSimulatedNetwork) {
    QTemporaryDir home;
    Env env;
    env.Set("KALDOMETER_HOME", home.path().toUtf8());
    env.Set("KALDOMETER_NM_BUS", "unix:path=/nonexistent/kaldometer-bus");
    env.Set("KALDOMETER_PPP_PEERS", "/nonexistent/peers");
    const auto start = std::chrono::steady_clock::now();
    // Columns are the setting, the adapter expected and whether a note must come with it. The
    // setting "xyz" falls back to sim with a note, while "" acts like auto and stays silent. The
    // first row spells out std::tuple because the loop deduces the element type from it.
    for (const auto& [net, adapter, noted] : {std::tuple{"sim", "sim", false},
                                              {"auto", "sim", false},
                                              {"", "sim", false},
                                              {"nm", "nm", true},
                                              {"link", "link", false},
                                              {"xyz", "sim", true}}) {
        env.Set("KALDOMETER_NET", net);
        auto choice = km::platform::CreateDialupNetwork();
        ASSERT_NE(choice.network, nullptr) << net;
        EXPECT_EQ(choice.adapter, adapter) << net;
        EXPECT_EQ(!choice.note.empty(), noted) << net << ": " << choice.note;
        std::vector<std::string> names;
        if (choice.adapter == "sim") {
            ASSERT_EQ(choice.network->EnumEntries(names), km::kRasOk);
            EXPECT_EQ(names, std::vector<std::string>{km::platform::sim::SimModemNetwork::kDemoEntry});
        } else if (choice.adapter == "link") {
            EXPECT_EQ(choice.network->EnumEntries(names), km::kRasOk);
            EXPECT_EQ(choice.network->ChargedFrom(), km::ChargeStart::FirstState);
        } else {
            // A forced nm is kept although the bus cannot be reached; the failure shows only when
            // the entries are read.
            EXPECT_EQ(choice.network->EnumEntries(names), km::platform::nm::kNmErrNotReachable);
        }
    }
    // Covers all six choices together, so a long wait for the missing bus in one of them would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(QFile::exists(home.path() + "/data/modemnet.txt"));
}

TEST(NetworkFactory, WithoutNetworkManagerAutoTakesTheKernelLinksWhenPppdHasAPeersFolder) {
    km::test::TempDir dir;
    std::filesystem::create_directories(dir.File("peers"));
    km::test::WriteFileContents(dir.File("peers/Udbyder"), "noauth\n");
    QTemporaryDir home;
    Env env;
    env.Set("KALDOMETER_HOME", home.path().toUtf8());
    env.Set("KALDOMETER_NM_BUS", "unix:path=/nonexistent/kaldometer-bus");
    env.Set("KALDOMETER_PPP_PEERS", QByteArray::fromStdString(dir.File("peers")));
    env.Set("KALDOMETER_NET", "auto");
    auto choice = km::platform::CreateDialupNetwork();
    ASSERT_EQ(choice.adapter, "link");
    std::vector<std::string> names;
    ASSERT_EQ(choice.network->EnumEntries(names), km::kRasOk);
    EXPECT_EQ(names, std::vector<std::string>{"Udbyder"});
    // The peers folder is still there, but an explicit setting wins over it.
    env.Set("KALDOMETER_NET", "sim");
    EXPECT_EQ(km::platform::CreateDialupNetwork().adapter, "sim");
}

TEST(NetworkFactory, AutoTakesNetworkManagerOnceItHasADialupProfile) {
    km::test::TempDir dir;
    km::test::NmMockBus mock(QString::fromStdString(dir.File("mock.log")));
    if (const std::string why = mock.Start(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    QTemporaryDir home;
    Env env;
    env.Set("KALDOMETER_HOME", home.path().toUtf8());
    env.Set("KALDOMETER_NM_BUS", QByteArray::fromStdString(mock.Address()));
    // A Wi-Fi profile is no dial-up entry, so auto still passes over a NetworkManager that
    // answers.
    mock.AddProfile("Hjemme", "802-11-wireless");
    env.Set("KALDOMETER_NET", "auto");
    EXPECT_EQ(km::platform::CreateDialupNetwork().adapter, "sim");
    env.Set("KALDOMETER_NET", "nm");
    auto forced = km::platform::CreateDialupNetwork();
    EXPECT_EQ(forced.adapter, "nm");
    // Unlike the run without a bus, forcing nm on a reachable NetworkManager leaves no note.
    EXPECT_EQ(forced.note, "");

    mock.AddProfile("Mobil", "gsm");
    env.Set("KALDOMETER_NET", "auto");
    auto choice = km::platform::CreateDialupNetwork();
    ASSERT_EQ(choice.adapter, "nm");
    EXPECT_EQ(choice.note, "");
    std::vector<std::string> names;
    ASSERT_EQ(choice.network->EnumEntries(names), km::kRasOk);
    EXPECT_EQ(names, std::vector<std::string>{"Mobil"});
}

} // namespace
