// A frame of game logic on a full farm 0: both fields, both cow pens eating into their spots, the
// long rack and both tables with their customers, the farmer walking circles through it all with
// the stick held. Everything the game does in a frame, headless (no drawing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/report.h"
#include "game/game_components.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/scene_manager.h"
#include "platform/input/joystick.h"
#include "platform/prefs/pref_store.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kTurnPerSecond = 0.5f;  // the farmer walks a circle of about 10 units

// What a player has bought after a while on farm 0.
void FullFarmZero() {
    const std::pair<const char*, int> keys[] = {
        {"OneTime", 1},                  {"StartCash_Level0", 1},       {"MainCash", 100000},
        {"unlock_GrassFieldZone10", 1},  {"MyLevelno_GrassField10", 0}, {"unlock_CropFieldZone10", 1},
        {"MyLevelno_CropField10", 1},    {"unlock_PenZone10", 1},       {"unlock_CowPen110", 1},
        {"CowMilkSavedCowPen110", 10},   {"CowFoodSavedCowPen110", 10}, {"unlock_PenZone20", 1},
        {"unlock_CowPen220", 1},         {"CowMilkSavedCowPen220", 10}, {"CowFoodSavedCowPen220", 10},
        {"unlock_RackZone00", 1},        {"unlock_TableZone00", 1}};
    for (const auto& [key, value] : keys) PrefStore::SetInt(key, value);
}

void LoadFullFarm() {
    Engine::Get().Reset();
    PrefStore::UseInMemory();
    FullFarmZero();
    auto assets = std::make_shared<DirectoryAssets>(std::string(FARM_SOURCE_DIR) + "/assets");
    Assets::Use(assets);
    if (LoadResult configured = SceneManager::Configure(GameRegistry(), assets); !configured) std::abort();
    Random::InitState(1);
    if (LoadResult loaded = SceneManager::LoadSceneNow(2); !loaded) std::abort();
}

void HoldStick(Joystick* stick, float t) {
    stick->SetHeldAxes(std::cos(t * kTurnPerSecond), std::sin(t * kTurnPerSecond));
}

void BM_FullFarmFrame(benchmark::State& state) {
    LoadFullFarm();
    Ref<Joystick> stick = FindObjectOfType<Joystick>();
    if (!stick) std::abort();
    float t = 0;
    for (int i = 0; i < 600; ++i, t += kFrame) {  // ten seconds: customers arrive, cows eat
        HoldStick(stick.get(), t);
        Engine::Get().Step(kFrame);
    }
    for (auto _ : state) {
        HoldStick(stick.get(), t);
        Engine::Get().Step(kFrame);
        t += kFrame;
    }
    int objects = 0;
    Engine::Get().ForEachObject([&objects](GameObject*) { ++objects; });
    state.counters["objects"] = objects;
    Engine::Get().Reset();
    PrefStore::Close();
}
BENCHMARK(BM_FullFarmFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

bench::Summary summary([](const bench::Results& r) {
    double us = r.NanosPerIteration("BM_FullFarmFrame/iterations:3000") / 1000;
    bench::Figure("farm_frame_us", us, "us");
    bench::Figure("farm_frame_budget_percent", us / (kFrame * 1e6) * 100, "%");
    bench::Figure("farm_objects", r.Counter("BM_FullFarmFrame/iterations:3000", "objects"), "objects");
});

}  // namespace
