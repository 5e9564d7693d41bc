// A frame of game logic on a full farm 0 while the bot plays it for ten game minutes.
//
// The saved game is fixed (full_farm0_prefs.json beside this file, so the workload changes only
// when farm 0's scene does): what two game hours of the bot left on farm 0, every station bought
// (both fields, both cow pens, the rack and the table) and the cash set to 0. The bot cuts, feeds
// both pens, collects milk, stocks the rack and the table, picks up the customers' cash and, once
// it has the 2,000 the gate to the next farm costs (near the end of the ten minutes), buys the
// gate and walks out. The store is the real SQLite one in a scratch directory, so saving is part
// of every frame. Farm 0's level scene is loaded directly; the ten minutes start after its first game
// second (the level's start-up: every station's Start, the first navigation grid), and only
// frames that begin and end on farm 0's scene are counted (not the frame that loads the next farm,
// nor any after it); the figures say how many frames that was.
// Each frame's Engine::Step is timed in the frame thread's CPU time: the bot's own looking and
// steering and the store's writer thread are not in it. Each statistic is the median of 3 runs.
//
// The busy farm is the same saved game with the ice-cream factory and its rack bought and the three
// workers hired, each copied three times more as the measured minutes begin (12 workers: four
// produce carriers, four grass feeders, four ice-cream carriers, all walking with re-pathing and
// keeping apart), and take-away customers added up to 30. Its frame is set against the full farm's.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay/bot.h"
#include "common/report.h"
#include "common/saved_game.h"
#include "common/scratch_dir.h"
#include "game/game_components.h"
#include "game/selling/customer.h"
#include "game/selling/customer_manager.h"
#include "game/workers/helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"

using namespace engine;

