// The cost of one metering tick: the price from scratch, the labels through a view that does
// nothing, and the crash-safe backup into an in-memory hive (one backup every tick, the worst case).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "calllog/Opkaldsdata.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/DurableFiles.h"
#include "common/Sound.h"
#include "metering/DialupNetwork.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"

namespace {

using namespace km;

// Calls the meter's online-timer handler over and over, moving a hand-driven clock one second
// ahead each time, so simulated time does not depend on the speed of the machine. Dialogs, sound,
// network, files, view and timers are replaced by classes that do nothing, which leaves the
// meter's own work and its writes to the in-memory settings. Tick does the setup in a fixed order:
// settings, meter, tariff, start of metering, then the timed loop. The three benchmarks differ
// only in the tariff kind they pass to it.
class StepClock : public Clock {
public:
    std::int64_t TickCount() const override { return tick; }
    TDateTime Now() const override {
        // Ties the date to the millisecond counter so the two cannot drift apart. The starting
        // tick 1000 is 19:00:00, and tick 61000 is 60000 / 86400000 of a day later, 19:01:00.
        return EncodeDateTime(2000, 3, 13, 19, 0, 0) + (tick - 1000) / 86400000.0;
    }
    std::int64_t tick = 1000;
};

class NoDialogs : public Dialogs {
public:
    DlgAnswer Message(const std::string&, const std::string&, DlgButtons, DlgIcon, DlgAnswer d) override {
        return d;
    }
};

class NoSound : public Sound {
public:
    bool Play(const std::string&) override { return true; }
    bool PlayLooped(const std::string&) override { return true; }
    void Stop() override {}
};

class NoNet : public DialupNetwork {
public:
    unsigned EnumEntries(std::vector<std::string>&) override { return 0; }
    unsigned EnumConnections(std::span<RasConnRecord>, std::size_t& count) override {
        // The count is an output, so it must be set for the caller to see an empty list and not an
        // old value.
        count = 0;
        return 0;
    }
    unsigned GetConnectStatus(RasHandle, RasConnStatus&) override { return 0; }
    unsigned Dial(const RasDialParams&, RasDialNotifier, RasHandle& h) override {
        h = 0;
        return 0;
    }
    unsigned HangUp(RasHandle) override { return 0; }
    std::string ErrorText(unsigned) override { return {}; }
    unsigned CreateEntry(bool&, std::string&) override { return 0; }
    unsigned EditEntry(const std::string&, bool&) override { return 0; }
    unsigned DeleteEntry(const std::string&) override { return 0; }
};

// Opening fails with an error and a null pointer, while the writing calls report success without
// storing anything. No disk access enters the measurement that way.
class NoFiles : public DurableFiles {
public:
    std::unique_ptr<OpenFile> OpenForReading(const std::string&, std::error_code& ec) override {
        ec = std::make_error_code(std::errc::operation_not_supported);
        return nullptr;
    }
    std::unique_ptr<OpenFile> OpenLocked(const std::string&, bool, std::error_code& ec) override {
        ec = std::make_error_code(std::errc::operation_not_supported);
        return nullptr;
    }
    std::error_code WriteAt(const std::string&, std::uint64_t, std::span<const std::uint8_t>) override {
        return {};
    }
    std::error_code ReplaceWithCopy(const std::string&, const std::string&) override { return {}; }
    std::error_code ReplaceAtomically(const std::string&, std::span<const std::uint8_t>) override {
        return {};
    }
    std::error_code CreateFolders(const std::string&) override { return {}; }
};

class NoView : public StatusVisning {
public:
    // Marks the text as used, so the compiler cannot drop the work of forming a label that nobody
    // shows.
    void SaetEtiket(Etiket, const std::string& t) override { benchmark::DoNotOptimize(t.data()); }
    void SaetTip(const std::string&) override {}
    void SaetProgramtitel(const std::string&) override {}
    void VisStatus(const std::string&) override {}
    void SaetOpkaldsknapper(bool) override {}
    void SkjulStatuslinje() override {}
    void VaelgRaekke(bool) override {}
    void VisDataFelter(bool, const std::string&) override {}
    void VisSomTrayKlik() override {}
    void GendanProgram() override {}
    void MinimerProgram() override {}
    bool TrayAktiv() const override { return false; }
    bool StatusvindueSkjult() const override { return false; }
};

// Starting a timer has no effect. The loop in Tick calls the handler directly instead.
class NoTimers : public MaaleTimere {
public:
    void Start(TimerId, int) override {}
    void Stop(TimerId) override {}
    bool Aktiv(TimerId) const override { return false; }
};

void Tick(benchmark::State& state, TakstArt art) {
    StepClock clock;
    MemoryRegistry registry;
    SettingsStore store(registry, clock);
    NoDialogs dialogs;
    NoSound sound;
    NoNet net;
    NoFiles files;
    Opkaldsdata data(store, files, std::filesystem::temp_directory_path().string() + "/");
    ProgramValues prog;
    prog.Forbindelsesnavn = "Net";
    // The same section name as in the settings written below, so the meter finds the group and
    // tariff meant for this connection.
    prog.Forbindelsesnoegle = "KM_Net";
    NoView view;
    IngenTilslutVisning tilslut;
    NoTimers timers;
    // The settings are in place before the meter is built and before IndlaesTakst, so both find
    // the final values.
    store.WriteBool("Start", "ISDN", true);
    store.WriteInteger("Start", "BUSekunder", 1); // a backup at every tick
    store.WriteInteger("KM_Net", "Gruppe", 2);
    GemTakstArt(store, "KM_Net", art);
    // The objects handed over are declared above the meter and are therefore destroyed after it.
    Maaler maaler(MaalerPorte{clock, dialogs, sound, store, net, data, prog, view, tilslut, timers, nullptr});
    maaler.IndlaesTakst();
    maaler.StartMaaling();
    for (auto _ : state) {
        // Moved before the handler runs, so each tick prices a call one second longer. The
        // benchmark chooses the iteration count: 100 000 iterations make a call of more than 27
        // hours.
        clock.tick += 1000;
        maaler.timOnlineTimer();
    }
    // Using the total after the loop keeps the priced result observable to the compiler.
    benchmark::DoNotOptimize(maaler.Tilstand().SamletOere);
}

void BM_TickTypeI(benchmark::State& state) {
    Tick(state, TakstArt::I);
}
void BM_TickTypeIV(benchmark::State& state) {
    Tick(state, TakstArt::IV);
}
void BM_TickQuota(benchmark::State& state) {
    Tick(state, TakstArt::InternetStik);
}
// No unit is given, so the times are shown in nanoseconds, the library's default.
BENCHMARK(BM_TickTypeI);
BENCHMARK(BM_TickTypeIV);
BENCHMARK(BM_TickQuota);

} // namespace

BENCHMARK_MAIN();
