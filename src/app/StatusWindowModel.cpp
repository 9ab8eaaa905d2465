#include "app/StatusWindowModel.h"

#include <algorithm>

#include "app/Forbindelsesliste.h"
#include "common/Programnavn.h"

namespace km {

std::optional<Opkaldsknapper> SaetOpkaldsknapper(bool ledig, bool tilslutSynlig) {
    if (ledig == tilslutSynlig) {
        return std::nullopt;
    }
    Opkaldsknapper k;
    k.btnAfbryd = k.popAfbryd = k.N6 = !ledig;
    k.btnTilslut = ledig;
    return k;
}

FunktionsMenu PopFunktionerVed(const std::array<ProgramPunkt, 6>& programmer, int valgtIndeks) {
    FunktionsMenu m;
    const bool valgt = Forbindelsesliste::ErForbindelse(valgtIndeks);
    for (std::size_t n = 0; n < programmer.size(); ++n) {
        const bool harSti = !programmer[n].sti.empty();
        if (harSti) {
            m.N1 = true;
        }
        m.pop[n] = harSti && valgt;
        m.caption[n] = programmer[n].navn;
    }
    return m;
}

std::vector<std::string> KaldOpPunkter(const std::vector<std::string>& liste) {
    const std::vector<std::string> navne = Forbindelsesliste::FraTekster(liste).Navne();
    return {navne.begin(),
            navne.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(navne.size(), kKaldOpPunkter))};
}

int KaldOpEmne(const std::vector<std::string>& liste, const std::string& caption) {
    return Forbindelsesliste::FraTekster(liste).Find(caption);
}

std::optional<std::string> StatusTitel(bool titel, const std::string& tekst) {
    if (!titel) {
        return std::nullopt;
    }
    return std::string(kProgramnavn) + " - " + tekst;
}

std::string KaldOpTip(const std::string& forbindelsesnavn) {
    return "Kald op til " + forbindelsesnavn;
}

} // namespace km
