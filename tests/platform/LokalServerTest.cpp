// The single-instance socket: what a second start sends reaches the first, a running instance's socket is
// never taken over, and the file a killed run left behind answers nothing until it is removed.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <QTest>

#include "platform/posix/LokalServer.h"
#include "support/TempDir.h"

namespace km::platform {
namespace {

struct LokalServerTest : ::testing::Test {
    test::TempDir dir;
    std::string path = dir.File("TfrmKM-test");
    std::string modtaget;

    void Lyt(LokalServer& s) {
        s.Modtaget = [this](const std::string& b) { modtaget += b; };
    }
    bool VentPaa(const std::string& besked) {
        return QTest::qWaitFor([&] { return modtaget == besked; }, 5000);
    }
};

TEST_F(LokalServerTest, WhatASecondStartSendsArrivesAndTheSocketGoesWithTheServer) {
    {
        LokalServer server(path);
        ASSERT_TRUE(server.Lytter()) << server.Fejl();
        Lyt(server);
        EXPECT_TRUE(SendTilLokalServer(path, "restore\n", 1000));
        EXPECT_TRUE(VentPaa("restore\n"));
        EXPECT_TRUE(SendTilLokalServer(path, "dial\n", 1000));
        EXPECT_TRUE(VentPaa("restore\ndial\n"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(SendTilLokalServer(path, "restore\n", 200));
}

TEST_F(LokalServerTest, ARunningInstancesSocketIsNotTakenOver) {
    LokalServer first(path);
    ASSERT_TRUE(first.Lytter());
    Lyt(first);
    {
        LokalServer second(path);
        EXPECT_FALSE(second.Lytter());
        EXPECT_FALSE(second.Fejl().empty());
    } // and its end removes nothing
    EXPECT_TRUE(SendTilLokalServer(path, "restore\n", 1000));
    EXPECT_TRUE(VentPaa("restore\n"));
}

TEST_F(LokalServerTest, TheSocketOfAKilledRunAnswersNothingUntilItIsRemoved) {
    // A bound socket whose process is gone: the file stays, nobody listens.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.data(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
    ::close(fd);

    EXPECT_FALSE(SendTilLokalServer(path, "restore\n", 200));
    EXPECT_FALSE(LokalServer(path).Lytter());
    FjernLokalServer(path);
    LokalServer server(path);
    ASSERT_TRUE(server.Lytter());
    Lyt(server);
    EXPECT_TRUE(SendTilLokalServer(path, "restore\n", 1000));
    EXPECT_TRUE(VentPaa("restore\n"));
}

TEST_F(LokalServerTest, APathTooLongForASocketIsAnError) {
    const LokalServer server(dir.File(std::string(200, 'x')));
    EXPECT_FALSE(server.Lytter());
    EXPECT_FALSE(server.Fejl().empty());
    EXPECT_FALSE(SendTilLokalServer(dir.File(std::string(200, 'x')), "restore\n", 100));
}

} // namespace
} // namespace km::platform