namespace {

constexpr int kFarmZeroScene = 2;
constexpr double kStartUpSeconds = 1;
constexpr double kMeasuredSeconds = 10 * 60;
constexpr int kRuns = 3;
constexpr const char* kName = "BM_FullFarmFrame/iterations:1";  // as Google Benchmark names it
constexpr const char* kBusyName = "BM_BusyFarmFrame/iterations:1";
constexpr int kWorkerCopies = 3;  // of each hired worker: 3 hired, 12 at work
constexpr int kCustomers = 30;

// What the busy farm has bought beyond the full farm's saved game.
constexpr const char* kBusyKeys[] = {"unlock_FactoryZone10", "unlock_RackZone10", "unlock_WorkerZone10",
                                     "unlock_WorkerZone20", "unlock_WorkerZone30"};

double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct RunStats {
    double mean_us = 0, p99_us = 0, max_us = 0;
    int frames = 0, objects = 0, most_customers = 0, workers = 0;
};

// Twelve workers and thirty customers: the hired workers copied beside themselves, and take-away
// customers (each replaced when it leaves) added to those the farm has.
void CrowdTheFarm() {
    for (Helper* worker : FindObjectsOfType<Helper>()) {
        GameObject* original = worker->gameObject();
        const Vector3 at = original->transform()->position();
        for (int copy = 1; copy <= kWorkerCopies; ++copy)
            Instantiate(original, at + Vector3{0.8f * static_cast<float>(copy), 0, 0}, original->transform()->rotation(),
                        original->transform()->parent());
    }
    const int customers = static_cast<int>(FindObjectsOfType<Customer>().size());
    if (CustomerManager* manager = FindObjectOfType<CustomerManager>(); manager != nullptr && customers < kCustomers)
        manager->GenerateCustomer(kCustomers - customers, false);
}

RunStats PlayOnce(const std::shared_ptr<DirectoryAssets>& assets, bool busy) {
    bench::ScratchDir dir;
    Engine::Get().Reset();
    PrefStore::Open(dir.path());
    bench::LoadFullFarmZeroSave(FARM_SOURCE_DIR);
    if (busy)
        for (const char* key : kBusyKeys) PrefStore::SetInt(key, 1);
    if (busy) PrefStore::SetInt("MyLevelNo_IceCreamRack10", 0);
    Assets::Use(assets);
    if (LoadResult configured = SceneManager::Configure(GameRegistry(), assets); !configured) throw std::runtime_error(configured.error);
    Random::InitState(1);
    if (LoadResult loaded = SceneManager::LoadSceneNow(kFarmZeroScene); !loaded) throw std::runtime_error(loaded.error);
    autoplay::Bot bot(1);
    std::vector<double> frames;
    RunStats stats;
    const auto onFarmZero = [] { return SceneManager::GetActiveScene().buildIndex == kFarmZeroScene; };
    double measuredFrom = -1;  // game time at which the measured minutes begin
    while (measuredFrom < 0 || Time::timeAsDouble() < measuredFrom + kMeasuredSeconds) {
        if (measuredFrom < 0 && Time::timeAsDouble() > kStartUpSeconds + 1)
            throw std::runtime_error("farm 0's scene never became the active one");
        bot.BeforeFrame();
        const bool startsOnFarmZero = onFarmZero();
        if (startsOnFarmZero && measuredFrom < 0) measuredFrom = Time::timeAsDouble() + kStartUpSeconds;
        const bool measured = startsOnFarmZero && Time::timeAsDouble() >= measuredFrom;
        if (busy && measured && frames.empty()) {
            CrowdTheFarm();
            stats.workers = static_cast<int>(FindObjectsOfType<Helper>().size());
        }
        const double before = ThreadCpuMicros();
        Engine::Get().Step(Engine::kHeadlessFrame);
        const double spent = ThreadCpuMicros() - before;
        if (!measured || !onFarmZero()) continue;
        frames.push_back(spent);
        if (frames.size() % 600 == 0)
            stats.most_customers = std::max(stats.most_customers, static_cast<int>(FindObjectsOfType<Customer>().size()));
    }
    PrefStore::Current().Flush();
    if (std::string error = PrefStore::Current().LastError(); !error.empty()) throw std::runtime_error(error);
    Engine::Get().ForEachObject([&stats](GameObject*) { ++stats.objects; });
    Engine::Get().Reset();
    PrefStore::Close();

    stats.frames = static_cast<int>(frames.size());
    double total = 0;
    for (double us : frames) total += us;
    stats.mean_us = total / stats.frames;
    std::sort(frames.begin(), frames.end());
    stats.p99_us = frames[static_cast<std::size_t>(0.99 * (stats.frames - 1))];
    stats.max_us = frames.back();
    return stats;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PlayRuns(benchmark::State& state, bool busy) {
    Log::SetMinimumLevel(LogLevel::Error);
    auto assets = std::make_shared<DirectoryAssets>(std::filesystem::path(FARM_SOURCE_DIR) / "assets");
    std::vector<RunStats> runs;
    for (auto _ : state) {
        try {
            for (int run = 0; run < kRuns; ++run) runs.push_back(PlayOnce(assets, busy));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    const auto median = [&runs](double RunStats::*field) {
        std::vector<double> values;
        for (const RunStats& run : runs) values.push_back(run.*field);
        return Median(values);
    };
    state.counters["mean_us"] = median(&RunStats::mean_us);
    state.counters["p99_us"] = median(&RunStats::p99_us);
    state.counters["max_us"] = median(&RunStats::max_us);
    state.counters["frames"] = runs.front().frames;
    state.counters["objects"] = runs.front().objects;
    state.counters["customers"] = runs.front().most_customers;
    state.counters["workers"] = runs.front().workers;
}

void BM_FullFarmFrame(benchmark::State& state) { PlayRuns(state, false); }
void BM_BusyFarmFrame(benchmark::State& state) { PlayRuns(state, true); }
BENCHMARK(BM_FullFarmFrame)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BusyFarmFrame)->Unit(benchmark::kSecond)->Iterations(1);

const bench::Summary summary([](const bench::Results& r) {
    const double mean = r.Counter(kName, "mean_us");
    bench::Figure("farm_frame_us", mean, "us");
    bench::Figure("farm_frame_p99_us", r.Counter(kName, "p99_us"), "us");
    bench::Figure("farm_frame_max_us", r.Counter(kName, "max_us"), "us");
    bench::Figure("farm_frame_budget_percent", mean / (Engine::kHeadlessFrame * 1e6) * 100, "%");
    bench::Figure("farm_frames_per_run", r.Counter(kName, "frames"), "frames");
    bench::Figure("farm_objects", r.Counter(kName, "objects"), "objects");
    bench::Figure("farm_most_customers", r.Counter(kName, "customers"), "customers");
    bench::Note("farm frame: thread CPU time of Engine::Step on farm 0 with every station bought, the bot playing "
                "(and buying the gate near the end), the real SQLite store; frames on farm 0 within 10 game minutes, "
                "median of 3 runs");
    if (!r.Has(kBusyName)) return;
    const double busy = r.Counter(kBusyName, "mean_us");
    bench::Figure("busy_farm_frame_us", busy, "us");
    bench::Figure("busy_farm_frame_max_us", r.Counter(kBusyName, "max_us"), "us");
    bench::Figure("busy_farm_frame_times_full_farm", busy / mean, "x");
    bench::Figure("busy_farm_workers", r.Counter(kBusyName, "workers"), "workers");
    bench::Figure("busy_farm_most_customers", r.Counter(kBusyName, "customers"), "customers");
    bench::Note("busy farm: the same with the factory and its rack bought, 12 workers at work and 30 customers");
});

}  // namespace
