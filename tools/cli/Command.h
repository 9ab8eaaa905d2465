#pragma once

#include <string>
#include <vector>

namespace km::cli {

// Exit status of every command: 0 success, 1 failure (message on stderr), 2 bad usage.
enum Exit { kOk = 0, kFailure = 1, kUsage = 2 };

using Args = std::vector<std::string>;
using CommandFn = int (*)(const Args& args);
// The usage text in the run's language, asked for when it is printed: the language is chosen after the
// commands registered themselves.
using UsageFn = std::string (*)();

// A command group registers itself from its own file: static const Registration r{"reg", &Usage, &Run};
struct Registration {
    Registration(const char* name, UsageFn usage, CommandFn run);
};

struct Command {
    const char* name;
    UsageFn usage;
    CommandFn run;
};
const std::vector<Command>& Commands();

} // namespace km::cli
