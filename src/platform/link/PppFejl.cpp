#include "platform/link/PppFejl.h"

#include <array>

#include "metering/DialupNetwork.h"

namespace km::platform::link {

namespace {

// pppd's exit statuses as its manual lists them.
constexpr std::array<const char*, 21> kPppdTekster = {
    "",
    "pppd fik en alvorlig fejl.",
    "pppd kunne ikke bruge sine indstillinger.",
    "pppd mangler rettigheder (kører ikke som root).",
    "Kernen understøtter ikke PPP.",
    "pppd blev stoppet.",
    "Modemets port kunne ikke låses.",
    "Modemets port kunne ikke åbnes.",
    "Opkaldsscriptet mislykkedes.",
    "Kommandoen til pty kunne ikke køres.",
    "PPP-forhandlingen mislykkedes.",
    "Modtageren kunne ikke godkende sig.",
    "Forbindelsen blev afbrudt, fordi den var uvirksom.",
    "Forbindelsen blev afbrudt, da tidsgrænsen var nået.",
    "Modtageren ringer tilbage.",
    "Modtageren svarer ikke.",
    "Modemet lagde på.",
    "Linjen sender det modtagne tilbage (sløjfe).",
    "Modemets startscript mislykkedes.",
    "Adgang nægtet: brugernavnet eller adgangskoden er ugyldig.",
    "Forbindelsen blev afbrudt, da datagrænsen var nået.",
};

} // namespace

unsigned PppdFejl(int exitStatus) {
    return exitStatus == 0 ? 0u : kPppdFejlBase + static_cast<unsigned>(exitStatus);
}

std::string LinkErrorText(unsigned error) {
    if (error > kPppdFejlBase && error < kPppdFejlBase + kPppdTekster.size()) {
        return kPppdTekster[error - kPppdFejlBase];
    }
    if (error > kPppdFejlBase && error < kLinkErrDialCommand) {
        return "pppd sluttede med fejl nr. " + std::to_string(error - kPppdFejlBase) + ".";
    }
    switch (error) {
    case kLinkErrDialCommand:
        return "Opkaldskommandoen kan ikke startes.";
    case kLinkErrHangUpCommand:
        return "Kommandoen, der afbryder, kan ikke startes.";
    case kLinkErrNoLink:
        return "Forbindelsen kom ikke op.";
    case kLinkErrCannotHangUp:
        return "Forbindelsen er ikke en af pppd's og kan ikke afbrydes herfra.";
    case kLinkErrEntriesAreFiles:
        return "Forbindelserne er filerne i pppd's mappe peers; opret, ret og slet dem dér.";
    case kLinkErrNoNetlink:
        return "Kernens netværksforbindelser kan ikke følges.";
    default:
        return RasStandardErrorText(error);
    }
}

} // namespace km::platform::link
