/*
 * Turns connection states into status text and decides when a new call begins. OpkaldMeldt carries
 * this between events: MeldOpkald sets it, and FoelgTilstand or FoelgForbindelseVaek clears it.
 */
#include "app/StatusEvent.h"

#include "app/ConnTrace.h"
#include "common/Faelles.h"
#include "common/Tekst.h"

namespace km {

StatusEventResult MeldTilstand(ProgramValues& values, std::uint32_t newState,
                               const std::optional<std::string>& entryName) {
    // A disconnect never announces a call, even when none was announced before.
    if (values.OpkaldMeldt || newState == RASCS_Disconnected) {
        return {TilstandTekst(newState), false};
    }
    return {MeldOpkald(values, entryName), true};
}

std::string MeldOpkald(ProgramValues& values, const std::optional<std::string>& navn) {
    values.OpkaldMeldt = true;
    if (navn) {
        values.Forbindelsesnavn = *navn;
        values.Forbindelsesnoegle = ForbindelsesNoegle(*navn);
    }
    // Without a name this shows the previous call's, which is empty before the first.
    return Udfyld(Tr("Status", "Ringer op til %1..."), {values.Forbindelsesnavn});
}

StatusEventResult FoelgTilstand(ProgramValues& values, std::uint32_t newState,
                                const std::optional<std::string>& entryName) {
    StatusEventResult r = MeldTilstand(values, newState, entryName);
    // Cleared after the text is made, so the next state other than a disconnect announces a new
    // call.
    if (newState == RASCS_Connected || newState == RASCS_Disconnected) {
        values.OpkaldMeldt = false;
    }
    return r;
}

void FoelgForbindelseVaek(ProgramValues& values) {
    values.OpkaldMeldt = false;
}

} // namespace km
