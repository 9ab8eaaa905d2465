// BeregnPris throughput per scheme kind, over a spread of call lengths, start times and days, beside its
// limit: the same arithmetic as a direct loop would do it, the scheme's numbers read once before the loop.
//
//   bench_pricing [benchmark flags]   Google Benchmark of both
//   bench_pricing --compare [runs]    the two alternated run by run per kind, the totals checked equal, the
//                                     median ratio printed beside its goal (1.3); exit 1 when one is missed
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/Faelles.h"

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

// The scheme of the benchmark: the standard one's rates, holidays counted, no receiver-lifted wait.
void Indlaes(PrisKontekst& ctx, TakstArt kind) {
    ctx.Ordning().Taksttype = kind;
    ctx.Ordning().Hellig = true;
    ctx.Ordning().RoeretLoeftes = false;
    ctx.BeregnTakstVariabler();
}

// The limit: the engine's arithmetic written out for a loop, every number of the scheme converted once
// before it. Each call's day is still classified (weekday, holiday), once per date as the engine does.
class DirekteLoekke {
public:
    DirekteLoekke(const PrisKontekst& ctx, const THolyDays& holyDays, const Clock& clock, Counters& counters)
        : o_(ctx.Ordning()), v_(ctx.Variabler()), holyDays_(holyDays), counters_(counters),
          p1_(SekunderAfTid(o_.Periode1)), p2_(SekunderAfTid(o_.Periode2)), p3_(SekunderAfTid(o_.Periode3)),
          p4_(SekunderAfTid(o_.Periode4)), rabatEfter_(SekunderAfTid(o_.RabatEfter)), clock_(clock),
          tid_(std::atoi(o_.OpkaldsTid.c_str())), tidNedsat_(std::atoi(o_.OpkaldsTidNedsat.c_str())) {}

