#pragma once

// The errors of the kernel-link network: pppd's exit statuses (the dial command is pppd or a script that
// ends as pppd ends, as pon does) and the few of its own.

#include <string>

namespace km::platform::link {

enum : unsigned {
    kPppdFejlBase = 1000,           // + pppd's exit status 1 ... 20
    kLinkErrDialCommand = 1050,     // the dial command cannot be started
    kLinkErrHangUpCommand = 1051,   // the hang-up command cannot be started
    kLinkErrNoLink = 1052,          // the dial command ended well, but no link came up in time
    kLinkErrCannotHangUp = 1053,    // a link that is no pppd peer cannot be hung up from here
    kLinkErrEntriesAreFiles = 1054, // entries are made, edited and removed as files in the peers folder
    kLinkErrNoNetlink = 1055,       // the kernel's routing socket cannot be opened
};

// pppd's status when a signal ended it (SIGTERM from poff, SIGINT, SIGHUP).
constexpr int kPppdStoppet = 5;

// The error of a dial command that ended with status (0: none); a command ended by a signal counts as
// pppd's status 5 (ended by a signal).
unsigned PppdFejl(int exitStatus);

// The Danish text of one of the errors above; RasStandardErrorText for the others.
std::string LinkErrorText(unsigned error);

} // namespace km::platform::link
