// Drawing a farm-sized scene in the desktop window: 3,000 shapes are made (grass patches, fences,
// animals with their shadows, produce stacks, see-through zone rings) and 20 texts, at 540x960,
// under Xvfb's software GL. The shapes outside the camera's view are culled, not drawn: the
// summary prints how many were drawn and culled, as counted by the renderer in the run. Without a
// display the benchmark is skipped with a note. A second farm frame carries a lawn of about 50,000
// grass blades from the game's own scan (GrassShaper, GrassGPUInstancing), and the scan is timed;
// the blades "drawn" are those of the chunks in view less the far ones thinned out, the culled
// shapes count the others (the lawn's stress figures). Last, the real farm 0: its level scene on the
// fixed saved game of a full farm (every station bought), drawn as the game's window draws it, once
// as it is and once with its own lawns scanned densely enough to carry about 50,000 blades.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/desktop/frame_view.h"
#include "app/desktop/renderer.h"
#include "app/desktop/window.h"
#include "app/desktop/window_bridge.h"
#include "common/report.h"
#include "common/saved_game.h"
#include "game/core/loading_overlays.h"
#include "game/decor/grass.h"
#include "game/game_components.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/visual/shape.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

int shapesMade = 0;

void AddShape(const std::string& name, ShapeKind kind, Vector3 at, Vector3 size, Color color, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    auto* shape = go->AddComponent<Shape>();
    shape->kind = kind;
    shape->size = size;
    shape->color = color;
    ++shapesMade;
}

void BuildFarm() {
    Engine::Get().Reset();
    shapesMade = 0;
    AddShape("Ground", ShapeKind::Plane, {}, {80, 1, 80}, {0.45f, 0.75f, 0.35f, 1});
    for (int i = 0; i < 1600; ++i)  // two grass fields of 800 patches
        AddShape("Patch", ShapeKind::Box, {float(i % 40) * 0.5f - 10, 0.15f, float(i / 40) * 0.5f - 4}, {0.4f, 0.3f, 0.4f},
                 {0.3f, 0.8f, 0.25f, 1});
    for (int i = 0; i < 300; ++i)  // fence posts round the pens
        AddShape("Post", ShapeKind::Cylinder, {float(i % 60) * 0.6f - 18, 0.4f, i < 150 ? -8.0f : 18.0f}, {0.15f, 0.8f, 0.15f},
                 {0.55f, 0.35f, 0.2f, 1});
    for (int i = 0; i < 150; ++i) {  // animals: a body, a head and legs, animated, with shadows
        GameObject* animal = GameObject::Create("Cow");
        animal->transform()->SetPosition({float(i % 15) * 1.6f - 12, 0, float(i / 15) * 1.6f + 6});
        Animator* animator = animal->AddComponent<Animator>();
        animator->SetBool(i % 2 ? "Eat" : "Run", true);
        AddShape("Body", ShapeKind::Capsule, animal->transform()->position() + Vector3{0, 0.7f, 0}, {0.7f, 0.6f, 1.1f},
                 Color::white(), animal->transform());
        AddShape("Head", ShapeKind::Sphere, animal->transform()->position() + Vector3{0, 1, 0.6f}, {0.4f, 0.4f, 0.4f},
                 Color::white(), animal->transform());
        AddShape("Legs", ShapeKind::Box, animal->transform()->position() + Vector3{0, 0.25f, 0}, {0.5f, 0.5f, 0.8f},
                 {0.2f, 0.2f, 0.2f, 1}, animal->transform());
    }
    for (int i = 0; i < 530; ++i)  // milk bottles on racks and the farmer's stack
        AddShape("Bottle", ShapeKind::Cylinder, {float(i % 30) * 0.4f + 4, 0.2f + float(i / 30) * 0.35f, -2}, {0.25f, 0.35f, 0.25f},
                 {0.95f, 0.95f, 1, 1});
    for (int i = 0; i < 20; ++i)  // unlock zones: see-through rings
        AddShape("Zone", ShapeKind::Torus, {float(i % 10) * 3 - 15, 0.05f, float(i / 10) * 3 + 1}, {2, 1, 2}, {1, 1, 1, 0.6f});
    while (shapesMade < 3000) AddShape("Crate", ShapeKind::Box, {float(shapesMade % 20) - 10, 0.3f, 12}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.5f, 0.3f, 1});

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 14, -12});
    camera->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
    camera->AddComponent<Camera>()->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    GameObject::Create("Sun")->AddComponent<DirectionalLight>();

    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {  // HUD counters
        GameObject* go = GameObject::Create("Counter", hud->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetSizeDelta({500, 80});
        rect->SetAnchoredPosition({0, 800 - float(i) * 90});
        auto* text = go->AddComponent<Text>();
        text->text = "<color=#FFD900>1,250</color> / 20";
        text->fontSize = 56;
    }
    for (int i = 0; i < 10; ++i) {  // prices over the zones
        GameObject* go = GameObject::Create("Price");
        go->transform()->SetPosition({float(i) * 3 - 15, 1.5f, 1});
        auto* label = go->AddComponent<RichTextLabel>();
        label->text = std::string("$").append(std::to_string(250 * (i + 1)));  // not "$" + ...: GCC 12's -Wrestrict
        label->fontSize = 8;
    }
    Engine::Get().Step(Engine::kHeadlessFrame);
}

