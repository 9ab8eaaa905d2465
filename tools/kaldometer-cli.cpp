/*
 * Finds the command named by the first argument and runs it with the arguments that follow,
 * returning its exit code. Commands enter a common table through static Registration objects,
 * before main starts.
 */
#include <cstdio>
#include <string>

#include "cli/Command.h"

namespace km::cli {

namespace {

std::vector<Command>& Table() {
    // Created at the first call, so a registration finds the table whichever file is initialised
    // first.
    static std::vector<Command> table;
    return table;
}

void PrintUsage(std::FILE* out) {
    std::fputs("Brug: kaldometer-cli KOMMANDO ...\n\nKommandoer:\n", out);
    for (const Command& c : Commands()) {
        std::fprintf(out, "%s\n", c.usage);
    }
}

} // namespace

Registration::Registration(const char* name, const char* usage, CommandFn run) {
    Table().push_back(Command{name, usage, run});
}

const std::vector<Command>& Commands() {
    return Table();
}

} // namespace km::cli

int main(int argc, char** argv) {
    using namespace km::cli;
    if (argc < 2) {
        PrintUsage(stderr);
        return kUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return kOk;
    }
    for (const Command& c : Commands()) {
        if (name == c.name) {
            // The command's own name is not passed on: reg get A B runs with get, A, B.
            return c.run(Args(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "Ukendt kommando: %s\n", name.c_str());
    PrintUsage(stderr);
    return kUsage;
}
