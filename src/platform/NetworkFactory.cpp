#include "platform/NetworkFactory.h"

#include <QtGlobal>

#include "platform/Paths.h"
#include "platform/sim/SimEntryDialog.h"
#include "platform/sim/SimModemNetwork.h"

namespace km::platform {

NetworkChoice CreateDialupNetwork() {
    const std::string wanted = qEnvironmentVariable("KALDOMETER_NET", QStringLiteral("auto")).toStdString();
    NetworkChoice choice;
    choice.network =
        std::make_unique<sim::SimModemNetwork>(DataFolder(), sim::SimTimeSource{}, &sim::EditSimEntry);
    choice.adapter = "sim";
    if (wanted == "nm") {
        choice.note = "NetworkManager is not supported yet; using the simulated modem network";
    } else if (wanted != "sim" && wanted != "auto" && !wanted.empty()) {
        choice.note = "unknown KALDOMETER_NET '" + wanted + "'; using the simulated modem network";
    }
    return choice;
}

} // namespace km::platform
