#include "app/StatusOpkald.h"

#include <algorithm>
#include <limits>

#include "app/ConnTrace.h"
#include "app/StatusEvent.h"
#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Tekst.h"
#include "metering/MaaleVisning.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km {

namespace {
constexpr std::int64_t kMsPrDag = 86400000;
} // namespace

StatusOpkald::StatusOpkald(const StatusOpkaldPorte& porte) : p_(porte) {
    opkaldSlut_ = p_.maaler.OpkaldSlut.Lyt([this] { OvertagAnden(); });
}

StatusOpkald::~StatusOpkald() {}

bool StatusOpkald::OpkaldIGang() const {
    return p_.maaler.Koerer() || p_.prog.OpkaldMeldt || p_.timere.Aktiv(TimerId::timRoeretLoeftes);
}

void StatusOpkald::OnStateChange(RasHandle hConn, int /*oldState*/, int newState) {
    const auto state = static_cast<std::uint32_t>(newState);
    if (hConn != opkald_ && OpkaldIGang()) {
        AndenTilstand(hConn, state);
        return;
    }
    std::optional<std::string> navn;
    if (!p_.prog.OpkaldMeldt && state != RASCS_Disconnected && FindForbindelse) {
        navn = FindForbindelse(hConn);
    }
    const bool meldt = p_.prog.OpkaldMeldt;
    const StatusEventResult svar = MeldTilstand(p_.prog, state, navn);
    p_.status.VisStatus(svar.tekst);
    EfterTilstand(hConn, newState, svar.nytOpkald);
    if (meldt && state == RASCS_Disconnected) {
        GlemEgetOpkald();
    }
}

void StatusOpkald::GlemEgetOpkald() {
    // A call of the program's own that ends before its connected step must not lend its access check to
    // the next call, which may be dialed by another program. A pending connected step uses it up itself.
    if (!p_.timere.Aktiv(TimerId::timForbundet)) {
        p_.prog.EgetOpkald = false;
    }
}

void StatusOpkald::EfterTilstand(RasHandle hConn, int newState, bool nytOpkald) {
    const auto state = static_cast<std::uint32_t>(newState);
    if (nytOpkald) {
        opkald_ = hConn;
        Opkaldsstart();
    }
    if (state == RASCS_Connected) {
        if (FraForbindelse() && p_.prog.OpkaldMeldt && !p_.maaler.Koerer()) {
            p_.maaler.StartMaaling(Haendelse());
        }
        p_.maaler.ForbindelseOprettet();
    } else if (state == RASCS_Disconnected) {
        p_.maaler.ForbindelseAfbrudt(HaendelsesTick ? HaendelsesTick() : std::nullopt);
    }
}

void StatusOpkald::OnDisconnected(RasHandle hConn) {
    const auto anden = std::find_if(andre_.begin(), andre_.end(),
                                    [hConn](const AndenForbindelse& a) { return a.handle == hConn; });
    if (anden != andre_.end()) {
        // A connection beside the metered call ended first: a call of its own.
        const AndenForbindelse a = *anden;
        andre_.erase(anden);
        p_.status.VisStatus(Udfyld(Tr("Maaler", "%1 afbrudt"), {a.navn}));
        if (const std::optional<OpkaldsStart> betalt = Betalt(a)) {
            p_.maaler.RegistrerAndetOpkald(a.navn, *betalt, a.handle);
        } else {
            p_.maaler.GlemAndenForbindelse(a.handle);
            p_.status.VisStatus(IkkeForbundetTekst(a.navn));
        }
        return;
    }
    // After a reported disconnected state the call has ended already; only a line that vanished
    // while the call was still on is ended here.
    if (hConn != opkald_ || !OpkaldIGang()) {
        return;
    }
    p_.status.VisStatus(TilstandTekst(RASCS_Disconnected));
    p_.maaler.ForbindelseAfbrudt(HaendelsesTick ? HaendelsesTick() : std::nullopt);
    GlemEgetOpkald();
}

void StatusOpkald::AndenTilstand(RasHandle hConn, std::uint32_t state) {
    auto a = std::find_if(andre_.begin(), andre_.end(),
                          [hConn](const AndenForbindelse& x) { return x.handle == hConn; });
    if (a == andre_.end()) {
        if (state == RASCS_Disconnected) {
            return; // an earlier call's last word, or an attempt that never got anywhere
        }
        AndenForbindelse ny;
        ny.handle = hConn;
        // Gone from the tracer's list already: named as the running call, as a first event would be.
        ny.navn = p_.prog.Forbindelsesnavn;
        if (FindForbindelse) {
            ny.navn = FindForbindelse(hConn).value_or(ny.navn);
        }
        ny.set = Haendelse();
        andre_.push_back(ny);
        p_.maaler.TaelAndenForbindelse(hConn);
        a = andre_.end() - 1;
    }
    if (state == RASCS_Connected && !a->forbundet) {
        a->forbundet = Haendelse();
    }
    a->tilstand = state;
    p_.status.VisStatus(Udfyld(Tr("Status", "Anden forbindelse %1: %2"), {a->navn, TilstandTekst(state)}));
}

bool StatusOpkald::FraForbindelse() const {
    return Afregning && Afregning() == ChargeStart::Connected;
}

