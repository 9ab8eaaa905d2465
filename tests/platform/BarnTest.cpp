/*
 * Starts real child processes and checks how their end is told: as an exit status or a signal,
 * asked for without waiting (Endt) or waited for (VentTilEndt). Koer starts a command and waits
 * for it in one step. The last test goes through the link network's StartKommando and
 * KommandoEndt, which give a plain number instead of a BarnEndt.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/link/LinkBoern.h"
#include "platform/link/PppFejl.h"
#include "platform/posix/Barn.h"

namespace km::platform {
namespace {

using Hvordan = BarnEndt::Hvordan;

std::vector<std::string> Sh(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

// A command that does not start fails the test and gives a default BarnEndt, so an empty optional
// is not read.
BarnEndt Koer(const std::vector<std::string>& words, Programsti sti = Programsti::SomGivet,
              Inddata ind = Inddata::Ingen) {
    std::optional<Barn> b = StartBarn(words, sti, ind);
    if (!b) {
        ADD_FAILURE() << "not started: " << words[0];
        return {};
    }
    return VentTilEndt(*b);
}

TEST(Barn, TellsAnExitStatusFromASignal) {
    const BarnEndt tre = Koer(Sh("exit 3"));
    EXPECT_EQ(tre.hvordan, Hvordan::Afsluttet);
    EXPECT_EQ(tre.status, 3);
    // $$ is the shell's own pid: the shell is ended by the signal and has no exit status to give.
    const BarnEndt draebt = Koer(Sh("kill -TERM $$"));
    EXPECT_EQ(draebt.hvordan, Hvordan::Signal);
    EXPECT_EQ(draebt.status, SIGTERM);
}

TEST(Barn, IsAskedWithoutWaitingAndReapedOnce) {
    std::optional<Barn> b = StartBarn({"/bin/sleep", "30"}, Programsti::SomGivet, Inddata::Ingen);
    ASSERT_TRUE(b);
    EXPECT_FALSE(Endt(*b)); // still running
    ::kill(b->pid, SIGKILL);
    const BarnEndt endt = VentTilEndt(*b);
    EXPECT_EQ(endt.hvordan, Hvordan::Signal);
    EXPECT_EQ(b->pidfd, -1);

    // One the caller reaped itself has nothing to tell.
    std::optional<Barn> c = StartBarn({"/bin/true"}, Programsti::SomGivet, Inddata::Ingen);
    ASSERT_TRUE(c);
    int status = 0;
    // This takes the status from the kernel. Endt must still answer with a value, since nullopt
    // would mean that the child is running.
    ASSERT_EQ(::waitpid(c->pid, &status, 0), c->pid);
    const std::optional<BarnEndt> igen = Endt(*c);
    ASSERT_TRUE(igen);
    EXPECT_EQ(igen->hvordan, Hvordan::Ukendt);
}

TEST(Barn, SearchesThePathOnlyWhenAsked) {
    EXPECT_EQ(Koer({"sh", "-c", "exit 0"}, Programsti::Soeg).status, 0);
    // Without the search, a word with no slash in it is no program. This, a missing file and an
    // empty command are all told by StartBarn itself as nullopt, not as a child's exit status.
    EXPECT_FALSE(StartBarn({"sh", "-c", "exit 0"}, Programsti::SomGivet, Inddata::Ingen));
    EXPECT_FALSE(StartBarn({"/no/such/program"}, Programsti::Soeg, Inddata::Ingen));
    EXPECT_FALSE(StartBarn({}, Programsti::Soeg, Inddata::Ingen));
}

// Our standard input is a pipe holding a line for the test; only an inheriting child reads it.
TEST(Barn, StandardInputIsOursOrNothing) {
    int roer[2];
    ASSERT_EQ(::pipe(roer), 0);
    ASSERT_EQ(::write(roer[1], "ja\n", 3), 3);
    ::close(roer[1]);
    // Descriptor 0 belongs to the whole test process, so it is kept here and put back before the
    // checks.
    const int gemt = ::dup(0);
    ASSERT_GE(gemt, 0);
    ::dup2(roer[0], 0);
    ::close(roer[0]);
    const std::vector<std::string> laes = Sh("read x && [ \"$x\" = ja ]");
    // The child without input goes first: had it read the line, the inheriting one would find the
    // pipe empty and fail.
    const BarnEndt ingen = Koer(laes, Programsti::SomGivet, Inddata::Ingen);
    const BarnEndt arvet = Koer(laes, Programsti::SomGivet, Inddata::Arvet);
    ::dup2(gemt, 0);
    ::close(gemt);
    EXPECT_NE(ingen.status, 0);
    EXPECT_EQ(arvet.status, 0);
}

// The link network reads a dial command killed by a signal as pppd's own "stopped by a signal".
TEST(Barn, TheLinkNetworkReadsASignalAsPppdStopped) {
    std::optional<Barn> b = link::StartKommando(Sh("kill -KILL $$"));
    ASSERT_TRUE(b);
    std::optional<int> status;
    // KommandoEndt does not wait; nullopt means that the command still runs.
    while (!(status = link::KommandoEndt(*b))) {
        ::usleep(1000);
    }
    EXPECT_EQ(*status, link::kPppdStoppet);
    std::optional<Barn> c = link::StartKommando({"sh", "-c", "exit 7"});
    ASSERT_TRUE(c);
    while (!(status = link::KommandoEndt(*c))) {
        ::usleep(1000);
    }
    EXPECT_EQ(*status, 7);
}

} // namespace
} // namespace km::platform
