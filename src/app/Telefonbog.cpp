#include "app/Telefonbog.h"

#include "common/Text.h"
#include "metering/DialupNetwork.h"

namespace km {

Telefonbog LaesTelefonbog(DialupNetwork& network) {
    Telefonbog t;
    std::vector<std::string> navne;
    const unsigned fejl = network.EnumEntries(navne);
    if (fejl != kRasOk) {
        t.fejl = Utf8Left(network.ErrorText(fejl), 128);
        return t;
    }
    if (navne.size() > kMaxTelefonbog) {
        navne.resize(kMaxTelefonbog);
    }
    t.navne = std::move(navne);
    return t;
}

} // namespace km
