// Totals over years of call data files: 12 monthly files of 500 records a year (ten years unless told).
//
//   bench_calllog [benchmark flags]     Google Benchmark over ten years generated into a temporary folder
//   bench_calllog --generate DIR [N]    writes N years of files, and for ten years rows.csv (for the
//                                       comparison script)
//   bench_calllog --sum DIR [N]         one SummerPeriode over the N years, printed as "SECONDS ORE"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "calllog/Datafiler.h"
#include "common/DateTime.h"
#include "common/Faelles.h"
#include "platform/posix/PosixDurableFiles.h"

namespace {

namespace fs = std::filesystem;

// Generates months of call records that come out the same on each run of one build, then times
// km::SummerPeriode over them beside bare POSIX reads of the same files. Both benchmarks get their
// folder from Data(), which fills it on first use, ahead of the timed loops, and keeps it until
// the process ends. The command-line modes are handled in main before Google Benchmark is
// initialised. They share Generate and the date helpers with the benchmarks, so a folder written
// for N years is summed over exactly those N years.
constexpr int kFirstYear = 2000;
constexpr int kYears = 10; // for the Google Benchmark
constexpr int kRecordsPerFile = 500;

km::TDateTime FirstDay() {
    return km::EncodeDate(kFirstYear, 1, 1);
}
// The range includes its first year, hence the minus one: 10 years from 2000 end on 31 December
// 2009.
km::TDateTime LastDay(int years = kYears) {
    return km::EncodeDate(kFirstYear + years - 1, 12, 31);
}

std::size_t FileBytes() {
    return km::kOpkaldBytes * kRecordsPerFile;
}

// Writes the data files into folder (ending with "/"), and the same rows as CSV when csv is given.
void Generate(const std::string& folder, std::FILE* csv, int years = kYears) {
    // The fixed seed repeats the same rows at every run. Adding or removing a draw below shifts
    // all records after it, and with them the expected totals.
    std::mt19937 rng(19990315);
    std::vector<std::uint8_t> file;
    file.reserve(FileBytes());
    for (int y = kFirstYear; y < kFirstYear + years; ++y) {
        for (int m = 1; m <= 12; ++m) {
            file.clear();
            const int days = km::DaysInMonth(y, m);
            for (int i = 0; i < kRecordsPerFile; ++i) {
                km::TOpkald o;
                o.Status = rng() % 20 == 0 ? 0 : 1;
                // The remainder is 0 to days - 1, so adding 1 stays inside the month. The time of
                // day is a fraction of a day: second 43200 of 86400 adds 0.5, which is noon.
                o.Start = km::EncodeDate(y, m, 1 + static_cast<int>(rng() % days)) +
                          static_cast<double>(rng() % 86400) / 86400.0;
                o.Klokken = km::FormatDateTime("hh:nn", o.Start, km::Regional::Danish());
                o.Forbindelse = "Forbindelse " + std::to_string(rng() % 5);
                // At most 7199 seconds and 4999 for the amount, so the casts to 16 bits below lose
                // nothing.
                const std::int32_t sek = static_cast<std::int32_t>(rng() % 7200);
                const std::int32_t oere = static_cast<std::int32_t>(rng() % 5000);
                o.Tid = km::VarighedTekst(sek, km::Regional::Danish());
                o.Pris = km::BeloebTekst(oere);
                o.Bruger = "Bruger";
                o.Sek = static_cast<std::uint16_t>(sek);
                o.Oere = static_cast<std::uint16_t>(oere);
                const km::OpkaldBytes b = km::KodOpkald(o);
                file.insert(file.end(), b.begin(), b.end());
                if (csv != nullptr) {
                    // Seventeen significant digits let a double be read back from the text
                    // exactly.
                    std::fprintf(csv, "%.17g,%d,%d,%d\n", o.Start, o.Status, o.Sek, o.Oere);
                }
            }
            std::ofstream out(km::DatafilNavn(folder, km::EncodeDate(y, m, 1)),
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
    }
}

struct Folder {
    std::string path;
    Folder() {
        path = (fs::temp_directory_path() / ("km-bench-" + std::to_string(std::random_device{}()))).string() +
               "/";
        fs::create_directories(path);
        Generate(path, nullptr);
    }
    ~Folder() {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The local static is built at the first call and destroyed at exit. The --generate and --sum
// modes never get here, so they create no temporary folder.
const Folder& Data() {
    static const Folder folder;
    return folder;
}

// As the program reads: through the durable-files adapter, page-aligned chunks.
void BM_SummerPeriode(benchmark::State& state) {
    const std::string& folder = Data().path;
    km::platform::PosixDurableFiles files;
    for (auto _ : state) {
        benchmark::DoNotOptimize(km::SummerPeriode(files, folder, FirstDay(), LastDay()));
    }
    // One iteration covers 12 * 10 * 500 = 60 000 records. The rates are right only while these
    // constants match what Generate writes.
    state.SetItemsProcessed(state.iterations() * 12 * kYears * kRecordsPerFile);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(12 * kYears * FileBytes()));
}
BENCHMARK(BM_SummerPeriode)->Unit(benchmark::kMicrosecond);

// The limit: open, read into a page-aligned buffer and close every file, touching nothing.
void BM_ReadFilesOnly(benchmark::State& state) {
    const std::string& folder = Data().path;
    constexpr std::size_t kBytes = 1 << 20;
    // Memory from the aligned form of new must go back through delete with the same alignment, as
    // after the loop.
    auto* buffer = static_cast<char*>(::operator new (kBytes, std::align_val_t{4096}));
    for (auto _ : state) {
        std::size_t total = 0;
        for (int y = kFirstYear; y < kFirstYear + kYears; ++y) {
            for (int m = 1; m <= 12; ++m) {
                const int fd = ::open(km::DatafilNavn(folder, km::EncodeDate(y, m, 1)).c_str(), O_RDONLY);
                ssize_t n;
                // A read may return less than the buffer holds, so it is repeated until it returns
                // 0 at the end of the file.
                while ((n = ::read(fd, buffer, kBytes)) > 0) {
                    total += static_cast<std::size_t>(n);
                }
                ::close(fd);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    ::operator delete (buffer, std::align_val_t{4096});
}
BENCHMARK(BM_ReadFilesOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    const bool generate = argc >= 3 && std::strcmp(argv[1], "--generate") == 0;
    const bool sum = argc >= 3 && std::strcmp(argv[1], "--sum") == 0;
    if (generate || sum) {
        std::string folder = argv[2];
        // File names are appended directly to the folder, as with rows.csv below, so the separator
        // has to be there.
        if (folder.back() != '/') {
            folder += '/';
        }
        const int years = argc >= 4 ? std::atoi(argv[3]) : kYears;
        // atoi gives 0 for text that is not a number, so such an argument ends here with exit code
        // 2.
        if (years < 1) {
            return 2;
        }
        if (sum) {
            km::platform::PosixDurableFiles files;
            const km::PeriodeSum s = km::SummerPeriode(files, folder, FirstDay(), LastDay(years));
            std::printf("%lld %lld\n", static_cast<long long>(s.Sekunder), static_cast<long long>(s.Oere));
            return 0;
        }
        fs::create_directories(folder);
        // For other year counts csv stays null, and Generate then writes the data files alone.
        std::FILE* csv = years == kYears ? std::fopen((folder + "rows.csv").c_str(), "w") : nullptr;
        Generate(folder, csv, years);
        if (csv != nullptr) {
            std::fclose(csv);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
