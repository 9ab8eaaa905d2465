// The call overview over ten years of calls (12 files of 500 records a year: 60 000 calls).
//
//   bench_oversigt [benchmark flags]   Google Benchmark: reading the files only, loading them into the
//                                      overview's model, sorting by "Pris", one statistics recount
//   bench_oversigt --compare           one run of each, printed beside its limit

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

// Times each stage between the data files and a finished call overview: raw bytes, decoded
// records, loaded rows, sorting, statistics and the list of months. Rig writes the files and holds
// a complete model over them, and Faelles shares one Rig between all the cases, so they also share
// the rows in the model. Cases that sort or recount therefore load first. main either times one
// pass of everything through Sammenlign, where the load must precede the sort and the recount, or
// leaves the runs to Google Benchmark.
constexpr int kFoersteAar = 2000;
constexpr int kAar = 10;
constexpr int kPosterPrFil = 500;

TDateTime Fra() {
    return EncodeDate(kFoersteAar, 1, 1);
}
// The first year is counted in, so the period ends on 31 December 2009.
TDateTime Til() {
    return EncodeDate(kFoersteAar + kAar - 1, 12, 31);
}

// The current time is noon on the last day of the data, since half a day is added to a whole date.
// Now thus always falls inside the generated period.
class FastUr : public Clock {
public:
    std::int64_t TickCount() const override { return 0; }
    TDateTime Now() const override { return Til() + 0.5; }
};

// Returns the answer passed in as the last argument, so no message waits for a user during a
// measurement.
class IngenDialoger : public Dialogs {
public:
    DlgAnswer Message(const std::string&, const std::string&, DlgButtons, DlgIcon, DlgAnswer a) override {
        return a;
    }
};

// Ten years of files in a temporary folder, and an overview model over them.
struct Rig {
    // Members are constructed in the order they stand here, and later ones are handed earlier
    // ones: store takes registry and ur, data takes store and files, model takes data, dialoger,
    // ur and visning. Moving one above something it is given would pass on an object not yet
    // constructed.
    std::string mappe;
    FastUr ur;
    MemoryRegistry registry;
    SettingsStore store{registry, ur};
    platform::PosixDurableFiles files;
    Opkaldsdata data{store, files, ""};
    IngenDialoger dialoger;
    IngenOversigtVisning visning;
    Regional regional = Regional::Danish();
    Oversigt model{OversigtPorte{data, dialoger, ur, visning}, regional};
    // The chosen period spans all ten years, so a load with it takes in every generated file.
    Udvaelgelse periode{Periodevalg::Udvalgt, Fra(), Til(), "", "", true};

