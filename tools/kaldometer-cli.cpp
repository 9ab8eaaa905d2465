/*
 * Runs one command of the command line tool and returns that command's own exit code. Each
 * Registration object adds a name, a usage function and a run function to one shared table, which
 * main searches by name. The language is chosen first, because the usage text and the error lines
 * pass through Tr.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "common/Tekst.h"
#include "settings/Sprogvalg.h"

namespace km::cli {

namespace {

// Built on the first call, so a Registration constructed during static initialisation finds a live
// table whatever the order of the source files.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

void PrintUsage(std::FILE* out) {
    std::fputs(
        Tr("Kommandolinje", "Brug: kaldometer-cli [--lang da|en] KOMMANDO ...\n\nKommandoer:\n").c_str(),
        out);
    for (const Command& c : Commands()) {
        std::fprintf(out, "%s\n", c.usage().c_str());
    }
}

} // namespace

Registration::Registration(const char* name, UsageFn usage, CommandFn run) {
    Table().push_back(Command{name, usage, run});
}

const std::vector<Command>& Commands() {
    return Table();
}

} // namespace km::cli

int main(int argc, char** argv) {
    using namespace km;
    using namespace km::cli;
    int first = 1;
    std::optional<Sprog> sprog;
    // "--lang da|en" before the command: that language whatever the locale and the settings say.
    if (argc > 1 && std::string(argv[1]) == "--lang") {
        // A missing value and an unknown name both end as nullopt and share the error below.
        sprog = argc > 2 ? SprogAfNavn(argv[2]) : std::nullopt;
        VaelgKommandoSprog(sprog);
        if (!sprog) {
            ErrorLine(Udfyld(Tr("Kommandolinje", "Ukendt sprog: %1 (brug da eller en)"),
                             {argc > 2 ? argv[2] : ""}));
            return kUsage;
        }
        first = 3;
    } else {
        VaelgKommandoSprog(std::nullopt);
    }
    if (argc <= first) {
        PrintUsage(stderr);
        return kUsage;
    }
    const std::string name = argv[first];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return kOk;
    }
    for (const Command& c : Commands()) {
        if (name == c.name) {
            // With "--lang en X a", first is 3 and the command gets only "a".
            return c.run(Args(argv + first + 1, argv + argc));
        }
    }
    ErrorLine(Udfyld(Tr("Kommandolinje", "Ukendt kommando: %1"), {name}));
    PrintUsage(stderr);
    return kUsage;
}