OpkaldsStart StatusOpkald::Haendelse() const {
    const std::int64_t nu = p_.clock.TickCount();
    const std::optional<std::int64_t> set = HaendelsesTick ? HaendelsesTick() : std::nullopt;
    const std::int64_t ms = set ? std::clamp<std::int64_t>(nu - *set, 0, kMsPrDag) : 0;
    return {nu - ms, p_.clock.Now() - static_cast<double>(ms) / kMsPrDag};
}

bool StatusOpkald::FraFoersteTilstand() const {
    return StartBool(p_.store, "ISDN") || (Afregning && Afregning() == ChargeStart::FirstState);
}

OpkaldsStart StatusOpkald::Betalt(const OpkaldsStart& set) const {
    if (FraFoersteTilstand()) {
        return set;
    }
    const std::int64_t sek = std::max(0, StartInteger(p_.store, "RoeretLoeftes"));
    return {set.tick + sek * 1000, set.tid + static_cast<double>(sek) / 86400.0};
}

std::optional<OpkaldsStart> StatusOpkald::Betalt(const AndenForbindelse& a) const {
    if (FraForbindelse()) {
        return a.forbundet;
    }
    return Betalt(a.set);
}

void StatusOpkald::OvertagAnden() {
    if (andre_.empty() || OpkaldIGang()) {
        return;
    }
    const AndenForbindelse a = andre_.front();
    andre_.erase(andre_.begin());
    opkald_ = a.handle;
    p_.status.VisStatus(MeldOpkald(p_.prog, a.navn));
    Opkaldsstart(a.set);
    if (a.tilstand == RASCS_Connected) {
        if (FraForbindelse() && a.forbundet) {
            p_.maaler.StartMaaling(*a.forbundet);
        }
        p_.maaler.ForbindelseOprettet();
    }
}

void StatusOpkald::Opkaldsstart(const std::optional<OpkaldsStart>& fra) {
    const std::string fil = p_.data.DatafilNavn(p_.clock.Today());
    if (fil != p_.prog.Opkaldsfil) {
        TomOversigt.Send();
        p_.prog.Opkaldsfil = fil;
    }
    if (p_.prog.TakstForbindelse != p_.prog.Forbindelsesnavn) {
        p_.prog.TakstForbindelse = p_.prog.Forbindelsesnavn;
        p_.maaler.IndlaesTakst();
        // The quota counters belong to the connection: load this one's before the call moves them.
        p_.maaler.LaesForbrug(false);
    }
    p_.maaler.VisForbrug(false);
    if (!StartBool(p_.store, "StartProgVForb")) {
        p_.maaler.StartProgrammer.Send();
    }
    p_.maaler.SaetDataForbindelse(opkald_);
    if (!FraForbindelse()) {
        StartBetaling(fra);
    }
    p_.status.SaetOpkaldsknapper(false);
}

void StatusOpkald::StartBetaling(const std::optional<OpkaldsStart>& fra) {
    const std::int64_t nu = p_.clock.TickCount();
    if (fra && Betalt(*fra).tick <= nu) {
        // Seen earlier: charged from then, as it would have been had it been the only call.
        p_.maaler.StartMaaling(Betalt(*fra));
    } else if (fra) {
        p_.timere.Start(TimerId::timRoeretLoeftes,
                        static_cast<int>(
                            std::min<std::int64_t>(Betalt(*fra).tick - nu, std::numeric_limits<int>::max())));
    } else if (Afregning && Afregning() == ChargeStart::FirstState && Alder) {
        // Charged from when the network first saw the call, also when it was reported later than that.
        const std::int64_t ms = std::clamp<std::int64_t>(Alder(opkald_), 0, kMsPrDag);
        p_.maaler.StartMaaling(OpkaldsStart{nu - ms, p_.clock.Now() - static_cast<double>(ms) / kMsPrDag});
    } else if (FraFoersteTilstand()) {
        p_.maaler.StartMaaling();
    } else {
        // A stored delay out of range still gives a timer that fires: a negative one would never start.
        const std::int64_t ms = std::int64_t{StartInteger(p_.store, "RoeretLoeftes")} * 1000;
        p_.timere.Start(TimerId::timRoeretLoeftes,
                        static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max())));
    }
}

void StatusOpkald::timRoeretLoeftesTimer() {
    p_.timere.Stop(TimerId::timRoeretLoeftes);
    p_.maaler.StartMaaling();
}

void StatusOpkald::timForbundetTimer() {
    p_.timere.Stop(TimerId::timForbundet);
    switch (StartStatusvindue(p_.store)) {
    case Statusvindue::PopOp:
        if (p_.status.TrayAktiv()) {
            p_.status.VisSomTrayKlik();
        } else {
            p_.status.GendanProgram();
        }
        break;
    case Statusvindue::Minimer:
        p_.status.MinimerProgram();
        break;
    case Statusvindue::Bevar:
        break;
    }
    p_.status.SkjulStatuslinje();
    if (p_.maaler.NyOpgoerelsesperiode()) {
        p_.maaler.LaesForbrug(true);
        p_.maaler.MarkerPeriodeMeddelelse();
    }
    if (!p_.prog.EgetOpkald && HarOpkaldsret && !HarOpkaldsret()) {
        p_.maaler.Afbryd();
        p_.dialogs.Message(
            Tr("Status",
               "Kaldometer har afbrudt forbindelsen, da du ikke har indtastet en gyldig adgangskode."),
            Tr("Status", "Forbindelsen afbrudt"), DlgButtons::Ok, DlgIcon::Information);
    }
    p_.prog.EgetOpkald = false;
}

} // namespace km
