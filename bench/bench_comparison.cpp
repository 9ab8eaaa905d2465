// The price comparison over 10 000 stored calls and 20 standard schemes, pumped as its window pumps, beside
// the same 200 000 prices in a plain loop on one pricing context and beside reading the 10 000 calls from a
// data file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "calllog/Datafiler.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "common/Regional.h"
#include "metering/HolyDays.h"
#include "metering/PrisKontekst.h"
#include "metering/Prissammenligning.h"
#include "platform/posix/PosixDurableFiles.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "tariffs/TakstOrdning.h"

namespace {

using namespace km;

// Drives the price comparison's model with settings in memory, dialogs that answer at once and a
// clock that stands still, so that no waiting enters the times. Opkaldene hands the same calls to
// all three benchmarks, and both pricing ones cycle through the same five scheme kinds, which
// makes their times comparable. Each benchmark prepares its data before its loop: the model is
// left with Beregn, the plain loop with the bare pricing calls, and the reading one with
// LaesMaaned on a file it wrote itself.
constexpr int kOpkald = 10000;
constexpr int kOrdninger = 20;

class FixedClock : public Clock {
public:
    std::int64_t TickCount() const override { return 0; }
    TDateTime Now() const override { return EncodeDateTime(2000, 3, 13, 22, 0, 0); }
};

class SilentDialogs : public Dialogs {
public:
    // Returns the default answer it was given, so a message in the middle of a run neither blocks
    // nor changes its course.
    DlgAnswer Message(const std::string&, const std::string&, DlgButtons, DlgIcon, DlgAnswer a) override {
        return a;
    }
};

class Udvalg : public OpkaldsUdvalg {
public:
    // Returned by value, so each call copies the whole list of 10 000 entries.
    std::vector<ValgtOpkald> ValgteOpkald() const override { return opkald; }
    std::string SamletVarighed() const override { return "0"; }
    bool ErAaben() const override { return false; }
    void VisHint(const std::string&) override {}
    void AabnModal() override {}
    void SaetPrissammenligningsretur(bool) override {}
    std::vector<ValgtOpkald> opkald;
};

// The calls of March 2000: a spread of days, start times and lengths.
std::vector<ValgtOpkald> Opkaldene() {
    std::vector<ValgtOpkald> v;
    std::uint32_t x = 12345;
    for (int i = 0; i < kOpkald; ++i) {
        // A linear congruential step whose unsigned overflow wraps modulo 2^32. With the fixed
        // start value, each call of this function yields the same list.
        x = x * 1664525u + 1013904223u;
        const int sek = static_cast<int>(x % 7200);
        // The low bits of such a generator repeat after short cycles, so the minute and the day
        // are taken from higher bits.
        const int minut = static_cast<int>((x >> 8) % 1440);
        // Five characters and the terminating zero: the largest minute, 1439, becomes "23:59".
        char kl[6];
        std::snprintf(kl, sizeof kl, "%02d:%02d", minut / 60, minut % 60);
        // The remainder 0 to 30 keeps the date between 1 and 31 March.
        v.push_back(ValgtOpkald{EncodeDate(2000, 3, 1) + static_cast<double>((x >> 16) % 31), kl, sek, {}});
    }
    return v;
}

// Twenty schemes of every kind but the free one.
void Ordninger(SettingsStore& store) {
    const TakstArt kinds[] = {TakstArt::I, TakstArt::II, TakstArt::III, TakstArt::IV, TakstArt::InternetStik};
    for (int i = 0; i < kOrdninger; ++i) {
        const std::string s = "Takster\\Ordning " + std::to_string(i + 10);
        TTakstOrdning o;
        // Twenty schemes over five kinds give four of each, told apart by a Takst1 from 20 to 39.
        o.Taksttype = kinds[i % 5];
        o.Takst1 = std::to_string(20 + i);
        SilentDialogs d;
        TakstLager(store, d).GemTakstOrdning(s, o);
        // Written after the scheme is saved, so this date is the one that stands in the section.
        store.WriteString(s, "Dato", "01.12.2026");
    }
}

void BM_Sammenligning(benchmark::State& state) {
    FixedClock clock;
    MemoryRegistry registry;
    SettingsStore store(registry, clock);
    SilentDialogs dialogs;
    TakstLager lager(store, dialogs, Regional::Danish());
    Ordninger(store);
    TomPrissammenligningVisning vis;
    Udvalg udvalg;
    udvalg.opkald = Opkaldene();
    // Pumped as the window pumps: the monotonic clock read at every call, the events handled once 20 ms have
    // passed (here counted: there is no event loop).
    std::int64_t pumpet = 0;
    auto sidst = std::chrono::steady_clock::now();
    // Captures pumpet and sidst by reference, so both must outlive the model that calls it. sidst
    // moves only when the 20 ms are reached: with calls 12 and 21 ms after it, the first is passed
    // over and the second is counted.
    const auto pump = [&] {
        const auto nu = std::chrono::steady_clock::now();
        if (nu - sidst >= std::chrono::milliseconds(20)) {
            ++pumpet;
            sidst = nu;
        }
    };
    PrissammenligningModel model(
        PrissammenligningPorte{store, lager, dialogs, clock, vis, "takster.km2", pump});
    model.SaetUdvalg(&udvalg);
    model.Opret();
    model.SaetEnkelt(false);
    // The rate below counts 20 schemes for each call, so it holds only with all of them marked.
    model.MarkerAlle();
    for (auto _ : state) {
        model.Beregn();
        benchmark::DoNotOptimize(model.Raekker().data());
    }
    // kIsRate divides by the elapsed time, turning 200 000 prices per iteration into prices per
    // second.
    state.counters["prices"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kOpkald * kOrdninger, benchmark::Counter::kIsRate);
    state.counters["events handled/run"] =
        static_cast<double>(pumpet) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Sammenligning)->Unit(benchmark::kMillisecond);

// The floor: the same prices, one context, no model, no loading of schemes.
void BM_PlainLoop(benchmark::State& state) {
    FixedClock clock;
    SilentDialogs dialogs;
    const THolyDays holyDays;
    PrisKontekst ctx(clock, holyDays, dialogs);
    const std::vector<ValgtOpkald> opkald = Opkaldene();
    std::vector<TDateTime> start;
    for (const ValgtOpkald& o : opkald) {
        // Parsed ahead of the timed loop, so that it measures pricing and not text conversion.
        // Klokken has hours and minutes only, hence the added seconds. The result is dereferenced
        // unchecked, which relies on Opkaldene writing valid times.
        start.push_back(*StrToTime(o.Klokken + ":00"));
    }
    const TakstArt kinds[] = {TakstArt::I, TakstArt::II, TakstArt::III, TakstArt::IV, TakstArt::InternetStik};
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int s = 0; s < kOrdninger; ++s) {
            ctx.Ordning().Taksttype = kinds[s % 5];
            // Must follow the change of kind, since the prices use values derived from the scheme
            // and would otherwise still be those of the previous one.
            ctx.BeregnTakstVariabler();
            for (std::size_t i = 0; i < opkald.size(); ++i) {
                // Whether a call began at the reduced rate is state held in the context, not an
                // argument of BeregnPris. It has to be set for each call, or the previous call's
                // value would apply.
                ctx.SetStartetNedsat(ctx.StartetINedsatTakst(opkald[i].Dato, start[i]));
                sum += ctx.BeregnPris(opkald[i].Sek, ctx.Ordning().Taksttype, opkald[i].Dato, start[i]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

// Reading the 10 000 calls from their data file, as the overview loads them before a comparison.
void BM_ReadCalls(benchmark::State& state) {
    const std::string fil = (std::filesystem::temp_directory_path() / "km-bench-comparison.dat").string();
    std::filesystem::remove(fil);
    platform::PosixDurableFiles files;
    {
        std::vector<std::uint8_t> bytes;
        for (const ValgtOpkald& o : Opkaldene()) {
            TOpkald r;
            // Start carries the date alone here; the time of day travels in Klokken.
            r.Start = o.Dato;
            r.Klokken = o.Klokken;
            // Lengths stay below 7200, well within 16 bits.
            r.Sek = static_cast<std::uint16_t>(o.Sek);
            const OpkaldBytes b = KodOpkald(r);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        std::FILE* f = std::fopen(fil.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        int n = 0;
        // Days 1 to 31 take in the whole month, so the callback sees all the stored calls.
        LaesMaaned(files, fil, 1, 31, [&](const TOpkald&) { ++n; });
        benchmark::DoNotOptimize(n);
    }
    std::filesystem::remove(fil);
}
BENCHMARK(BM_ReadCalls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
