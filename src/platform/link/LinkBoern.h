#pragma once

// The dial and hang-up commands of the link network as child processes: started without a shell, and
// reaped once they have ended.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace km::platform::link {

// A started child and the descriptor that becomes readable when it ends (-1: none; it is asked instead).
struct Barn {
    pid_t pid = -1;
    int pidfd = -1;
};

// Starts words[0] from the path with the rest as arguments; no shell, standard input from /dev/null.
std::optional<Barn> StartBarn(const std::vector<std::string>& words);

// The child's exit status once it has ended (a signal reads as pppd's status 5); nothing while it runs.
std::optional<int> Endt(Barn& b);

} // namespace km::platform::link
