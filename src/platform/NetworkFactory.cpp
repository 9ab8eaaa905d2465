/*
 * Chooses the network once, from an environment variable, and returns it with its name and a note.
 * The NetworkManager adapter is built first and questioned; when it does not qualify it is dropped
 * again and the simulated network takes its place.
 */
#include "platform/NetworkFactory.h"

#include <QtGlobal>

#include "platform/Paths.h"
#include "platform/nm/NmDialupNetwork.h"
#include "platform/sim/SimEntryDialog.h"
#include "platform/sim/SimModemNetwork.h"

namespace km::platform {

namespace {

std::unique_ptr<DialupNetwork> Simulated() {
    return std::make_unique<sim::SimModemNetwork>(DataFolder(), sim::SimTimeSource{}, &sim::EditSimEntry);
}

std::unique_ptr<nm::NmDialupNetwork> NetworkManager() {
    nm::NmOptions options;
    options.busAddress = qEnvironmentVariable("KALDOMETER_NM_BUS").toStdString();
    return std::make_unique<nm::NmDialupNetwork>(options);
}

} // namespace

NetworkChoice CreateDialupNetwork() {
    const std::string wanted = qEnvironmentVariable("KALDOMETER_NET", QStringLiteral("auto")).toStdString();
    NetworkChoice choice;
    // A variable set to nothing counts as "auto" too; the default above covers only an unset one.
    if (wanted == "nm" || wanted == "auto" || wanted.empty()) {
        auto nm = NetworkManager();
        const bool reachable = nm->Reachable();
        // An explicit "nm" wins even without profiles. With "auto", a reachable NetworkManager
        // with 0 dial-up profiles falls through to the simulation, without a note.
        if (wanted == "nm" || (reachable && nm->EntryCount() > 0)) {
            if (!reachable) {
                // Shown in the status line.
                choice.note = "NetworkManager kan ikke nås; forbindelserne vises, når NetworkManager kører.";
            }
            choice.network = std::move(nm);
            choice.adapter = "nm";
            return choice;
        }
    } else if (wanted != "sim") {
        choice.note = "unknown KALDOMETER_NET '" + wanted + "'; using the simulated modem network";
    }
    choice.network = Simulated();
    choice.adapter = "sim";
    return choice;
}

} // namespace km::platform
