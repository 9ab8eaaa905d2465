/*
 * Fetches the entry names from the network and hands them on, cut to the limit, or fails with the
 * shortened error text.
 */
#include "app/Telefonbog.h"

#include "common/Text.h"
#include "metering/DialupNetwork.h"

namespace km {

Resultat<std::vector<std::string>> LaesTelefonbog(DialupNetwork& network) {
    std::vector<std::string> navne;
    const unsigned fejl = network.EnumEntries(navne);
    if (fejl != kRasOk) {
        return Resultat<std::vector<std::string>>::Fejlet(Utf8Left(network.ErrorText(fejl), 128));
    }
    if (navne.size() > kMaxTelefonbog) {
        navne.resize(kMaxTelefonbog);
    }
    return navne;
}

} // namespace km
