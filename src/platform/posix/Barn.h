#pragma once

// A child process started without a shell, and how it ended. posix_spawn, not QProcess: its vfork-style
// clone is more than ThreadSanitizer's runtime can follow in the threaded tests.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace km::platform {

enum class Programsti {
    Soeg,     // words[0] looked up in PATH when it has no slash
    SomGivet, // words[0] run as it stands
};
enum class Inddata {
    Arvet, // our standard input
    Ingen, // /dev/null
};

// A started child and the descriptor that becomes readable when it ends (-1: none; it is asked instead).
struct Barn {
    pid_t pid = -1;
    int pidfd = -1;
};

struct BarnEndt {
    enum class Hvordan {
        Afsluttet, // exited with status
        Signal,    // killed by a signal
        Ukendt,    // reaped elsewhere: nothing to tell
    };
    Hvordan hvordan = Hvordan::Ukendt;
    int status = 0;
};

// Starts words[0] with the rest as arguments and our environment; nothing when it cannot be started.
std::optional<Barn> StartBarn(const std::vector<std::string>& words, Programsti sti, Inddata ind);

// How the child ended, once it has; nothing while it runs. Reaps it and closes its descriptor.
std::optional<BarnEndt> Endt(Barn& b);
// The same, waiting for the end.
BarnEndt VentTilEndt(Barn& b);

} // namespace km::platform
