// The call overview at 1, 10 and 100 years of calls (12 files of 500 records a year: 6 000, 60 000 and
// 600 000 calls).
//
//   bench_oversigt [benchmark flags]   Google Benchmark, per size: reading the files only, loading them into
//                                      the overview's model, the first sort by "Pris" of freshly loaded
//                                      (unsorted) rows, one statistics recount
//   bench_oversigt --compare [runs]    each measure run by run (default 5), min and median printed beside
//                                      its limit, all sizes in this one run

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "calllog/Datafiler.h"
#include "calllog/Maaneder.h"
#include "calllog/Opkaldsdata.h"
#include "calllog/Oversigt.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Faelles.h"
#include "platform/posix/PosixDurableFiles.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using namespace km;

// Measures the call overview at several sizes, either through Google Benchmark or in a comparison
// that prints a table and checks limits. A Rig owns one size: it writes its files, points the
// settings at them and holds the model that loads, sorts and recounts them. Faelles builds each
// Rig once and shares it, so a benchmark may find rows left by an earlier one and loads afresh
// where their order matters. Sammenlign times the same operations through Maal and turns the
// medians into ratios and an exit code.
constexpr int kFoersteAar = 2000;
constexpr int kPosterPrFil = 500;
constexpr int kStoerrelser[] = {1, 10, 100}; // years

TDateTime Fra() {
    return EncodeDate(kFoersteAar, 1, 1);
}
// The period ends inside its last year: 1 year gives 31 December 2000 and 100 years give 31
// December 2099.
TDateTime Til(int aar) {
    return EncodeDate(kFoersteAar + aar - 1, 12, 31);
}

class FastUr : public Clock {
public:
    explicit FastUr(int aar) : aar_(aar) {}
    std::int64_t TickCount() const override { return 0; }
    // Noon on the last day of the data, so the model's present always lies at the end of the
    // period, whatever the real date is.
    TDateTime Now() const override { return Til(aar_) + 0.5; }

private:
    int aar_;
};

class IngenDialoger : public Dialogs {
public:
    DlgAnswer Message(const std::string&, const std::string&, DlgButtons, DlgIcon, DlgAnswer a) override {
        return a;
    }
};

// Years of files in a temporary folder, and an overview model over them.
struct Rig {
    // Members are initialised in the order they are declared, so the year count must stay first:
    // the clock and the period are built from it. The store needs the registry and the clock, and
    // the model needs the data, dialogs and view, so those come before it.
    int aar;
    std::string mappe;
    FastUr ur{aar};
    MemoryRegistry registry;
    SettingsStore store{registry, ur};
    platform::PosixDurableFiles files;
    Opkaldsdata data{store, files, ""};
    IngenDialoger dialoger;
    IngenOversigtVisning visning;
    Regional regional = Regional::Danish();
    Oversigt model{OversigtPorte{data, dialoger, ur, visning}, regional};
    Udvaelgelse periode{Periodevalg::Udvalgt, Fra(), Til(aar), "", "", true};

    explicit Rig(int years) : aar(years) {
        // The year count separates the folders of rigs alive in the same process, and the process
        // id those of programs running at the same time.
        mappe = (fs::temp_directory_path() /
                 ("km-bench-oversigt-" + std::to_string(::getpid()) + "-" + std::to_string(aar)))
                    .string() +
                "/";
        fs::create_directories(mappe);
        // Points the settings at the generated files, so that loading through data and the raw
        // reading through mappe cover the same ones.
        store.WriteString("Start", "Opkaldsmappe", mappe);
        // Each rig starts from the same seed, so its contents do not depend on which sizes were
        // built before it.
        std::mt19937 rng(20000101);
        std::vector<std::uint8_t> fil;
        for (int y = kFoersteAar; y < kFoersteAar + aar; ++y) {
            for (int m = 1; m <= 12; ++m) {
                fil.clear();
                for (int i = 0; i < kPosterPrFil; ++i) {
                    TOpkald o;
                    o.Start = EncodeDate(y, m, 1 + static_cast<int>(rng() % DaysInMonth(y, m))) +
                              static_cast<double>(rng() % 86400) / 86400.0;
                    o.Klokken = FormatDateTime("hh:nn", o.Start, regional);
                    o.Forbindelse = "Forbindelse " + std::to_string(rng() % 5);
                    const auto sek = static_cast<std::int32_t>(rng() % 7200);
                    // Up to 49999, which still fits the unsigned 16-bit field it is cast to below;
                    // a range above 65536 would not.
                    const auto oere = static_cast<std::int32_t>(rng() % 50000);
                    o.Tid = VarighedTekst(sek, regional);
                    o.Pris = BeloebTekst(oere);
                    o.Bruger = "Bruger " + std::to_string(rng() % 3);
                    // About one record in four gets a note. The second number is drawn only then,
                    // so the count of draws varies from record to record.
                    o.Note = rng() % 4 == 0 ? "Note " + std::to_string(rng() % 1000) : "";
                    o.Sek = static_cast<std::uint16_t>(sek);
                    o.Oere = static_cast<std::uint16_t>(oere);
                    const OpkaldBytes b = KodOpkald(o);
                    fil.insert(fil.end(), b.begin(), b.end());
                }
                std::ofstream out(DatafilNavn(mappe, EncodeDate(y, m, 1)), std::ios::binary);
                out.write(reinterpret_cast<const char*>(fil.data()),
                          static_cast<std::streamsize>(fil.size()));
            }
        }
    }
    ~Rig() {
        // Without the error_code a failed removal would throw out of the destructor and end the
        // program.
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }

