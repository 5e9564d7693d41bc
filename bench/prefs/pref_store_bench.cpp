// PrefStore write-through and cached reads, against a prepared SQLite select of the same keys.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/report.h"
#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory on the same disk as the usual temporary files.
class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/farm-prefs-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Keys shaped like the game's: a prefix and an object identity.
constexpr std::size_t kKeyCount = 64;
const std::array<std::string, kKeyCount>& Keys() {
    static const std::array<std::string, kKeyCount> keys = [] {
        std::array<std::string, kKeyCount> made;
        for (std::size_t i = 0; i < kKeyCount; ++i) made[i] = "CowMilkSavedCowPen" + std::to_string(i) + "1";
        return made;
    }();
    return keys;
}

void BM_PrefsWrite(benchmark::State& state) {
    ScratchDir dir;
    engine::PrefDatabase store(dir.path());
    std::int32_t value = 0;
    for (auto _ : state) {
        store.SetInt(Keys()[static_cast<std::size_t>(value) % kKeyCount], value);
        ++value;
    }
    if (!store.LastError().empty()) state.SkipWithError(store.LastError().c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWrite);

void BM_PrefsReadCached(benchmark::State& state) {
    ScratchDir dir;
    engine::PrefDatabase store(dir.path());
    for (std::size_t i = 0; i < kKeyCount; ++i) store.SetInt(Keys()[i], static_cast<std::int32_t>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(Keys()[i++ % kKeyCount], -1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsReadCached);

// The peer: the same rows in a file of the same layout, read through a prepared select.
void BM_SqlitePreparedSelect(benchmark::State& state) {
    ScratchDir dir;
    { engine::PrefDatabase(dir.path()).SetInt(Keys()[0], 0); }  // same file layout and pragmas
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir.path() / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 0, ?2)", -1, &insert, nullptr);
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        sqlite3_bind_text(insert, 1, Keys()[i].data(), static_cast<int>(Keys()[i].size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, static_cast<int>(i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v3(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select,
                       nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = Keys()[i++ % kKeyCount];
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = -1;
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 0) value = sqlite3_column_int(select, 1);
        sqlite3_reset(select);
        benchmark::DoNotOptimize(value);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqlitePreparedSelect);

const bench::Summary summary([](const bench::Results& results) {
    const double write_ns = results.NanosPerIteration("BM_PrefsWrite");
    const double read_ns = results.NanosPerIteration("BM_PrefsReadCached");
    bench::Figure("prefs_write_per_s", 1e9 / write_ns, "writes/s");
    bench::Note("prefs writes: one SQLite transaction per write, committed to the WAL (synchronous=NORMAL) before "
                "SetInt returns, so each survives a killed process; a power cut may drop the writes since the last "
                "checkpoint but cannot corrupt the file");
    bench::Figure("prefs_read_per_s", 1e9 / read_ns, "reads/s");
    bench::Ratio("prefs_read_vs_sqlite", results.NanosPerIteration("BM_SqlitePreparedSelect") / read_ns);
});

}  // namespace
