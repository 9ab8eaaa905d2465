/*
 * Prints a message box on stderr, counts it and returns the caller's default answer without
 * waiting for input.
 */
#include "cli/CliPorts.h"

#include <cstdio>

namespace km::cli {

DlgAnswer StderrDialogs::Message(const std::string& text, const std::string& title, DlgButtons, DlgIcon,
                                 DlgAnswer defaultAnswer) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    ++shown;
    return defaultAnswer;
}

} // namespace km::cli