    std::int32_t Pris(std::int32_t seconds, TakstArt kind, TDateTime date, TDateTime start, bool nedsat) {
        const std::int32_t n = seconds >= 20 ? seconds - 20 : 0;
        if (date != dato_) {
            const int ugedag = DayOfWeek(date);
            soendag_ = ugedag == 1;
            loerdag_ = ugedag == 7;
            hellig_ = holyDays_.IsHoliday(date);
            dato_ = date;
        }
        const std::int32_t t0 = SekunderAfTid(start);
        if (kind == TakstArt::III || kind == TakstArt::IV) {
            return FlerePerioder(n, kind, t0);
        }
        const bool fri = (o_.Soendag && soendag_) || hellig_ || (o_.Loerdag && loerdag_);
        const std::int32_t p1 = fri ? 0 : I(n, p1_, p2_, t0);
        const std::int32_t p2 = n - p1;
        std::int64_t sum = std::int64_t{p1} * v_.Takst1;
        // Kind II: the discount on a free day, else once the clock is past its start by the threshold.
        if (kind == TakstArt::II && n > v_.RabatEfterSek &&
            (fri || SekunderAfTid(clock_.Now()) > std::int64_t{rabatEfter_} + v_.RabatEfterSek)) {
            const std::int32_t fuld = std::clamp(v_.RabatEfterSek, 0, std::max(p2, 0));
            sum += std::int64_t{fuld} * v_.Takst2 + std::int64_t{p2 - fuld} * v_.RabatTakst;
        } else {
            sum += std::int64_t{p2} * v_.Takst2;
        }
        std::int32_t afgift = 0;
        if (!(o_.OpkaldVForb && n <= 0)) {
            afgift = (nedsat ? o_.OpkaldNedsat && n >= tidNedsat_ : o_.OpkaldNormal && n >= tid_)
                         ? v_.Opkaldstakst / 10
                         : 0;
        }
        if (kind == TakstArt::InternetStik) {
            counters_.FlytKvote(p1, p2);
        }
        return Oere(afgift, sum);
    }

private:
    // Seconds of a call of n seconds from t0 between b and c.
    static std::int32_t I(std::int32_t n, std::int32_t b, std::int32_t c, std::int32_t t0) {
        const std::int64_t e = std::int64_t{t0} + n;
        if (c < t0 || b > e) {
            return 0;
        }
        if (b <= t0 && c > e) {
            return n;
        }
        if (b > t0 && c < e) {
            return c - b;
        }
        return b > t0 ? static_cast<std::int32_t>(e - b) : c - t0;
    }
    static std::int32_t Oere(std::int32_t afgift, std::int64_t sum) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{afgift} + sum / 600, INT32_MIN, INT32_MAX));
    }
    std::int32_t FlerePerioder(std::int32_t n, TakstArt kind, std::int32_t t0) const {
        const std::int32_t p1 = loerdag_ || soendag_ || hellig_ ? 0 : I(n, p1_, p2_, t0);
        std::int32_t p2 = 0;
        if (!soendag_ && !hellig_) {
            p2 = loerdag_ ? I(n, p1_, kind == TakstArt::III ? p2_ : p3_, t0) : I(n, p2_, p3_, t0);
        }
        std::int32_t p4 = 0;
        if (kind == TakstArt::IV) {
            const std::int64_t e = std::int64_t{t0} + n;
            p4 = e > 86400 ? static_cast<std::int32_t>(e - 86400) : I(n, p4_, p1_, t0);
        }
        std::int32_t p3 = n - p1 - p2 - p4;
        std::int32_t r = 0;
        if (o_.StartILavTakst) {
            if (p3 > v_.RabatEfterSek) {
                r = p3 - v_.RabatEfterSek;
                p3 = v_.RabatEfterSek;
            }
        } else if (n > v_.RabatEfterSek && p3 > 0) {
            if (std::int64_t{n} > std::int64_t{v_.RabatEfterSek} + p3) {
                r = p3;
                p3 = 0;
            } else {
                r = n - v_.RabatEfterSek;
                p3 -= r;
            }
        }
        const std::int64_t sum = std::int64_t{p1} * v_.Takst1 + std::int64_t{p2} * v_.Takst2 +
                                 std::int64_t{p3} * v_.Takst3 + std::int64_t{p4} * v_.Takst4 +
                                 std::int64_t{r} * v_.RabatTakst;
        return Oere(o_.OpkaldVForb && n == 0 ? 0 : v_.Opkaldstakst / 10, sum);
    }

    const TTakstOrdning& o_;
    const TTakstVariabler& v_;
    const THolyDays& holyDays_;
    Counters& counters_;
    const std::int32_t p1_, p2_, p3_, p4_, rabatEfter_;
    const Clock& clock_; // read at each price it decides, as the time of day moves on during a call
    const std::int32_t tid_, tidNedsat_;
    TDateTime dato_ = -1e300;
    bool soendag_ = false, loerdag_ = false, hellig_ = false;
};

const std::array<Opkald, 1024>& Kaldene() {
    static const std::array<Opkald, 1024> calls = Opkaldene();
    return calls;
}

// One price per iteration, through the engine or through the direct loop; the total of the prices.
struct Prisning {
    FixedClock clock;
    THolyDays holyDays;
    SilentDialogs dialogs;
    Counters counters;
    PrisKontekst ctx{clock, holyDays, dialogs, nullptr, &counters};
    TakstArt kind;
    explicit Prisning(TakstArt k) : kind(k) { Indlaes(ctx, kind); }

