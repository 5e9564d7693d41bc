// PrefStore: how many writes a second reach the file, how long a frame ever waits on the store
// (paced frames while the writer commits and checkpoints), and a cache hit against the prepared
// SQLite select it saves.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/report.h"
#include "common/scratch_dir.h"
#include "platform/prefs/pref_store.h"

namespace {

using bench::ScratchDir;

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

// Keys shaped like the game's, more of them than the frames in flight write, so no write is folded
// into a later one of the same key before it is saved.
constexpr std::size_t kWriteKeys = 1024;
constexpr int kWritesPerFrame = 8;
constexpr int kFramesPerFlush = 1000;
const std::string& WriteKey(std::size_t i) {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (std::size_t k = 0; k < kWriteKeys; ++k) made.push_back("MyLevelno_Station" + std::to_string(k) + "0");
        return made;
    }();
    return keys[i % kWriteKeys];
}

// One iteration: 1,000 frames of 8 writes, then waiting until all of them are in the file.
void BM_PrefsWrite(benchmark::State& state) {
    ScratchDir dir;
    engine::PrefDatabase store(dir.path());
    std::int32_t value = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFramesPerFlush; ++frame) {
            for (int w = 0; w < kWritesPerFrame; ++w, ++value) store.SetInt(WriteKey(static_cast<std::size_t>(value)), value);
            store.CommitFrame();
        }
        store.Flush();
    }
    if (!store.LastError().empty()) state.SkipWithError(store.LastError().c_str());
    state.SetItemsProcessed(state.iterations() * kFramesPerFlush * kWritesPerFrame);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMillisecond);

// Frames paced 2 ms apart (eight times the game's rate), each writing 8 keys with a 60-byte string
// among them, long enough for several WAL checkpoints. Counts the longest a frame spent in the
// store (its writes and its CommitFrame), with the frame ended the store's way or, for comparison,
// saved in-line on the frame thread (Flush) as a write-through store does.
void FrameBlock(benchmark::State& state, bool inline_save) {
    constexpr int kFrames = 2000;
    double longest_ms = 0;
    for (auto _ : state) {
        ScratchDir dir;
        engine::PrefDatabase store(dir.path());
        std::int32_t value = 0;
        auto next = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            for (int w = 0; w < kWritesPerFrame - 1; ++w, ++value) store.SetInt(WriteKey(static_cast<std::size_t>(value)), value);
            store.SetString(WriteKey(static_cast<std::size_t>(value++)), std::string(60, 'a' + frame % 26));
            inline_save ? store.Flush() : store.CommitFrame();
            longest_ms = std::max(longest_ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            next += std::chrono::milliseconds(2);
            std::this_thread::sleep_until(next);
        }
        store.Flush();
        if (!store.LastError().empty()) state.SkipWithError(store.LastError().c_str());
    }
    state.counters["longest_ms"] = longest_ms;
}
void BM_PrefsFrameBlock(benchmark::State& state) { FrameBlock(state, false); }
void BM_PrefsFrameBlockInlineSave(benchmark::State& state) { FrameBlock(state, true); }
BENCHMARK(BM_PrefsFrameBlock)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrefsFrameBlockInlineSave)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    const double write_ns = results.NanosPerIteration("BM_PrefsWrite") / (kFramesPerFlush * kWritesPerFrame);
    const double read_ns = results.NanosPerIteration("BM_PrefsReadCached");
    bench::Figure("prefs_write_per_s", 1e9 / write_ns, "writes/s");
    bench::Note("prefs writes: 8 a frame to keys not rewritten while in flight, each frame handed to the writer "
                "thread, counted until all are committed to the WAL (synchronous=NORMAL) and so survive a killed "
                "process; a power cut may drop the frames since the last checkpoint but cannot corrupt the file");
    bench::Figure("prefs_frame_block_ms", results.Counter("BM_PrefsFrameBlock/iterations:1", "longest_ms"), "ms");
    bench::Figure("prefs_frame_block_inline_save_ms",
                  results.Counter("BM_PrefsFrameBlockInlineSave/iterations:1", "longest_ms"), "ms");
    bench::Note("prefs frame block: the longest of 2,000 frames (2 ms apart, 8 writes each) spent in the store; "
                "inline_save saves each frame on the frame thread, checkpoints included, for comparison");
    bench::Figure("prefs_read_per_s", 1e9 / read_ns, "reads/s");
    bench::Ratio("prefs_cache_hit_vs_sqlite_select", results.NanosPerIteration("BM_SqlitePreparedSelect") / read_ns);
    bench::Note("prefs_cache_hit_vs_sqlite_select: a read from the store's memory copy against the prepared SQLite "
                "select of the same key it saves; not like for like, it shows what the copy is worth");
});

}  // namespace
