#pragma once

// A whole call on fakes: the tracer over a scripted network, the status window's call start, the meter,
// the settings in memory and the call data in a temporary folder. Time runs only through Koer.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ConnTrace.h"
#include "app/StatusOpkald.h"
#include "app/UiInvoker.h"
#include "calllog/Datafiler.h"
#include "calllog/Opkaldsdata.h"
#include "common/Faelles.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "support/FakeDialupNetwork.h"
#include "support/FakeMaaling.h"
#include "support/Fakes.h"
#include "support/PlainDurableFiles.h"
#include "support/TabtBatchRegistry.h"
#include "support/TempDir.h"
#include "tariffs/TakstOrdning.h"

namespace km::test {

inline constexpr RasHandle kOpkald = 77;
inline const std::string kNet = "Net";

// Runs each handler at once, but only after the clock has moved on by lateMs: a UI thread that was busy
// elsewhere when the tracer handed it an event.
class LateUiInvoker : public DirectUiInvoker {
public:
    explicit LateUiInvoker(FakeClock& clock) : clock_(clock) {}
    std::int64_t lateMs = 0;
    bool InvokeAndWait(std::function<void()> fn) override {
        clock_.Advance(lateMs);
        return DirectUiInvoker::InvokeAndWait(std::move(fn));
    }

private:
    FakeClock& clock_;
};

struct MaaleRig {
    TempDir dir;
    FakeClock clock;
    TabtBatchRegistry registry;
    SettingsStore store{registry, clock}; // over hive instead when one is given
    RecordingDialogs dialogs;
    RecordingSound sound;
    FakeDialupNetwork net;
    PlainDurableFiles files;
    Opkaldsdata data{store, files, dir.path.string() + "/"};
    ProgramValues prog;
    RecordingStatus status;
    RecordingTilslut tilslut;
    FakeTimere timere{clock};
    std::unique_ptr<Maaler> maaler;
    std::unique_ptr<StatusOpkald> start;
    std::unique_ptr<LateUiInvoker> ui; // a stopped tracer interrupts its own for good
    std::unique_ptr<TRasConnTrace> trace;

    explicit MaaleRig(TDateTime now = EncodeDateTime(2000, 3, 15, 12, 0, 0), Registry* hive = nullptr)
        : clock(now), store(hive != nullptr ? *hive : registry, clock) {
        store.WriteString("Start", "Opkaldsmappe", dir.path.string() + "/");
        store.WriteDate("Start", "StartDato", EncodeDate(2000, 3, 1));
        store.WriteDate("Start", "SlutDato", EncodeDate(2000, 3, 31));
        store.WriteBool("Start", "ISDN", true);
        prog.Opkaldsfil = data.DatafilNavn(clock.Today());
        Opret();
    }

    // A fresh meter and call start, as after a restart of the program (the settings and files stay).
    void Opret() {
        trace.reset();
        start.reset();
        maaler.reset();
        prog.OpkaldMeldt = false; // as a new run begins
        maaler = std::make_unique<Maaler>(
            MaalerPorte{clock, dialogs, sound, store, net, data, prog, status, tilslut, timere, nullptr});
        start = std::make_unique<StatusOpkald>(
            StatusOpkaldPorte{clock, dialogs, store, data, prog, *maaler, status, timere});
        start->FindForbindelse = [this](RasHandle h) -> std::optional<std::string> {
            RasConnRecord r;
            if (trace && trace->FindConnection(h, r)) {
                return std::string(r.szEntryName);
            }
            return std::nullopt;
        };
        start->Afregning = [this] { return net.ChargedFrom(); };
        start->HaendelsesTick = [this] { return trace->EventTick(); };
        start->Alder = [this](RasHandle h) { return trace ? trace->AgeMs(h) : 0; };
        TRasConnTraceOptions options;
        options.startThread = false;
        options.tick = [this] { return clock.TickCount(); };
        ui = std::make_unique<LateUiInvoker>(clock);
        trace = std::make_unique<TRasConnTrace>(net, *ui, options);
        trace->OnStateChange = [this](TRasConnTrace&, RasHandle h, int o, int n) {
            start->OnStateChange(h, o, n);
        };
        trace->OnDisconnected = [this](TRasConnTrace&, RasHandle h) { start->OnDisconnected(h); };
        timere.Fire = [this](TimerId id) {
            switch (id) {
            case TimerId::timOnline:
                maaler->timOnlineTimer();
                break;
            case TimerId::timLyd:
                maaler->timLydTimer();
                break;
            case TimerId::timForbundet:
                start->timForbundetTimer();
                break;
            case TimerId::timRoeretLoeftes:
                start->timRoeretLoeftesTimer();
                break;
            }
        };
    }

    // A user scheme for the connection kNet.
    void Ordning(const TTakstOrdning& o, const std::string& navn = kNet) {
        TakstLager lager(store, dialogs);
        lager.GemOrdningsValg(ForbindelsesNoegle(navn), OrdningsGruppe::Bruger, "Taksttype I", o);
    }

    // The line: appears dialing, then moves through states, each seen by one poll.
    void Ring(const std::string& navn = kNet, RasHandle h = kOpkald) {
        net.Connect(h, navn, RASCS_OpenPort);
        trace->Poll();
        Tilstand(RASCS_ConnectDevice, h);
    }
    void Tilstand(std::uint32_t state, RasHandle h = kOpkald) {
        net.SetState(h, state);
        trace->Poll();
    }
    void LaegPaa(RasHandle h = kOpkald) {
        Tilstand(RASCS_Disconnected, h);
        net.Vanish(h);
        trace->Poll();
    }
    void Koer(std::int64_t ms) { timere.Koer(ms); }

    std::vector<TOpkald> Opkald(TDateTime maaned) const {
        std::vector<TOpkald> ud;
        LaesMaaned(data.files(), data.DatafilNavn(maaned), 1, 31, [&](const TOpkald& o) { ud.push_back(o); });
        return ud;
    }
    std::vector<TOpkald> Opkald() const { return Opkald(EncodeDate(2000, 3, 1)); }

    std::string Backup(const std::string& name) const { return store.ReadString("SidsteOpkald", name, "?"); }
};

} // namespace km::test