    std::int64_t Motor(std::size_t n) {
        std::int64_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Opkald& c = Kaldene()[i & 1023];
            ctx.SetStartetNedsat((i & 1) != 0);
            total += ctx.BeregnPris(c.seconds, kind, c.date, c.start);
        }
        return total;
    }
    std::int64_t Direkte(std::size_t n) {
        DirekteLoekke loekke(ctx, holyDays, clock, counters);
        std::int64_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Opkald& c = Kaldene()[i & 1023];
            total += loekke.Pris(c.seconds, kind, c.date, c.start, (i & 1) != 0);
        }
        return total;
    }

    // The live meter: one call on one date priced again every second, so the day is classified once and
    // what is left is the pricing itself.
    static constexpr TDateTime kLiveDato = 36598.0; // 13 March 2000, a Monday
    static constexpr TDateTime kLiveStart = 19.0 / 24.0;
    std::int64_t MotorLive(std::size_t n) {
        ctx.SetStartetNedsat(ctx.StartetINedsatTakst(kLiveDato, kLiveStart));
        std::int64_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            total += ctx.BeregnPris(static_cast<std::int32_t>(i % 20000), kind, kLiveDato, kLiveStart);
        }
        return total;
    }
    std::int64_t DirekteLive(std::size_t n) {
        const bool nedsat = ctx.StartetINedsatTakst(kLiveDato, kLiveStart);
        DirekteLoekke loekke(ctx, holyDays, clock, counters);
        std::int64_t total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            total += loekke.Pris(static_cast<std::int32_t>(i % 20000), kind, kLiveDato, kLiveStart, nedsat);
        }
        return total;
    }
};

void BM_BeregnPris(benchmark::State& state) {
    Prisning p(TakstArtAfKode(static_cast<std::int32_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Motor(1024));
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

void BM_DirekteLoekke(benchmark::State& state) {
    Prisning p(TakstArtAfKode(static_cast<std::int32_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Direkte(1024));
    }
    state.SetItemsProcessed(state.iterations() * 1024);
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

BENCHMARK(BM_BeregnPrisLive)->ArgName("kind")->Arg(1)->Arg(4);
BENCHMARK(BM_BeregnPris)->ArgName("kind")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(9);
BENCHMARK(BM_DirekteLoekke)->ArgName("kind")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(9);

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int Sammenlign(int runs) {
    constexpr std::size_t kPriser = 1 << 20;
    std::printf("%-11s %14s %14s %8s %14s   goal <= 1.3, median of %d alternated runs of %zu prices\n",
                "kind", "engine ns", "direct ns", "ratio", "min..max", runs, kPriser);
    bool ok = true;
    // A spread of calls (many dates), then the live meter (one date) of each kind.
    for (const bool live : {false, true}) {
        for (const int kode : {1, 2, 3, 4, 9}) {
            Prisning p(TakstArtAfKode(kode));
            const auto motorAf = [&] { return live ? p.MotorLive(kPriser) : p.Motor(kPriser); };
            const auto direkteAf = [&] { return live ? p.DirekteLive(kPriser) : p.Direkte(kPriser); };
            if (motorAf() != direkteAf()) {
                std::printf("kind %d: the direct loop's total differs from the engine's\n", kode);
                return 2;
            }
            std::vector<double> motor, direkte, forhold;
            for (int r = 0; r < runs; ++r) {
                const auto ns = [&](auto&& f) {
                    const auto t0 = std::chrono::steady_clock::now();
                    benchmark::DoNotOptimize(f());
                    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                               .count() /
                           kPriser;
                };
                motor.push_back(ns(motorAf));
                direkte.push_back(ns(direkteAf));
                forhold.push_back(motor.back() / direkte.back());
            }
            const double ratio = Median(motor) / Median(direkte);
            std::printf("%-4s %-6d %14.2f %14.2f %8.2f %6.2f..%-6.2f\n", live ? "live" : "", kode,
                        Median(motor), Median(direkte), ratio,
                        *std::min_element(forhold.begin(), forhold.end()),
                        *std::max_element(forhold.begin(), forhold.end()));
            ok = ok && ratio <= 1.3;
        }
    }
    std::printf("totals of engine and direct loop equal for every kind%s\n", ok ? "" : "; a goal is missed");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        return Sammenlign(argc > 2 ? std::max(1, std::atoi(argv[2])) : 9);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
