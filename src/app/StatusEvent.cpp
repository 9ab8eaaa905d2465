#include "app/StatusEvent.h"

#include "app/ConnTrace.h"
#include "common/Faelles.h"

namespace km {

StatusEventResult MeldTilstand(ProgramValues& values, std::uint32_t newState,
                               const std::optional<std::string>& entryName) {
    if (values.OpkaldMeldt || newState == RASCS_Disconnected) {
        return {TilstandTekst(newState), false};
    }
    values.OpkaldMeldt = true;
    if (entryName) {
        values.Forbindelsesnavn = *entryName;
        values.Forbindelsesnoegle = ForbindelsesNoegle(*entryName);
    }
    return {"Ringer op til " + values.Forbindelsesnavn + "...", true};
}

} // namespace km
