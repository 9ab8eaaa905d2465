/*
 * Reads the status window's settings anew at each call and works out button, menu and caption
 * states as plain values, which the caller has to apply. The settings all pass through the same
 * defaults table, so a missing value is handled there and not here. The free functions hold no
 * state of their own. Those that list or find connections go through Forbindelsesliste, so the
 * item numbers keep one meaning.
 */
#include "app/StatusWindowModel.h"

#include <algorithm>

#include "app/Forbindelsesliste.h"
#include "calllog/Datafiler.h"
#include "common/Programnavn.h"
#include "common/Tekst.h"
#include "settings/StartDefaults.h"

namespace km {

bool StatusWindowModel::Tray() const {
    return defaults_.ReadBool(store_, "Tray");
}

bool StatusWindowModel::Oeverst() const {
    return defaults_.ReadBool(store_, "Topvindue");
}

bool StatusWindowModel::Titel() const {
    return defaults_.ReadBool(store_, "Titel");
}

bool StatusWindowModel::VisSamlet() const {
    return defaults_.ReadBool(store_, "VisSamletData");
}

bool StatusWindowModel::Opkaldsstatus() const {
    return defaults_.ReadBool(store_, "Opkaldsstatus");
}

int StatusWindowModel::RoeretLoeftesMs() const {
    // The setting is in seconds: 5 gives 5000.
    return defaults_.ReadInteger(store_, "RoeretLoeftes") * 1000;
}

Farve StatusWindowModel::Baggrund() const {
    return FraWindowsFarve(defaults_.ReadInteger(store_, "Baggrund"));
}

Farve StatusWindowModel::Skrift() const {
    return FraWindowsFarve(defaults_.ReadInteger(store_, "Skrift"));
}

std::string StatusWindowModel::DatafilNavn(TDateTime dato) const {
    return km::DatafilNavn(defaults_.ReadString(store_, "Opkaldsmappe"), dato);
}

std::optional<Opkaldsknapper> SaetOpkaldsknapper(bool ledig, bool tilslutSynlig) {
    // The dial button is visible just when the line is free, so equal values mean the buttons
    // already stand right. A call that starts gives ledig false with the button still visible: the
    // three hang-up flags turn on and btnTilslut off.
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
        // N1 needs only one path among the six, while a program item also needs a connection to be
        // selected.
        m.pop[n] = harSti && valgt;
        m.caption[n] = programmer[n].navn;
    }
    return m;
}

std::vector<std::string> KaldOpPunkter(const std::vector<std::string>& liste) {
    const std::vector<std::string> navne = Forbindelsesliste::FraTekster(liste).Navne();
    // The minimum keeps the end inside the vector: 3 names give 3, 12 give the first 9.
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
    return Udfyld(Tr("Status", "%1 - %2"), {kProgramnavn, tekst});
}

std::string KaldOpTip(const std::string& forbindelsesnavn) {
    return Udfyld(Tr("Status", "Kald op til %1"), {forbindelsesnavn});
}

} // namespace km