    // Only reading the files, record by record, as the load does, without making rows.
    std::size_t LaesFiler() {
        std::size_t n = 0;
        data.IndlaesPeriode(Fra(), Til(aar), [&n](const TOpkald&) { ++n; });
        return n;
    }
    // The bytes of the files alone, in the chunks the program reads, without looking at a record.
    std::size_t LaesRaat() {
        std::size_t bytes = 0;
        // Created anew at each call, so the cost of setting up the reader is part of every
        // measured run.
        DatafilLaeser laeser(files);
        GennemgaaMaaneder(Fra(), Til(aar), [&](int year, int month, int, int) {
            laeser.Gennemgaa(DatafilNavn(mappe, EncodeDate(year, month, 1)),
                             [&](std::span<const std::uint8_t> b) {
                                 bytes += b.size();
                                 return true;
                             });
            return true;
        });
        return bytes;
    }
    void Indlaes() { model.IndlaesOpkald(periode); }
};

// The first request for a size finds a null pointer in the map and builds the rig, 1200 files for
// 100 years. Later requests get the same object, and the reference stays valid until the static
// map is destroyed at exit, which also removes the folders.
Rig& Faelles(int aar) {
    static std::map<int, std::unique_ptr<Rig>> rigs;
    std::unique_ptr<Rig>& rig = rigs[aar];
    if (!rig) {
        rig = std::make_unique<Rig>(aar);
    }
    return *rig;
}

int Aar(const benchmark::State& state) {
    // Turns the call count shown in the report back into years: 60 000 / (12 * 500) = 10.
    return static_cast<int>(state.range(0)) / (12 * kPosterPrFil);
}

void Stoerrelser(benchmark::internal::Benchmark* b) {
    b->ArgName("calls");
    for (const int aar : kStoerrelser) {
        b->Arg(aar * 12 * kPosterPrFil);
    }
}

void BM_LaesFiler(benchmark::State& state) {
    // Fetched before the loop, so generating the files is not part of the timing.
    Rig& rig = Faelles(Aar(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.LaesFiler());
    }
}
BENCHMARK(BM_LaesFiler)->Apply(Stoerrelser)->Unit(benchmark::kMillisecond);

void BM_IndlaesOversigt(benchmark::State& state) {
    Rig& rig = Faelles(Aar(state));
    for (auto _ : state) {
        rig.Indlaes();
    }
    state.counters["rows"] = rig.model.Antal();
}
BENCHMARK(BM_IndlaesOversigt)->Apply(Stoerrelser)->Unit(benchmark::kMillisecond);

// Each iteration sorts rows as a load leaves them (in file order), never the order of the sort before.
void BM_SorterPris(benchmark::State& state) {
    Rig& rig = Faelles(Aar(state));
    for (auto _ : state) {
        state.PauseTiming();
        rig.Indlaes();
        // Only the sort lies in the timed part; the reload before it is left out.
        state.ResumeTiming();
        rig.model.Sorter(kPrisKolonne);
    }
}
BENCHMARK(BM_SorterPris)->Apply(Stoerrelser)->Unit(benchmark::kMillisecond);

void BM_OpdaterStatistik(benchmark::State& state) {
    Rig& rig = Faelles(Aar(state));
    // Loads once, so the recount has this rig's rows even when no other benchmark has run.
    rig.Indlaes();
    for (auto _ : state) {
        rig.model.OpdaterStatistik(true);
    }
}
BENCHMARK(BM_OpdaterStatistik)->Apply(Stoerrelser)->Unit(benchmark::kMillisecond);

void BM_FyldMaaneder(benchmark::State& state) {
    // Fixed at ten years, so unlike the others this one takes no size argument.
    Rig& rig = Faelles(10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FyldMaaneder(rig.files, rig.mappe, Til(10), rig.regional)->Raekker.size());
    }
}
BENCHMARK(BM_FyldMaaneder)->Unit(benchmark::kMillisecond);

