/*
 * Turns the outcome of a dial or hang-up into one error number, and that number into Danish text
 * for the user. PppdFejl lifts a pppd exit status above kPppdFejlBase, and LinkErrorText later
 * subtracts the base again to pick a sentence. Numbers outside the ranges and cases handled here
 * go to RasStandardErrorText, so callers can pass either kind.
 */
#include "platform/link/PppFejl.h"

#include <array>

#include "common/Tekst.h"
#include "metering/DialupNetwork.h"

namespace km::platform::link {

namespace {

// One more than the highest status with its own text, because slot 0 stands for success and stays
// blank.
constexpr std::size_t kPppdTekster = 21;

// pppd's exit statuses as its manual lists them.
std::string PppdTekst(unsigned status) {
    // The position is the exit status, so the order must not change. Indexing is unchecked: the
    // caller keeps status below kPppdTekster.
    const std::array<std::string, kPppdTekster> tekster = {
        "",
        Tr("PppFejl", "pppd fik en alvorlig fejl."),
        Tr("PppFejl", "pppd kunne ikke bruge sine indstillinger."),
        Tr("PppFejl", "pppd mangler rettigheder (kører ikke som root)."),
        Tr("PppFejl", "Kernen understøtter ikke PPP."),
        Tr("PppFejl", "pppd blev stoppet."),
        Tr("PppFejl", "Modemets port kunne ikke låses."),
        Tr("PppFejl", "Modemets port kunne ikke åbnes."),
        Tr("PppFejl", "Opkaldsscriptet mislykkedes."),
        Tr("PppFejl", "Kommandoen til pty kunne ikke køres."),
        Tr("PppFejl", "PPP-forhandlingen mislykkedes."),
        Tr("PppFejl", "Modtageren kunne ikke godkende sig."),
        Tr("PppFejl", "Forbindelsen blev afbrudt, fordi den var uvirksom."),
        Tr("PppFejl", "Forbindelsen blev afbrudt, da tidsgrænsen var nået."),
        Tr("PppFejl", "Modtageren ringer tilbage."),
        Tr("PppFejl", "Modtageren svarer ikke."),
        Tr("PppFejl", "Modemet lagde på."),
        Tr("PppFejl", "Linjen sender det modtagne tilbage (sløjfe)."),
        Tr("PppFejl", "Modemets startscript mislykkedes."),
        Tr("PppFejl", "Adgang nægtet: brugernavnet eller adgangskoden er ugyldig."),
        Tr("PppFejl", "Forbindelsen blev afbrudt, da datagrænsen var nået."),
    };
    return tekster[status];
}

} // namespace

unsigned PppdFejl(int exitStatus) {
    // Success stays 0 instead of becoming the bare base; status 19, for instance, becomes 1019.
    return exitStatus == 0 ? 0u : kPppdFejlBase + static_cast<unsigned>(exitStatus);
}

std::string LinkErrorText(unsigned error) {
    // Covers 1001 to 1020; 1019 gives entry 19, the refused login.
    if (error > kPppdFejlBase && error < kPppdFejlBase + kPppdTekster) {
        return PppdTekst(error - kPppdFejlBase);
    }
    // Must follow the table test, whose range it includes. What remains is 1021 to 1049, shown by
    // number: 1035 reads as 35.
    if (error > kPppdFejlBase && error < kLinkErrDialCommand) {
        return Udfyld(Tr("PppFejl", "pppd sluttede med fejl nr. %1."),
                      {std::to_string(error - kPppdFejlBase)});
    }
    switch (error) {
    case kLinkErrDialCommand:
        return Tr("PppFejl", "Opkaldskommandoen kan ikke startes.");
    case kLinkErrHangUpCommand:
        return Tr("PppFejl", "Kommandoen, der afbryder, kan ikke startes.");
    case kLinkErrNoLink:
        return Tr("PppFejl", "Forbindelsen kom ikke op.");
    case kLinkErrCannotHangUp:
        return Tr("PppFejl", "Forbindelsen er ikke en af pppd's og kan ikke afbrydes herfra.");
    case kLinkErrEntriesAreFiles:
        return Tr("PppFejl", "Forbindelserne er filerne i pppd's mappe peers; opret, ret og slet dem dér.");
    case kLinkErrNoNetlink:
        return Tr("PppFejl", "Kernens netværksforbindelser kan ikke følges.");
    default:
        return RasStandardErrorText(error);
    }
}

} // namespace km::platform::link
