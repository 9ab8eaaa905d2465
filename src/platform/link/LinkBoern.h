#pragma once

// The dial and hang-up commands of the link network as child processes: found in the path, started
// without a shell with standard input from /dev/null, and reaped once they have ended.

#include <optional>
#include <string>
#include <vector>

#include "platform/posix/Barn.h"

namespace km::platform::link {

using platform::Barn;

std::optional<Barn> StartKommando(const std::vector<std::string>& words);

// The child's exit status once it has ended (a signal reads as pppd's status 5); nothing while it runs.
std::optional<int> KommandoEndt(Barn& b);

} // namespace km::platform::link
