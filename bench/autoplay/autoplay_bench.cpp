// How fast the autoplay bot plays: 30 game minutes of farm 0 from a fresh store, headless at fixed
// frames of 1/60 s, the bot's looks and hands included, on one core. Also how much of that time is
// the bot's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/autoplay/bot.h"
#include "common/report.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"
#include "platform/visual/graphics.h"

namespace {

// 30 minutes are 1,800 game seconds. The loop bound and the summary both use this constant, so the
// speed-up keeps matching the length played.
constexpr double kGameSeconds = 30 * 60;
// The summary finds the run by this exact string. The suffix comes from Iterations(1) below, so a
// change there must be repeated here, or the lookup throws and this program's figures are left
// out.
constexpr const char* kName = "BM_Autoplay30GameMinutes/iterations:1";  // as Google Benchmark names it

void BM_Autoplay30GameMinutes(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Graphics::SetFramesDrawn(false);  // headless, as the game's own headless runs
    auto assets = std::make_shared<engine::DirectoryAssets>(std::filesystem::path(FARM_SOURCE_DIR) / "assets");
    using Clock = std::chrono::steady_clock;
    // The bot's time is a part of the whole, not an addition to it: both sums grow inside the same
    // loop.
    double botSeconds = 0, allSeconds = 0;
    for (auto _ : state) {
        // Resetting, loading and making the bot stay outside the measured time. The clock for
        // allSeconds also starts after them, so the share compares play with play.
        state.PauseTiming();
        engine::Engine::Get().Reset();
        engine::Random::InitState(1);
        engine::PrefStore::UseInMemory();
        engine::Assets::Use(assets);
        if (engine::LoadResult r = engine::SceneManager::Configure(GameRegistry(), assets); !r) state.SkipWithError(r.error.c_str());
        // Set after the in-memory store is chosen, so it lands there, and before the scene loads.
        engine::PrefStore::SetInt("main_levelno", 0);
        if (engine::LoadResult r = engine::SceneManager::LoadSceneNow(0); !r) state.SkipWithError(r.error.c_str());
        autoplay::Bot bot(1);
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        // The end is judged by game time, not wall time. At 1/60 s a frame, 1,800 s take about
        // 108,000 steps.
        while (engine::Time::timeAsDouble() < kGameSeconds) {
            // Just BeforeFrame runs between the two clock readings; the engine step counts towards
            // allSeconds alone.
            Clock::time_point before = Clock::now();
            bot.BeforeFrame();
            botSeconds += std::chrono::duration<double>(Clock::now() - before).count();
            engine::Engine::Get().Step(engine::Engine::kHeadlessFrame);
        }
        allSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(bot.record().cash());
    }
    state.counters["bot_share"] = allSeconds > 0 ? botSeconds / allSeconds : 0;
    engine::Engine::Get().Reset();
    engine::PrefStore::Close();
}
BENCHMARK(BM_Autoplay30GameMinutes)->Unit(benchmark::kSecond)->Iterations(1);

const bench::Summary summary([](const bench::Results& results) {
    // A run of 20 wall seconds gives a speed-up of 1800 / 20 = 90, and 20 * 3600 / 1800 = 40 wall
    // seconds per game hour.
    double wallSeconds = results.NanosPerIteration(kName) / 1e9;
    bench::Figure("autoplay_speedup", kGameSeconds / wallSeconds, "game seconds per wall second");
    bench::Figure("autoplay_wall_seconds_per_game_hour", wallSeconds * 3600 / kGameSeconds, "s");
    bench::Figure("autoplay_bot_share", 100 * results.Counter(kName, "bot_share"), "% of the frame time");
});

}  // namespace
