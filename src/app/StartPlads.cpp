#include "app/StartPlads.h"

#include "settings/StartDefaults.h"

namespace km {

StartPlads LaesStartPlads(const SettingsStore& store, const StartDefaults& defaults, int skaermBredde,
                          int rammeBredde) {
    // The default of "Left" is the table's, for this screen and this window.
    StartContext skaerm = defaults.context();
    skaerm.screenWidth = skaermBredde;
    skaerm.windowWidth = rammeBredde;
    return StartPlads{defaults.ReadInteger(store, "Top"), StartDefaults(skaerm).ReadInteger(store, "Left")};
}

} // namespace km
