// The single-instance socket: what a second start sends reaches the first, a running instance's socket is
// never taken over, and the file a killed run left behind answers nothing until it is removed.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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
        lytter = s.Modtaget.Lyt([this](const std::string& b) { modtaget += b; });
    }
    Abonnement lytter;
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

// The socket sits in the shared temporary folder: another user who can reach it (a lax umask, a
// folder opened up) must neither make the running instance dial nor pass for one.
TEST_F(LokalServerTest, AnotherUserIsNeitherHeardNorTakenForARunningInstance) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    LokalServer server(path);
    ASSERT_TRUE(server.Lytter()) << server.Fejl();
    Lyt(server);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the owner may connect";
    // Opened up on purpose, so the check of the peer is what stands in the way.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 0: the other user took the server for no instance of its own; 1: it thought it had told one.
        const bool sendt = ::setuid(65534) == 0 && SendTilLokalServer(path, "dial\n", 1000);
        ::_exit(sendt ? 1 : 0);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    EXPECT_FALSE(VentPaa("dial\n")) << "another user's message reached the instance";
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
