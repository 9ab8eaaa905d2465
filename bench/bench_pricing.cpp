// BeregnPris throughput per scheme kind, over a spread of call lengths, start times and days.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "metering/HolyDays.h"
#include "metering/KvoteTaellere.h"
#include "metering/PrisKontekst.h"

namespace {

using namespace km;

// Times BeregnPris in two patterns: a table of 1024 mixed calls taken in turn, and a single call
// that grows by a second each time. The benchmark argument is a kind code that TakstArtAfKode
// turns into the scheme kind. Both cases put that kind in the context and run BeregnTakstVariabler
// before the loop, so only pricing and its small bookkeeping are timed. The clock stands still, so
// the current time is the same for every price.
class FixedClock : public Clock {
public:
    std::int64_t TickCount() const override { return 0; }
    TDateTime Now() const override { return now_; }

private:
    TDateTime now_ = EncodeDateTime(2000, 3, 13, 22, 0, 0);
};

// Returns the answer passed in as the last argument, so pricing never waits for a user.
class SilentDialogs : public Dialogs {
public:
    DlgAnswer Message(const std::string&, const std::string&, DlgButtons, DlgIcon, DlgAnswer a) override {
        return a;
    }
};

// Keeps the last pair passed to FlytKvote. The values are overwritten, not added up.
class Counters : public KvoteTaellere {
public:
    void FlytKvote(std::int32_t p1, std::int32_t p2) override {
        normal = p1;
        billig = p2;
    }
    std::int32_t normal = 0;
    std::int32_t billig = 0;
};

struct Opkald {
    std::int32_t seconds;
    TDateTime date;
    TDateTime start;
};

std::array<Opkald, 1024> Opkaldene() {
    std::array<Opkald, 1024> calls{};
    std::uint32_t x = 12345;
    for (Opkald& c : calls) {
        // Wraps at 32 bits by definition, so the table is the same in every run. Date and start
        // use higher bits than the length, as the lowest bits repeat soonest.
        x = x * 1664525u + 1013904223u;
        c.seconds = static_cast<std::int32_t>(x % 14400);
        // Offsets 0 to 59 reach from 13 March to 11 May 2000.
        c.date = EncodeDate(2000, 3, 13) + static_cast<double>((x >> 16) % 60); // weekdays, weekends, Easter
        // A whole second as a fraction of a day: 68400 / 86400 is 19:00.
        c.start = static_cast<double>((x >> 8) % 86400) / 86400.0;
    }
    return calls;
}

void BM_BeregnPris(benchmark::State& state) {
    const TakstArt kind = TakstArtAfKode(static_cast<std::int32_t>(state.range(0)));
    // Static, so the table is built once and shared by all the kinds.
    static const std::array<Opkald, 1024> calls = Opkaldene();
    FixedClock clock;
    THolyDays holyDays;
    SilentDialogs dialogs;
    Counters counters;
    PrisKontekst ctx(clock, holyDays, dialogs, nullptr, &counters);
    // The scheme's fields are set before BeregnTakstVariabler runs, so that whatever it derives
    // rests on these values.
    ctx.Ordning().Taksttype = kind;
    ctx.Ordning().Hellig = true;
    ctx.Ordning().RoeretLoeftes = false;
    ctx.BeregnTakstVariabler();
    std::size_t i = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        // The mask sends index 1024 back to 0 without a division. It works only because the table
        // size is a power of two.
        const Opkald& c = calls[i++ & 1023];
        // i has already been advanced, so the first call gets true and the second false. As the
        // table size is even, a call gets the same flag on every pass.
        ctx.SetStartetNedsat((i & 1) != 0);
        total += ctx.BeregnPris(c.seconds, kind, c.date, c.start);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

// The live meter: one call priced again at every tick, the same date and start each time.
void BM_BeregnPrisLive(benchmark::State& state) {
    const TakstArt kind = TakstArtAfKode(static_cast<std::int32_t>(state.range(0)));
    FixedClock clock;
    THolyDays holyDays;
    SilentDialogs dialogs;
    Counters counters;
    PrisKontekst ctx(clock, holyDays, dialogs, nullptr, &counters);
    ctx.Ordning().Taksttype = kind;
    ctx.Ordning().Hellig = true;
    ctx.BeregnTakstVariabler();
    const TDateTime date = EncodeDate(2000, 3, 13);
    const TDateTime start = EncodeTime(19, 0, 0);
    // Set once, because date and start stay the same throughout the loop.
    ctx.SetStartetNedsat(ctx.StartetINedsatTakst(date, start));
    std::int32_t seconds = 0;
    std::int64_t total = 0;
    for (auto _ : state) {
        total += ctx.BeregnPris(seconds, kind, date, start);
        // Lengths run from 0 to 19 999 seconds and then start over. From 19:00 the longest call
        // ends at 00:33:19, so the prices also cross midnight.
        seconds = (seconds + 1) % 20000;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Each Arg registers a separate run and appears in its name, as in kind:4.
BENCHMARK(BM_BeregnPrisLive)->ArgName("kind")->Arg(1)->Arg(4);
BENCHMARK(BM_BeregnPris)->ArgName("kind")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(9);

BENCHMARK_MAIN();
