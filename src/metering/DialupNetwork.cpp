/*
 * Holds what network adapters can share: a connection history of one step for networks that keep
 * none, and the Danish texts of the error codes. The history is built on the adapter's own
 * GetConnectStatus.
 */
#include "metering/DialupNetwork.h"

#include "common/Tekst.h"

namespace km {

unsigned DialupNetwork::GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) {
    RasConnStatus status;
    const unsigned rc = GetConnectStatus(conn, status);
    // Cleared on failure too, so the caller never sees steps from an earlier call.
    steps.clear();
    if (rc == kRasOk) {
        // rc tells whether the question was answered, dwError whether the dial failed; a busy line
        // can thus come back as kRasOk with 676 in the step. ageMs stays 0.
        steps.push_back({status.rasconnstate, status.dwError});
    }
    return rc;
}

std::string RasStandardErrorText(unsigned error) {
    switch (error) {
    // Success needs its own case, or it would be worded as an unknown error by the default.
    case kRasOk:
        return {};
    case kRasErrInvalidHandle:
        return Tr("DialupNetwork", "Forbindelsens håndtag er ugyldigt.");
    case kRasErrNotSupported:
        return Tr("DialupNetwork", "Netværket kan ikke det.");
    case kRasErrInvalidParameter:
        return Tr("DialupNetwork", "En parameter er ugyldig.");
    case kRasErrAlreadyExists:
        return Tr("DialupNetwork", "Der findes allerede en forbindelse med det navn.");
    case kRasErrPortAlreadyOpen:
        return Tr("DialupNetwork", "Porten er allerede åben.");
    case kRasErrBufferTooSmall:
        return Tr("DialupNetwork", "Bufferen er for lille.");
    case kRasErrCannotOpenPhonebook:
        return Tr("DialupNetwork", "Telefonbogen kan ikke åbnes.");
    case kRasErrEntryNotFound:
        return Tr("DialupNetwork", "Forbindelsen findes ikke i telefonbogen.");
    case kRasErrInvalidSize:
        return Tr("DialupNetwork", "Strukturens størrelse er forkert.");
    case kRasErrDisconnection:
        return Tr("DialupNetwork", "Forbindelsen blev afbrudt.");
    case kRasErrLineBusy:
        return Tr("DialupNetwork", "Linjen er optaget.");
    case kRasErrNoAnswer:
        return Tr("DialupNetwork", "Der er intet svar.");
    case kRasErrAuthFailure:
        return Tr("DialupNetwork", "Adgang nægtet: brugernavnet eller adgangskoden er ugyldig.");
    default:
        // The number is kept in the text so that an unlisted code can still be told apart.
        return Udfyld(Tr("DialupNetwork", "Ukendt fejl nr. %1."), {std::to_string(error)});
    }
}

} // namespace km
