// Reading the settings hive: 40 values of a key four parts deep, as the program reads "Start" at its start,
// each read on its own outside any batch (so each takes and drops SQLite's locks); read again unchanged (the
// hive answers from what it kept, as at every tick) and after another program's commit.
//
//   bench_registry [benchmark flags]   the adapter's reads, beside a plain sqlite3 loop of one statement per
//                                      read (the limit) and one of a statement per key path part (the
//                                      reading before); the ratios to the limit are printed at the end, of
//                                      5 interleaved repetitions unless the flags give others;
//                                      and the hive's open alone and with a first read of each kind and
//                                      depth a start reads (what preparing the reads costs at a start),
//                                      and with all the reads of a start

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include "common/Text.h"
#include "platform/sqlite/SqliteRegistry.h"
#include "settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using km::platform::SqliteRegistry;

constexpr int kValues = 40;
const std::string kKey = std::string(km::kSettingsRoot) + "\\Start";

std::string Name(int i) {
    return "Indstilling" + std::to_string(i);
}

// A hive file with the values, made once for all the cases.
struct Hive {
    fs::path folder = fs::temp_directory_path() / ("km-bench-registry-" + std::to_string(::getpid()));
    std::string file = (folder / "kaldometer.hive").string();
    std::vector<std::string> folded; // the value names as stored for lookup