struct Desktop {
    desktop::Window window;
    desktop::Renderer renderer;
    std::unique_ptr<desktop::FrameView> view;
    bool ok = false;
    std::string error;
};

Desktop* OpenDesktop() {
    static Desktop* desktop = [] {
        auto* d = new Desktop;
        if (std::getenv("DISPLAY") == nullptr) {
            d->error = "no display";
            return d;
        }
        if (!d->window.Open(kWidth, kHeight, false, "bench", d->error)) return d;
        d->window.SetVsync(false);
        if (!d->renderer.Init({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::string(FARM_ASSET_DIR) + "/pictures",
                               std::string(FARM_ASSET_DIR) + "/models"},
                              d->error))
            return d;
        desktop::FollowFramebuffer(d->window);
        d->view = std::make_unique<desktop::FrameView>(d->renderer);
        d->ok = true;
        return d;
    }();
    return desktop;
}

enum class StepBetweenFrames { No, Yes };

// The CPU time of every thread of the process (the GL's raster threads too), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Draws the benchmark's frames, each finished by the GL (software rasterising included), no
// present, and splits each frame's time in two counters: submitting it (walking the scene, the
// GL's vertex work) and waiting for the GL to rasterise it. A third counter is the CPU time the
// frame took on all threads together, which a busy machine changes far less than wall time. With a
// step between frames the game moves on a frame (not timed), so the animals, customers and tweens
// move as in play.
void DrawTimedFrames(benchmark::State& state, Desktop& d, StepBetweenFrames step) {
    using Clock = std::chrono::steady_clock;
    Clock::duration submit{}, finish{};
    double cpuMs = 0;
    for (auto _ : state) {
        if (step == StepBetweenFrames::Yes) {
            state.PauseTiming();
            Engine::Get().Step(Engine::kHeadlessFrame);
            state.ResumeTiming();
        }
        const double cpuStart = ProcessCpuMs();
        Clock::time_point start = Clock::now();
        d.view->Draw(kWidth, kHeight);
        Clock::time_point submitted = Clock::now();
        glFinish();
        submit += submitted - start;
        finish += Clock::now() - submitted;
        cpuMs += ProcessCpuMs() - cpuStart;
    }
    auto perFrameMs = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / double(state.iterations());
    };
    state.counters["submit_ms"] = perFrameMs(submit);
    state.counters["raster_ms"] = perFrameMs(finish);
    state.counters["cpu_ms"] = cpuMs / double(state.iterations());
}

