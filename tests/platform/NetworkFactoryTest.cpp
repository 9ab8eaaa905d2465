#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/NetworkFactory.h"
#include "platform/sim/SimModemNetwork.h"

namespace {

TEST(NetworkFactory, EveryChoiceRunsOnTheSimulatedNetworkForNow) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("KALDOMETER_HOME");
    const QByteArray oldNet = qgetenv("KALDOMETER_NET");
    qputenv("KALDOMETER_HOME", home.path().toUtf8());
    for (const auto& [net, noted] : {std::pair{"sim", false}, {"auto", false}, {"nm", true}, {"xyz", true}}) {
        qputenv("KALDOMETER_NET", net);
        auto choice = km::platform::CreateDialupNetwork();
        ASSERT_NE(choice.network, nullptr) << net;
        EXPECT_EQ(choice.adapter, "sim") << net;
        EXPECT_EQ(!choice.note.empty(), noted) << net;
        std::vector<std::string> names;
        ASSERT_EQ(choice.network->EnumEntries(names), km::kRasOk);
        EXPECT_EQ(names, std::vector<std::string>{km::platform::sim::SimModemNetwork::kDemoEntry});
    }
    EXPECT_TRUE(QFile::exists(home.path() + "/data/modemnet.txt"));
    for (const auto& [name, old] : {std::pair{"KALDOMETER_HOME", oldHome}, {"KALDOMETER_NET", oldNet}}) {
        old.isNull() ? qunsetenv(name) : qputenv(name, old);
    }
}

} // namespace
