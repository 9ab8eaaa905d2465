/*
 * Starts the link network's commands without standard input and turns an end into one number: the
 * exit status, kPppdStoppet for a signal, or 0 when the cause is unknown, like a command that
 * ended well.
 */
#include "platform/link/LinkBoern.h"

#include "platform/link/PppFejl.h"

namespace km::platform::link {

std::optional<Barn> StartKommando(const std::vector<std::string>& words) {
    return platform::StartBarn(words, Programsti::Soeg, Inddata::Ingen);
}

std::optional<int> KommandoEndt(Barn& b) {
    const std::optional<BarnEndt> endt = platform::Endt(b);
    if (!endt) {
        return std::nullopt;
    }
    switch (endt->hvordan) {
    case BarnEndt::Hvordan::Afsluttet:
        return endt->status;
    case BarnEndt::Hvordan::Signal:
        return kPppdStoppet;
    case BarnEndt::Hvordan::Ukendt:
        break;
    }
    return 0; // nothing to tell
}

} // namespace km::platform::link
