#include "app/StatusOpkald.h"

#include <algorithm>
#include <limits>

#include "app/ConnTrace.h"
#include "app/ProgramValues.h"
#include "app/StatusEvent.h"
#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "metering/MaaleVisning.h"
#include "metering/Maaler.h"
#include "settings/SettingsStore.h"

namespace km {

namespace {
constexpr const char* kStart = "Start";
}

StatusOpkald::StatusOpkald(const StatusOpkaldPorte& porte) : p_(porte) {}

void StatusOpkald::OnStateChange(RasHandle hConn, int /*oldState*/, int newState) {
    const auto state = static_cast<std::uint32_t>(newState);
    std::optional<std::string> navn;
    if (!p_.prog.OpkaldMeldt && state != RASCS_Disconnected && FindForbindelse) {
        navn = FindForbindelse(hConn);
    }
    const StatusEventResult svar = MeldTilstand(p_.prog, state, navn);
    p_.status.VisStatus(svar.tekst);
    EfterTilstand(hConn, newState, svar.nytOpkald);
}

void StatusOpkald::EfterTilstand(RasHandle hConn, int newState, bool nytOpkald) {
    const auto state = static_cast<std::uint32_t>(newState);
    if (nytOpkald) {
        opkald_ = hConn;
        Opkaldsstart();
    }
    if (state == RASCS_Connected) {
        p_.maaler.ForbindelseOprettet();
    } else if (state == RASCS_Disconnected) {
        p_.maaler.ForbindelseAfbrudt();
    }
}

void StatusOpkald::OnDisconnected(RasHandle hConn) {
    // After a reported disconnected state the call has ended already; only a line that vanished
    // while the call was still on is ended here.
    const bool iGang =
        p_.maaler.Koerer() || p_.prog.OpkaldMeldt || p_.timere.Aktiv(TimerId::timRoeretLoeftes);
    if (hConn != opkald_ || !iGang) {
        return;
    }
    p_.status.VisStatus(TilstandTekst(RASCS_Disconnected));
    p_.maaler.ForbindelseAfbrudt();
}

void StatusOpkald::Opkaldsstart() {
    const std::string fil = p_.data.DatafilNavn(p_.clock.Today());
    if (fil != p_.prog.Opkaldsfil) {
        if (TomOversigt) {
            TomOversigt();
        }
        p_.prog.Opkaldsfil = fil;
    }
    if (p_.prog.TakstForbindelse != p_.prog.Forbindelsesnavn) {
        p_.prog.TakstForbindelse = p_.prog.Forbindelsesnavn;
        p_.maaler.IndlaesTakst();
        // The quota counters belong to the connection: load this one's before the call moves them.
        p_.maaler.LaesForbrug(false);
    }
    p_.maaler.VisForbrug(false);
    if (!p_.store.ReadBool(kStart, "StartProgVForb", true)) {
        p_.tilslut.StartProgrammer();
    }
    if (p_.store.ReadBool(kStart, "ISDN", false) || (UdenRoeretLoeftes && UdenRoeretLoeftes())) {
        p_.maaler.StartMaaling();
    } else {
        // A stored delay out of range still gives a timer that fires: a negative one would never start.
        const std::int64_t ms = std::int64_t{p_.store.ReadInteger(kStart, "RoeretLoeftes", 12)} * 1000;
        p_.timere.Start(TimerId::timRoeretLoeftes,
                        static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max())));
    }
    p_.status.SaetOpkaldsknapper(false);
}

void StatusOpkald::timRoeretLoeftesTimer() {
    p_.timere.Stop(TimerId::timRoeretLoeftes);
    p_.maaler.StartMaaling();
}

void StatusOpkald::timForbundetTimer() {
    p_.timere.Stop(TimerId::timForbundet);
    switch (p_.store.ReadInteger(kStart, "Statusvindue", 0)) {
    case 1:
        if (p_.status.TrayAktiv()) {
            p_.status.VisSomTrayKlik();
        } else {
            p_.status.GendanProgram();
        }
        break;
    case 2:
        p_.status.MinimerProgram();
        break;
    default:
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
            "Kaldometer har afbrudt forbindelsen, da du ikke har indtastet en gyldig adgangskode.",
            "Forbindelsen afbrudt", DlgButtons::Ok, DlgIcon::Information);
    }
    p_.prog.EgetOpkald = false;
}

} // namespace km
