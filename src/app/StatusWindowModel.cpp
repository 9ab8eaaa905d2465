#include "app/StatusWindowModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/DialupNetwork.h"
#include "app/Forbindelsesliste.h"
#include "common/Text.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

WinRect HoldPaaSkaermen(WinRect w, int screenWidth, int screenHeight) {
    if (w.Right() > screenWidth) {
        w.left = screenWidth - w.width;
    }
    if (w.Bottom() > screenHeight) {
        w.top = screenHeight - w.height;
    }
    if (w.top < 0) {
        w.top = 0;
    }
    if (w.left < 0) {
        w.left = 0;
    }
    return w;
}

Titellinje BeregnTitellinje(bool titel, bool visSamlet, int ppi, int gemtBredde, int lbl3Left) {
    Titellinje t;
    t.rammeSynlig = !titel;
    t.kant = titel;
    t.height = Skaler(titel ? kHoejdeMedTitel : kHoejdeUdenTitel, ppi);
    t.width = visSamlet ? gemtBredde : lbl3Left + 1;
    if (titel) {
        t.width += kTitelEkstraBredde;
    }
    t.clientWidth = titel ? t.width - kTitelEkstraBredde : t.width;
    t.clientHeight = titel ? Skaler(kHoejdeUdenTitel, ppi) : t.height;
    t.hoejreInderstLeft = t.clientWidth - 2;
    return t;
}

std::optional<int> VisStatuslinjeHoejde(bool opkaldsstatus, bool titel, int height, int shpVenstreHoejde,
                                        int lblStatusHoejde) {
    if (opkaldsstatus && !titel && height < shpVenstreHoejde + lblStatusHoejde) {
        return height + lblStatusHoejde;
    }
    return std::nullopt;
}

int SkjulStatuslinjeHoejde(int height, int shpVenstreHoejde, int lblStatusHoejde) {
    if (shpVenstreHoejde + lblStatusHoejde < height) {
        return height - lblStatusHoejde;
    }
    return height;
}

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

Farve FraWindowsFarve(std::int32_t bgr) {
    const auto v = static_cast<std::uint32_t>(bgr);
    return Farve{static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                 static_cast<int>((v >> 16) & 0xFF)};
}

std::optional<std::string> StatusTitel(bool titel, const std::string& tekst) {
    if (!titel) {
        return std::nullopt;
    }
    return std::string(kStatusvindueTitel) + " - " + tekst;
}

std::string KaldOpTip(const std::string& forbindelsesnavn) {
    return "Kald op til " + forbindelsesnavn;
}

std::string HjaelpFil(const std::string& programmappe) {
    return programmappe + "help/index.html";
}

bool HjaelpFindes(const std::string& programmappe) {
    std::error_code fejl;
    return std::filesystem::exists(HjaelpFil(programmappe), fejl);
}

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

StartPlads LaesStartPlads(const SettingsStore& store, const StartDefaults& defaults, int skaermBredde,
                          int rammeBredde) {
    return StartPlads{store.ReadInteger("Start", "Top", defaults.Integer("Top")),
                      store.ReadInteger("Start", "Left", skaermBredde - rammeBredde)};
}

} // namespace km
