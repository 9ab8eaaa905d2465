#pragma once

#include <string>
#include <vector>

namespace km::cli {

// Exit status of every command: 0 success, 1 failure (message on stderr), 2 bad usage.
enum Exit { kOk = 0, kFailure = 1, kUsage = 2 };

using Args = std::vector<std::string>;
using CommandFn = int (*)(const Args& args);

// A command group registers itself from its own file: static const Registration r{"reg", usage, &Run};
struct Registration {
    Registration(const char* name, const char* usage, CommandFn run);
};

struct Command {
    const char* name;
    const char* usage;
    CommandFn run;
};
const std::vector<Command>& Commands();

} // namespace km::cli