// One frame of the built farm drawn, with the counts of what it drew.
void BM_RenderFarmFrame(benchmark::State& state) {
    Desktop* d = OpenDesktop();
    if (!d->ok) {
        state.SkipWithError(d->error.c_str());
        return;
    }
    BuildFarm();
    DrawTimedFrames(state, *d, StepBetweenFrames::No);
    state.counters["draw_calls"] = d->renderer.drawCalls();
    state.counters["shapes"] = d->view->counts().shapes;
    state.counters["shadows"] = d->view->counts().shadows;
    state.counters["triangles"] = double(d->renderer.triangles());
    state.counters["culled"] = d->renderer.culledShapes();
    Engine::Get().Reset();
}
BENCHMARK(BM_RenderFarmFrame)->Unit(benchmark::kMillisecond);

// The same frame with its engine step: what one frame of windowed play costs.
void BM_StepAndRenderFarmFrame(benchmark::State& state) {
    Desktop* d = OpenDesktop();
    if (!d->ok) {
        state.SkipWithError(d->error.c_str());
        return;
    }
    BuildFarm();
    for (auto _ : state) {
        Engine::Get().Step(Engine::kHeadlessFrame);
        d->view->Draw(kWidth, kHeight);
        glFinish();
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_StepAndRenderFarmFrame)->Unit(benchmark::kMillisecond);

// ---- decorative grass: the same farm with a lawn of about 50,000 blades over it

constexpr int32_t kLawnLayer = 8;

// A lawn of 44 x 45.4 under the farm, scanned every 0.2 (221 columns of 228 rays, all hitting its
// ground box): the instances come from the game's own scan.
GrassGPUInstancing* AddLawn() {
    GameObject* ground = GameObject::Create("LawnGround");
    ground->SetLayer(kLawnLayer);
    ground->transform()->SetPosition({0, -0.12f, 4});
    ground->AddComponent<BoxCollider>()->SetSize({46, 0.2f, 48});
    Physics::SyncTransforms();
    GameObject* lawn = Engine::Get().CreateObject("Lawn", nullptr, SceneMembership::Scene, false);
    lawn->transform()->SetPosition({0, 0, 4});
    auto* area = lawn->AddComponent<Shape>();
    area->kind = ShapeKind::Plane;
    area->size = {44, 1, 45.4f};
    area->color = {0.42f, 0.72f, 0.27f, 1};
    auto* shaper = lawn->AddComponent<GrassShaper>();
    auto* grass = lawn->AddComponent<GrassGPUInstancing>();
    shaper->grassPlacementLayer = 1 << kLawnLayer;
    shaper->targetGrassSpawner = grass;
    grass->grassShaper = shaper;
    grass->grassMaterial = "LawnGrass";
    lawn->SetActive(true);
    return grass;
}

// The full placement scan and the batches made from it.
void BM_RebuildGrass(benchmark::State& state) {
    Engine::Get().Reset();
    GrassGPUInstancing* grass = AddLawn();
    for (auto _ : state) grass->Rebuild();
    state.counters["instances"] = double(grass->grassPositions.size());
    state.counters["batches"] = double(grass->BatchCount());
    Engine::Get().Reset();
}
BENCHMARK(BM_RebuildGrass)->Unit(benchmark::kMicrosecond);

// The farm frame with the lawn's blades drawn, the farmer trampling them at its centre.
void BM_RenderFarmFrameWithGrass(benchmark::State& state) {
    Desktop* d = OpenDesktop();
    if (!d->ok) {
        state.SkipWithError(d->error.c_str());
        return;
    }
    BuildFarm();
    GrassGPUInstancing* grass = AddLawn();
    MaterialLibrary::Get("LawnGrass")->SetVector("_Trample", {0, 0, 2, 1.2f});
    Engine::Get().Step(Engine::kHeadlessFrame);  // the frame that records the grass draws
    DrawTimedFrames(state, *d, StepBetweenFrames::No);
    state.counters["culled"] = d->renderer.culledShapes();
    state.counters["instances"] = double(grass->grassPositions.size());
    state.counters["instances_drawn"] = double(d->view->counts().instances);
    state.counters["draw_calls"] = d->renderer.drawCalls();
    Engine::Get().Reset();
}
BENCHMARK(BM_RenderFarmFrameWithGrass)->Unit(benchmark::kMillisecond);

// ---- the real farm 0

constexpr int kFarmZeroScene = 2;
constexpr double kFarmStartUpSeconds = 2;  // every station's Start, the animals and customers under way
constexpr double kLongestStartUpSeconds = 30;

// The start loading bar or the round wipe, which cover the screen while a level starts.
bool LoadingCoversTheFarm() {
    const UILoading* bar = UILoading::instance.get();
    if (bar != nullptr && bar->onStartLoading && bar->onStartLoading->activeInHierarchy()) return true;
    const UiLoadingRounded* wipe = UiLoadingRounded::instance.get();
    return wipe != nullptr && wipe->loadingImage && wipe->loadingImage->activeInHierarchy() &&
           wipe->loadingImage->transform()->localScale().x > 0;
}

// Farm 0's level scene on the full farm's saved game, played for its first seconds and until its
// loading overlays are gone.
std::string LoadFullFarmZero() {
    Engine::Get().Reset();
    Log::SetMinimumLevel(LogLevel::Error);
    PrefStore::UseInMemory();
    try {
        bench::LoadFullFarmZeroSave(FARM_SOURCE_DIR);
    } catch (const std::exception& error) {
        return error.what();
    }
    auto assets = std::make_shared<DirectoryAssets>(std::filesystem::path(FARM_SOURCE_DIR) / "assets");
    Assets::Use(assets);
    if (LoadResult configured = SceneManager::Configure(GameRegistry(), assets); !configured) return configured.error;
    Random::InitState(1);
    UILoading::onceloading = true;  // as in a fresh process, whose first level scene uncovers itself
    if (LoadResult loaded = SceneManager::LoadSceneNow(kFarmZeroScene); !loaded) return loaded.error;
    while (Time::timeAsDouble() < kFarmStartUpSeconds || LoadingCoversTheFarm()) {
        if (Time::timeAsDouble() > kLongestStartUpSeconds) return "farm 0's loading overlay never went";
        Engine::Get().Step(Engine::kHeadlessFrame);
    }
    return {};
}

// One frame of the farm drawn and finished by the GL at the renderer's samples per pixel; the game
// steps a frame between draws (not timed), so the animals, customers and tweens move as in play.
void BM_RenderFarmZeroFrame(benchmark::State& state) {
    Desktop* d = OpenDesktop();
    if (!d->ok) {
        state.SkipWithError(d->error.c_str());
        return;
    }
    if (std::string error = LoadFullFarmZero(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    DrawTimedFrames(state, *d, StepBetweenFrames::Yes);
    state.counters["draw_calls"] = d->renderer.drawCalls();
    state.counters["samples"] = d->renderer.samples();
    state.counters["shapes"] = d->view->counts().shapes;
    state.counters["triangles"] = double(d->renderer.triangles());
    state.counters["culled"] = d->renderer.culledShapes();
    Engine::Get().Reset();
    PrefStore::Close();
}
BENCHMARK(BM_RenderFarmZeroFrame)->Unit(benchmark::kMillisecond)->MinTime(2);


// The farm's own lawns, their scan grid made fine enough that together they carry about `blades`:
// the blades they had before.
size_t DensifyLawns(size_t blades) {
    size_t own = 0;
    float area = 0;
    const std::vector<GrassGPUInstancing*> lawns = FindObjectsOfType<GrassGPUInstancing>();
    for (GrassGPUInstancing* lawn : lawns) {
        own += lawn->grassPositions.size();
        if (lawn->grassShaper) area += lawn->grassShaper->mesh.size.x * lawn->grassShaper->mesh.size.z;
    }
    const float spacing = std::sqrt(area / float(blades));
    for (GrassGPUInstancing* lawn : lawns) {
        if (!lawn->grassShaper) continue;
        lawn->grassShaper->gridDistance = spacing;
        lawn->Rebuild();
    }
    return own;
}

constexpr size_t kFarmLawnBlades = 50000;
constexpr Vector3 kOnTheBigLawn{-14.5f, 0, -15.5f};  // the middle of farm 0's south-west lawn
constexpr double kCameraCatchUpSeconds = 2;

// The farmer put down on the big lawn, and the game played until the camera has followed him.
void StandOnTheBigLawn() {
    for (GameObject* player : GameObject::FindGameObjectsWithTag("Player")) {
        if (auto* body = player->GetComponent<Rigidbody>()) body->SetPosition(kOnTheBigLawn);
        player->transform()->SetPosition(kOnTheBigLawn);
    }
    const double until = Time::timeAsDouble() + kCameraCatchUpSeconds;
    while (Time::timeAsDouble() < until) Engine::Get().Step(Engine::kHeadlessFrame);
}

// Farm 0's frame with its lawns densified, the game stepping a frame between draws.
void BM_RenderFarmZeroFrameWithGrass(benchmark::State& state) {
    Desktop* d = OpenDesktop();
    if (!d->ok) {
        state.SkipWithError(d->error.c_str());
        return;
    }
    if (std::string error = LoadFullFarmZero(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const size_t own = DensifyLawns(kFarmLawnBlades);
    StandOnTheBigLawn();
    size_t blades = 0;
    for (GrassGPUInstancing* lawn : FindObjectsOfType<GrassGPUInstancing>()) blades += lawn->grassPositions.size();
    Engine::Get().Step(Engine::kHeadlessFrame);  // the frame that records the new batches
    DrawTimedFrames(state, *d, StepBetweenFrames::Yes);
    state.counters["own_blades"] = double(own);
    state.counters["instances"] = double(blades);
    state.counters["instances_drawn"] = double(d->view->counts().instances);
    state.counters["draw_calls"] = d->renderer.drawCalls();
    state.counters["triangles"] = double(d->renderer.triangles());
    state.counters["culled"] = d->renderer.culledShapes();
    Engine::Get().Reset();
    PrefStore::Close();
}
BENCHMARK(BM_RenderFarmZeroFrameWithGrass)->Unit(benchmark::kMillisecond)->MinTime(2);

bench::Summary farmZeroSummary([](const bench::Results& r) {
    constexpr const char* kName = "BM_RenderFarmZeroFrame/min_time:2.000";  // as Google Benchmark names it
    if (!r.Has(kName)) return;
    bench::Figure("render_frame_ms_farm", r.NanosPerIteration(kName) / 1e6, "ms");
    bench::Figure("draw_calls_farm", r.Counter(kName, "draw_calls"), "calls");
    bench::Figure("render_farm_samples", r.Counter(kName, "samples"), "samples per pixel");
    bench::Figure("render_farm_submit_ms", r.Counter(kName, "submit_ms"), "ms");
    bench::Figure("render_farm_raster_ms", r.Counter(kName, "raster_ms"), "ms");
    bench::Figure("render_farm_cpu_ms", r.Counter(kName, "cpu_ms"), "ms on all threads");
    bench::Figure("render_farm_shapes", r.Counter(kName, "shapes"), "shapes");
    bench::Figure("render_farm_triangles", r.Counter(kName, "triangles"), "triangles");
});

bench::Summary farmZeroGrassSummary([](const bench::Results& r) {
    constexpr const char* kName = "BM_RenderFarmZeroFrameWithGrass/min_time:2.000";
    if (!r.Has(kName)) return;
    bench::Figure("render_frame_ms_grass", r.NanosPerIteration(kName) / 1e6, "ms");
    bench::Figure("render_grass_farm_own_blades", r.Counter(kName, "own_blades"), "blades");
    bench::Figure("render_grass_instances", r.Counter(kName, "instances"), "blades");
    bench::Figure("render_grass_instances_drawn", r.Counter(kName, "instances_drawn"), "blades");
    bench::Figure("render_grass_draw_calls", r.Counter(kName, "draw_calls"), "calls");
    bench::Figure("render_grass_triangles", r.Counter(kName, "triangles"), "triangles");
    bench::Figure("render_grass_submit_ms", r.Counter(kName, "submit_ms"), "ms");
    bench::Figure("render_grass_raster_ms", r.Counter(kName, "raster_ms"), "ms");
    bench::Figure("render_grass_cpu_ms", r.Counter(kName, "cpu_ms"), "ms on all threads");
    // What the lawns add to farm 0's frame of the same run.
    constexpr const char* kBare = "BM_RenderFarmZeroFrame/min_time:2.000";
    if (r.Has(kBare))
        bench::Figure("render_grass_added_ms", (r.NanosPerIteration(kName) - r.NanosPerIteration(kBare)) / 1e6, "ms");
});

bench::Summary grassStressSummary([](const bench::Results& r) {
    if (r.Has("BM_RebuildGrass")) {
        bench::Figure("grass_rebuild_us", r.NanosPerIteration("BM_RebuildGrass") / 1e3, "us");
        bench::Figure("grass_instances", r.Counter("BM_RebuildGrass", "instances"), "blades");
    }
    if (!r.Has("BM_RenderFarmFrameWithGrass")) return;
    bench::Figure("render_frame_ms_grass_stress", r.NanosPerIteration("BM_RenderFarmFrameWithGrass") / 1e6, "ms");
    bench::Figure("render_grass_stress_instances_drawn", r.Counter("BM_RenderFarmFrameWithGrass", "instances_drawn"), "blades");
    bench::Figure("render_grass_stress_cpu_ms", r.Counter("BM_RenderFarmFrameWithGrass", "cpu_ms"), "ms on all threads");
    bench::Figure("render_grass_stress_shapes_culled", r.Counter("BM_RenderFarmFrameWithGrass", "culled"), "shapes");
    // What the lawn adds to the built farm's frame of the same run.
    if (r.Has("BM_RenderFarmFrame"))
        bench::Figure("render_grass_stress_added_ms",
                      (r.NanosPerIteration("BM_RenderFarmFrameWithGrass") - r.NanosPerIteration("BM_RenderFarmFrame")) / 1e6, "ms");
});

bench::Summary summary([](const bench::Results& r) {
    if (!r.Has("BM_RenderFarmFrame")) {
        bench::Note("desktop: skipped, no display (scripts/bench runs this under xvfb-run)");
        return;
    }
    double ms = r.NanosPerIteration("BM_RenderFarmFrame") / 1e6;
    bench::Figure("render_frame_ms", ms, "ms");
    bench::Figure("render_fps", 1000.0 / ms, "fps");
    bench::Figure("draw_calls", r.Counter("BM_RenderFarmFrame", "draw_calls"), "calls");
    const double shapes = r.Counter("BM_RenderFarmFrame", "shapes"), culled = r.Counter("BM_RenderFarmFrame", "culled");
    bench::Figure("render_shapes_in_scene", shapes, "shapes");
    bench::Figure("render_shapes_culled", culled, "shapes");
    bench::Figure("render_submit_ms", r.Counter("BM_RenderFarmFrame", "submit_ms"), "ms");
    bench::Figure("render_raster_ms", r.Counter("BM_RenderFarmFrame", "raster_ms"), "ms");
    bench::Figure("render_cpu_ms", r.Counter("BM_RenderFarmFrame", "cpu_ms"), "ms on all threads");
    if (r.Has("BM_StepAndRenderFarmFrame"))
        bench::Figure("step_and_render_frame_ms", r.NanosPerIteration("BM_StepAndRenderFarmFrame") / 1e6, "ms");
});

}  // namespace