    Rig() {
        // The process id keeps the folders of two runs at the same time apart.
        mappe =
            (fs::temp_directory_path() / ("km-bench-oversigt-" + std::to_string(::getpid()))).string() + "/";
        fs::create_directories(mappe);
        // Points the settings at the generated files. The folder name is only known here, after
        // all the members, data included, have been constructed.
        store.WriteString("Start", "Opkaldsmappe", mappe);
        // The constant seed and the fixed order of draws give the same 60 000 calls in every run.
        // Inserting a draw would change all the calls after it.
        std::mt19937 rng(20000101);
        for (int y = kFoersteAar; y < kFoersteAar + kAar; ++y) {
            for (int m = 1; m <= 12; ++m) {
                // A new stream for each month, closed at the end of the loop body. Opening for
                // output without appending empties any file already there.
                std::ofstream out(DatafilNavn(mappe, EncodeDate(y, m, 1)), std::ios::binary);
                for (int i = 0; i < kPosterPrFil; ++i) {
                    TOpkald o;
                    // The day is drawn from 1 to the length of the month, and the added half day
                    // is noon, in step with the 12:00 written to Klokken.
                    o.Start = EncodeDate(y, m, 1 + static_cast<int>(rng() % DaysInMonth(y, m))) + 0.5;
                    o.Klokken = "12:00";
                    o.Forbindelse = "Forbindelse " + std::to_string(rng() % 5);
                    const auto sek = static_cast<std::int32_t>(rng() % 7200);
                    // At most 49 999, which still fits the 16-bit Oere field below, whose limit is
                    // 65 535.
                    const auto oere = static_cast<std::int32_t>(rng() % 50000);
                    o.Tid = VarighedTekst(sek, regional);
                    o.Pris = BeloebTekst(oere);
                    o.Bruger = "Bruger " + std::to_string(rng() % 3);
                    o.Sek = static_cast<std::uint16_t>(sek);
                    o.Oere = static_cast<std::uint16_t>(oere);
                    const OpkaldBytes b = KodOpkald(o);
                    out.write(reinterpret_cast<const char*>(b.data()),
                              static_cast<std::streamsize>(b.size()));
                }
            }
        }
    }
    ~Rig() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }

    // Only reading the files, record by record, as the load does, without making rows.
    std::size_t LaesFiler() {
        std::size_t n = 0;
        // Goes through data, which takes in the settings store, and counts the records so that the
        // reading has a result to return.
        data.IndlaesPeriode(Fra(), Til(), [&n](const TOpkald&) { ++n; });
        return n;
    }
    // The bytes of the files alone, in the chunks the program reads, without looking at a record.
    std::size_t LaesRaat() {
        std::size_t bytes = 0;
        // One reader serves all 120 files. The file names are built here from mappe, so this path
        // does without Opkaldsdata, and the two day arguments of the callback are not needed
        // because whole files are read.
        DatafilLaeser laeser(files);
        GennemgaaMaaneder(Fra(), Til(), [&](int year, int month, int, int) {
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

// Built on the first call and kept until normal exit, when the destructor removes the folder. What
// one case does to the model is still there for the next.
Rig& Faelles() {
    static Rig rig;
    return rig;
}

void BM_LaesFiler(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Faelles().LaesFiler());
    }
}
BENCHMARK(BM_LaesFiler)->Unit(benchmark::kMillisecond);

void BM_IndlaesOversigt(benchmark::State& state) {
    for (auto _ : state) {
        Faelles().Indlaes();
    }
    state.counters["rows"] = Faelles().model.Antal();
}
BENCHMARK(BM_IndlaesOversigt)->Unit(benchmark::kMillisecond);

void BM_SorterPris(benchmark::State& state) {
    // Loads here as well, so that the case has rows to sort even when a filter selects it alone.
    Faelles().Indlaes();
    for (auto _ : state) {
        // Only the first iteration sorts rows in the order the load gave. Each later one starts
        // from what the previous sort left.
        Faelles().model.Sorter(kPrisKolonne);
    }
}
BENCHMARK(BM_SorterPris)->Unit(benchmark::kMillisecond);

void BM_OpdaterStatistik(benchmark::State& state) {
    // The recount needs loaded rows, and loading them before the loop keeps that cost out of the
    // result.
    Faelles().Indlaes();
    for (auto _ : state) {
        Faelles().model.OpdaterStatistik(true);
    }
}
BENCHMARK(BM_OpdaterStatistik)->Unit(benchmark::kMillisecond);

void BM_FyldMaaneder(benchmark::State& state) {
    Rig& rig = Faelles();
    for (auto _ : state) {
        // Works from the files and the folder alone, so no load of the model is needed first.
        benchmark::DoNotOptimize(FyldMaaneder(rig.files, rig.mappe, Til(), rig.regional)->Raekker.size());
    }
}
BENCHMARK(BM_FyldMaaneder)->Unit(benchmark::kMillisecond);

// Times a single run of f in milliseconds. The steady clock cannot be set back, so an adjustment
// of the system time does not disturb the difference.
template <class F> double Ms(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int Sammenlign() {
    Rig& rig = Faelles();
    rig.LaesFiler(); // warm the page cache, as every later run finds it
    const double raat = Ms([&] { benchmark::DoNotOptimize(rig.LaesRaat()); });
    const double laes = Ms([&] { benchmark::DoNotOptimize(rig.LaesFiler()); });
    // Must come before the next two measurements, which work on the rows it leaves in the model.
    const double indlaes = Ms([&] { rig.Indlaes(); });
    const double sorter = Ms([&] { rig.model.Sorter(kPrisKolonne); });
    const double stat = Ms([&] { rig.model.OpdaterStatistik(true); });
    // Declared outside the lambda so that the count of months survives the timing and can be
    // printed.
    std::size_t maaneder = 0;
    const double fyld =
        Ms([&] { maaneder = FyldMaaneder(rig.files, rig.mappe, Til(), rig.regional)->Raekker.size(); });
    std::printf("rows %d\n", rig.model.Antal());
    std::printf("read bytes only      %8.2f ms\n", raat);
    std::printf("read records only    %8.2f ms   (each record decoded, no row made)\n", laes);
    // The load is shown against both yardsticks. With 30 ms for the load, 15 ms for the records
    // and 10 ms for the bytes it prints 2.00 x and 3.00 x.
    std::printf("load into overview   %8.2f ms   %.2f x reading records, %.2f x reading bytes (limit 3 x)\n",
                indlaes, indlaes / laes, indlaes / raat);
    // The figure in brackets is the share of the limit used: 25 ms against 100 ms prints 0.25.
    std::printf("sort by Pris         %8.2f ms   limit 100 ms (%.2f of it)\n", sorter, sorter / 100.0);
    std::printf("statistics recount   %8.2f ms   limit 10 ms (%.2f of it)\n", stat, stat / 10.0);
    std::printf("month overview       %8.2f ms   %.2f x reading bytes (limit 3 x), %zu months\n", fyld,
                fyld / raat, maaneder);
    // The limits are printed for the reader to judge and do not affect the exit code.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Recognised only as the first argument, and handled before the library is initialised, so
    // Google Benchmark never sees it.
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        return Sammenlign();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