// Uses the steady clock, which clock adjustments do not move. The result is a double, so fractions
// of a millisecond are kept for the quick measures.
template <class F> double Ms(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Min and median of the runs of one measure.
struct Tider {
    std::vector<double> ms;
    // Dereferences the smallest element, so at least one run must have been recorded.
    double Min() const { return *std::min_element(ms.begin(), ms.end()); }
    double Median() const {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        // An odd count has a middle value; an even one takes the mean of the two middle ones, so
        // 1, 2, 3, 4 gives 2.5. The copy above leaves the runs in the order they were made.
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
};

struct Maaling {
    int rows = 0;
    Tider raat, laes, indlaes, sorter, stat;
};

// The runs alternate between the measures, so a busy moment of the machine weighs on each alike.
Maaling Maal(Rig& rig, int runs) {
    Maaling m;
    rig.LaesFiler(); // warm the page cache, as every later run finds it
    for (int i = 0; i < runs; ++i) {
        m.raat.ms.push_back(Ms([&] { benchmark::DoNotOptimize(rig.LaesRaat()); }));
        m.laes.ms.push_back(Ms([&] { benchmark::DoNotOptimize(rig.LaesFiler()); }));
        m.indlaes.ms.push_back(Ms([&] { rig.Indlaes(); }));
        // The first sort of the load: the rows in file order.
        m.sorter.ms.push_back(Ms([&] { rig.model.Sorter(kPrisKolonne); }));
        // Comes after the sort, so the recount goes over rows ordered by price.
        m.stat.ms.push_back(Ms([&] { rig.model.OpdaterStatistik(true); }));
    }
    m.rows = rig.model.Antal();
    return m;
}

int Sammenlign(int runs) {
    std::printf("min / median of %d runs, ms; ratios of the medians\n", runs);
    std::printf("%8s %8s %8s %17s %10s %17s %7s %7s %15s\n", "calls", "bytes", "records", "load min/med",
                "load/bytes", "sort Pris min/med", "growth", "n log n", "statistics");
    // Zero means there is no smaller size yet; the first row then prints 0 for both growth
    // figures.
    double forrigeSort = 0;
    double forrigeN = 0;
    bool ok = true;
    for (const int aar : kStoerrelser) {
        Rig& rig = Faelles(aar);
        const Maaling m = Maal(rig, runs);
        const double n = m.rows;
        const double vaekst = forrigeSort > 0 ? m.sorter.Median() / forrigeSort : 0;
        // The growth expected of an n log n sort; the base of the logarithm cancels out. From 6000
        // to 60 000 calls it is 10 * 11.00 / 8.70, about 12.6, to be read beside the measured
        // growth.
        const double nlogn = forrigeN > 0 ? n * std::log(n) / (forrigeN * std::log(forrigeN)) : 0;
        const double forhold = m.indlaes.Median() / m.raat.Median();
        std::printf("%8d %8.2f %8.2f %8.2f/%8.2f %10.2f %8.2f/%8.2f %7.1f %7.1f %7.2f/%7.2f\n", m.rows,
                    m.raat.Median(), m.laes.Median(), m.indlaes.Min(), m.indlaes.Median(), forhold,
                    m.sorter.Min(), m.sorter.Median(), vaekst, nlogn, m.stat.Min(), m.stat.Median());
        // The smallest size is printed but not held to the limit. The limits here and below are
        // repeated in the text of the goals line, so change both together.
        if (aar >= 10 && forhold > 3) {
            ok = false;
        }
        if (aar == 100 && m.sorter.Median() > 60) {
            ok = false;
        }
        // Updated only after the row is printed, so each size is compared with the one before it.
        forrigeSort = m.sorter.Median();
        forrigeN = n;
    }
    std::printf("goals: load <= 3 x reading the bytes at 60 000 and 600 000; sort growth near n log n, "
                "<= 60 ms at 600 000\n");
    // The ten-year rig already exists from the loop above, so no files are written here.
    Rig& ti = Faelles(10);
    Tider fyld;
    std::size_t maaneder = 0;
    for (int i = 0; i < runs; ++i) {
        // Storing the count from inside the timed call gives the result a use and provides the
        // number printed below. This measure has no limit and leaves the exit code alone.
        fyld.ms.push_back(
            Ms([&] { maaneder = FyldMaaneder(ti.files, ti.mappe, Til(10), ti.regional)->Raekker.size(); }));
    }
    std::printf("month overview, 60 000 calls: %.2f / %.2f ms, %zu months\n", fyld.Min(), fyld.Median(),
                maaneder);
    if (!ok) {
        std::printf("a goal is missed\n");
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        // atoi gives 0 for text that is not a number. Raising it to 1 guarantees a run for each
        // measure, which Min and Median need.
        return Sammenlign(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