    Hive() {
        fs::create_directories(folder);
        auto r = SqliteRegistry::Open(file);
        for (int i = 0; i < kValues; ++i) {
            if (!r.registry || !r.registry->WriteString(kKey, Name(i), std::to_string(i * 7))) {
                std::fprintf(stderr, "the hive %s cannot be written\n", file.c_str());
                std::exit(2);
            }
            folded.push_back(km::FoldCase(Name(i)));
        }
    }
    ~Hive() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Hive& TheHive() {
    static Hive hive;
    return hive;
}

// A plain connection with its statements prepared, as the limit.
class Plain {
public:
    explicit Plain(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Plain() {
        for (sqlite3_stmt* s : kept_) {
            sqlite3_finalize(s);
        }
        sqlite3_close(db_);
    }
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;

    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        kept_.push_back(s);
        return s;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> kept_;
};

void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// One step of a statement whose first column is an id.
std::int64_t StepId(sqlite3_stmt* s) {
    const std::int64_t id = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return id;
}

std::string StepText(sqlite3_stmt* s) {
    std::string text;
    if (sqlite3_step(s) == SQLITE_ROW) {
        text.assign(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_reset(s);
    return text;
}

void BM_HiveReads(benchmark::State& state) {
    auto r = SqliteRegistry::Open(TheHive().file);
    SqliteRegistry& hive = *r.registry;
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            benchmark::DoNotOptimize(hive.ReadString(kKey, Name(i)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_HiveReads)->Unit(benchmark::kMicrosecond);

// The same reads after another program committed (untimed): the hive's kept values are all read again, as
// the reads of a start or after a change are.
void BM_HiveReadsAfterAChange(benchmark::State& state) {
    auto r = SqliteRegistry::Open(TheHive().file);
    auto other = SqliteRegistry::Open(TheHive().file);
    SqliteRegistry& hive = *r.registry;
    int change = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)other.registry->WriteString(kKey + std::string("\\Andet"), "x", std::to_string(++change));
        state.ResumeTiming();
        for (int i = 0; i < kValues; ++i) {
            benchmark::DoNotOptimize(hive.ReadString(kKey, Name(i)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_HiveReadsAfterAChange)->Unit(benchmark::kMicrosecond);

// The limit: the key's id known, one statement per value.
void BM_PlainOneStatementPerRead(benchmark::State& state) {
    const Hive& h = TheHive();
    Plain plain(h.file);
    sqlite3_stmt* const key = plain.Prepare("SELECT key FROM vals WHERE folded = ?1");
    BindText(key, 1, h.folded[0]);
    const std::int64_t id = StepId(key);
    sqlite3_stmt* const read = plain.Prepare("SELECT data FROM vals WHERE key = ?1 AND folded = ?2");
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            sqlite3_bind_int64(read, 1, id);
            BindText(read, 2, h.folded[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(StepText(read));
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_PlainOneStatementPerRead)->Unit(benchmark::kMicrosecond);

// The reading before: one statement per part of the key path, then one for the value.
void BM_PlainStatementPerPart(benchmark::State& state) {
    const Hive& h = TheHive();
    Plain plain(h.file);
    sqlite3_stmt* const find = plain.Prepare("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
    sqlite3_stmt* const read = plain.Prepare("SELECT data FROM vals WHERE key = ?1 AND folded = ?2");
    std::vector<std::string> parts;
    for (const std::string& part : km::SplitKeyPath(kKey)) {
        parts.push_back(km::FoldCase(part));
    }
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            std::int64_t id = 1;
            for (const std::string& part : parts) {
                sqlite3_bind_int64(find, 1, id);
                BindText(find, 2, part);
                id = StepId(find);
            }
            sqlite3_bind_int64(read, 1, id);
            BindText(read, 2, h.folded[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(StepText(read));
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_PlainStatementPerPart)->Unit(benchmark::kMicrosecond);

// The reads a start makes first: each kind of read at the depths it uses, on keys that exist or not.
void FirstReads(SqliteRegistry& hive) {
    const std::string root = km::kSettingsRoot;
    const std::string connection = root + "\\Forbindelser\\KM_Demo Internet";
    for (const std::string& key : {root, kKey, connection, connection + "\\Takster"}) {
        benchmark::DoNotOptimize(hive.ReadString(key, Name(0)));
        benchmark::DoNotOptimize(hive.SubKeys(key));
    }
    benchmark::DoNotOptimize(hive.ValueNames(kKey));
    benchmark::DoNotOptimize(hive.KeyExists(connection));
}

void BM_OpenHive(benchmark::State& state) {
    const Hive& h = TheHive();
    for (auto _ : state) {
        auto r = SqliteRegistry::Open(h.file);
        benchmark::DoNotOptimize(r.registry.get());
    }
}
BENCHMARK(BM_OpenHive)->Unit(benchmark::kMicrosecond);

void BM_OpenHiveAndFirstReads(benchmark::State& state) {
    const Hive& h = TheHive();
    for (auto _ : state) {
        auto r = SqliteRegistry::Open(h.file);
        FirstReads(*r.registry);
    }
}
BENCHMARK(BM_OpenHiveAndFirstReads)->Unit(benchmark::kMicrosecond);

// A start's reading of the hive as a whole: the open, the first reads, and the ~135 reads that follow them
// (about a quarter of them of a connection's values whose key is missing).
void BM_OpenHiveAndStartReads(benchmark::State& state) {
    const Hive& h = TheHive();
    const std::string connection = std::string(km::kSettingsRoot) + "\\Forbindelser\\KM_Demo Internet";
    for (auto _ : state) {
        auto r = SqliteRegistry::Open(h.file);
        FirstReads(*r.registry);
        for (int i = 0; i < 100; ++i) {
            benchmark::DoNotOptimize(r.registry->ReadString(kKey, Name(i % kValues)));
        }
        for (int i = 0; i < 35; ++i) {
            benchmark::DoNotOptimize(r.registry->ReadString(connection, Name(i)));
        }
    }
}
BENCHMARK(BM_OpenHiveAndStartReads)->Unit(benchmark::kMicrosecond);

// The same reads once more on the open hive: what they cost without preparing.
void BM_FirstReadsPrepared(benchmark::State& state) {
    auto r = SqliteRegistry::Open(TheHive().file);
    FirstReads(*r.registry);
    for (auto _ : state) {
        FirstReads(*r.registry);
    }
}
BENCHMARK(BM_FirstReadsPrepared)->Unit(benchmark::kMicrosecond);

// The console's table, then each case's time per read beside the limit's: the median of the repetitions,
// and the ratio of the medians with the lowest and highest ratio of one repetition to the limit's same one.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The open's cases are whole starts, not reads of the 40 values.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                run.run_name.function_name.find("Open") == std::string::npos &&
                run.run_name.function_name.find("First") == std::string::npos) {
                std::vector<double>& us = perRead_[run.run_name.function_name];
                const auto i = static_cast<std::size_t>(run.repetition_index);
                us.resize(std::max(us.size(), i + 1));
                us[i] = run.GetAdjustedRealTime() / kValues;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        const auto limit = perRead_.find("BM_PlainOneStatementPerRead");
        if (limit == perRead_.end()) {
            return;
        }
        std::printf("\n%zu repetitions, interleaved\n%-30s %12s %10s %18s\n", limit->second.size(),
                    "per read", "median us", "ratio", "ratio min..max");
        for (const auto& [name, us] : perRead_) {
            double lo = 1e300;
            double hi = 0;
            for (std::size_t i = 0; i < us.size() && i < limit->second.size(); ++i) {
                lo = std::min(lo, us[i] / limit->second[i]);
                hi = std::max(hi, us[i] / limit->second[i]);
            }
            std::printf("%-30s %12.2f %10.2f %8.2f..%-8.2f%s\n", name.c_str(), Median(us),
                        Median(us) / Median(limit->second), lo, hi,
                        name == limit->first ? "   (the limit)" : "");
        }
    }

private:
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> perRead_;
};

} // namespace

int main(int argc, char** argv) {
    // Repeated, the repetitions of the cases interleaved, unless the flags say otherwise: one run of each
    // would let a busy moment of the machine decide the ratio.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    const auto given = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(),
                           [&](const char* a) { return std::strstr(a, flag) != nullptr; });
    };
    if (!given("--benchmark_repetitions")) {
        args.push_back(repetitions.data());
    }
    if (!given("--benchmark_enable_random_interleaving")) {
        args.push_back(interleaved.data());
    }
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    argc = n;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
