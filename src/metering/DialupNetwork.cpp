#include "metering/DialupNetwork.h"

namespace km {

unsigned DialupNetwork::GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) {
    RasConnStatus status;
    const unsigned rc = GetConnectStatus(conn, status);
    steps.clear();
    if (rc == kRasOk) {
        steps.push_back({status.rasconnstate, status.dwError});
    }
    return rc;
}

std::string RasStandardErrorText(unsigned error) {
    switch (error) {
    case kRasOk:
        return {};
    case kRasErrInvalidHandle:
        return "Forbindelsens håndtag er ugyldigt.";
    case kRasErrNotSupported:
        return "Netværket kan ikke det.";
    case kRasErrInvalidParameter:
        return "En parameter er ugyldig.";
    case kRasErrAlreadyExists:
        return "Der findes allerede en forbindelse med det navn.";
    case kRasErrPortAlreadyOpen:
        return "Porten er allerede åben.";
    case kRasErrBufferTooSmall:
        return "Bufferen er for lille.";
    case kRasErrCannotOpenPhonebook:
        return "Telefonbogen kan ikke åbnes.";
    case kRasErrEntryNotFound:
        return "Forbindelsen findes ikke i telefonbogen.";
    case kRasErrInvalidSize:
        return "Strukturens størrelse er forkert.";
    case kRasErrDisconnection:
        return "Forbindelsen blev afbrudt.";
    case kRasErrLineBusy:
        return "Linjen er optaget.";
    case kRasErrNoAnswer:
        return "Der er intet svar.";
    case kRasErrAuthFailure:
        return "Adgang nægtet: brugernavnet eller adgangskoden er ugyldig.";
    default:
        return "Ukendt fejl nr. " + std::to_string(error) + ".";
    }
}

} // namespace km
