// Loading scene files and copying templates: a farm-sized scene of 5,000 objects placed from 50
// templates, and a 20-object template copied versus the same objects read from a file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/report.h"
#include "platform/core/engine.h"
#include "platform/data/asset_source.h"
#include "platform/data/component_registry.h"
#include "platform/data/platform_components.h"
#include "platform/data/scene_loader.h"

using namespace engine;

namespace {

// One object of a template: a shape, plus on every fifth a tween whose end switches a sibling off.
Json TemplateObject(int index, int children, const std::string& root) {
    Json shape = {{"type", "Shape"}, {"kind", "box"}, {"color", "#7CFC00"}, {"size", {1, 0.2, 1}}};
    Json object = {{"name", "Part" + std::to_string(index)},
                   {"transform", {{"position", {index * 0.5, 0, 0}}, {"rotation", {0, index * 10, 0}}}},
                   {"components", Json::array({shape})}};
    // Parts are numbered from 1, so a four-part Station template gets no tween at all, while Big
    // with 19 parts gets three, on parts 5, 10 and 15.
    if (index % 5 == 0 && children > 1) {
        // The target path starts at the template's root name, as in "@Big/Part1", so `root` must
        // be the same name that TemplateFile gives the root object.
        Json tween = {{"type", "TweenAnimation"},
                      {"id", "pop"},
                      {"endValue", {0, 1, 0}},
                      {"duration", 0.3},
                      {"autoPlay", false},
                      {"onComplete", Json::array({Json{{"target", "@" + root + "/Part1"}, {"call", "SetActive"}, {"argument", false}}})}};
        object["components"].push_back(tween);
    }
    return object;
}

// A template file: a root and `children` parts below it.
std::string TemplateFile(const std::string& name, int children) {
    // The root carries a shape too and counts as an object: `children` parts make children + 1
    // objects.
    Json root = {{"name", name}, {"components", Json::array({Json{{"type", "Shape"}, {"kind", "cylinder"}}})}};
    Json parts = Json::array();
    for (int i = 1; i <= children; ++i) parts.push_back(TemplateObject(i, children, name));
    root["children"] = parts;
    return Json{{"objects", Json::array({root})}}.dump();
}

constexpr int kTemplates = 50, kPartsPerTemplate = 4, kInstancesPerTemplate = 20;  // 50 x 20 x 5 = 5,000 objects

// 50 templates of 5 objects, each placed 20 times: half as single entries with overrides, half as one grid.
std::string FarmScene() {
    Json objects = Json::array();
    for (int t = 0; t < kTemplates; ++t) {
        std::string name = "Station" + std::to_string(t);
        // The group entries only hold the copies together; these 50 come on top of the 5,000
        // objects counted above.
        Json group = {{"name", name + "s"}, {"children", Json::array()}};
        // Ten single copies in a row along x, one row per template along z: copy 4 of Station2 is
        // placed at (12, 0, 6). Each also recolours its Part1, so the load includes applying an
        // override.
        for (int i = 0; i < kInstancesPerTemplate / 2; ++i)
            group["children"].push_back({{"template", name},
                                         {"name", name + "_" + std::to_string(i)},
                                         {"transform", {{"position", {i * 3, 0, t * 3}}}},
                                         {"overrides", Json::array({Json{{"path", "Part1"}, {"type", "Shape"}, {"field", "color"}, {"value", "#FF0000"}}})}});
        // A grid of 2 x 5 gives the other ten copies. kInstancesPerTemplate has to stay a multiple
        // of 4, or the halves no longer add up: 22 would give 11 + 2 * 5 = 21.
        group["children"].push_back({{"template", name}, {"grid", {{"rows", 2}, {"columns", kInstancesPerTemplate / 4}, {"spacing", 2}}}});
        objects.push_back(group);
    }
    return Json{{"objects", objects}}.dump();
}

// What a load needs, with generated strings as its template files. Members are initialised in the
// order they are declared, so the loader must stay below the registry and the assets it is built
// from. The constructor body then registers the component types and puts the templates in place
// before any benchmark can load.
struct World {
    ComponentRegistry registry;
    std::shared_ptr<MemoryAssets> assets = std::make_shared<MemoryAssets>();
    SceneLoader loader{registry, assets};
    World() {
        RegisterPlatformComponents(registry);
        // Templates are stored under a path but asked for by bare name: the scene's "Station3" is
        // the file templates/Station3.json.
        for (int t = 0; t < kTemplates; ++t)
            assets->Put("templates/Station" + std::to_string(t) + ".json", TemplateFile("Station" + std::to_string(t), kPartsPerTemplate));
        // 19 parts and the root make the 20 objects that the copy and load benchmarks compare.
        assets->Put("templates/Big.json", TemplateFile("Big", 19));
    }
};

// The world outlives the loop, so templates read by the first pass stay with its loader for the
// later ones.
void BM_LoadFarmScene(benchmark::State& state) {
    Engine::Get().Reset();
    World world;
    std::string scene = FarmScene();
    for (auto _ : state) {
        SceneLoadResult result = world.loader.LoadText(scene, "farm.json");
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            // SkipWithError does not leave a range-for loop by itself, so the break is needed.
            break;
        }
        state.PauseTiming();
        // Clearing away the loaded objects is not timed. Without it each pass would add another
        // 5,000 objects to the scene.
        Engine::Get().UnloadSceneObjects();
        Engine::Get().Step(Engine::kHeadlessFrame);
        state.ResumeTiming();
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_LoadFarmScene)->Unit(benchmark::kMillisecond);

// The same with every template read afresh: the first farm scene after start-up.
void BM_LoadFarmSceneCold(benchmark::State& state) {
    Engine::Get().Reset();
    World world;
    std::string scene = FarmScene();
    for (auto _ : state) {
        SceneLoadResult result = world.loader.LoadText(scene, "farm.json");
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        state.PauseTiming();
        Engine::Get().UnloadSceneObjects();
        // The one difference from the warm benchmark: the loader forgets its templates, so the
        // next timed load has to read all 50 again. Keep the two loops otherwise alike, or their
        // figures stop being comparable.
        world.loader.ClearTemplates();
        Engine::Get().Step(Engine::kHeadlessFrame);
        state.ResumeTiming();
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_LoadFarmSceneCold)->Unit(benchmark::kMillisecond);

// Copies or loads per timed iteration. A batch spreads the cost of pausing and resuming the timer
// over 100 of them, and the summary divides by the same constant.
constexpr int kBatch = 100;

// One copy of a 20-object template, as a spawner makes it.
void BM_InstantiateTemplate20(benchmark::State& state) {
    Engine::Get().Reset();
    World world;
    std::string error;
    // Fetched before the loop, so reading the template is not part of the copy's time. The same
    // pointer serves every pass, so the template has to survive UnloadSceneObjects.
    GameObject* big = world.loader.Template("Big", error);
    if (big == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(Instantiate(big));
        state.PauseTiming();
        Engine::Get().UnloadSceneObjects();
        Engine::Get().Step(Engine::kHeadlessFrame);
        state.ResumeTiming();
    }
    // Counts whole copies, not objects, so the items per second in the table are templates copied
    // per second.
    state.SetItemsProcessed(state.iterations() * kBatch);
    Engine::Get().Reset();
}
BENCHMARK(BM_InstantiateTemplate20);

// The same 20 objects read from a scene file of their own.
void BM_LoadObjects20(benchmark::State& state) {
    Engine::Get().Reset();
    World world;
    // Taken once, outside the timing: the loop measures turning the text into objects, not
    // fetching it. The World constructor put this file in place, so the optional holds a value.
    std::optional<std::string> file = world.assets->Read("templates/Big.json");
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            SceneLoadResult result = world.loader.LoadText(*file, "big.json");
            benchmark::DoNotOptimize(result.roots.data());
        }
        state.PauseTiming();
        Engine::Get().UnloadSceneObjects();
        Engine::Get().Step(Engine::kHeadlessFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    Engine::Get().Reset();
}
BENCHMARK(BM_LoadObjects20);

const bench::Summary summary([](const bench::Results& results) {
    bench::Figure("scene_load_ms", results.NanosPerIteration("BM_LoadFarmScene") / 1e6, "ms");
    bench::Figure("scene_load_cold_ms", results.NanosPerIteration("BM_LoadFarmSceneCold") / 1e6, "ms");
    // An iteration is a whole batch: 5,000,000 ns become 50,000 ns per copy, printed as 50 us.
    double copy = results.NanosPerIteration("BM_InstantiateTemplate20") / kBatch;
    double load = results.NanosPerIteration("BM_LoadObjects20") / kBatch;
    bench::Figure("instantiate_us", copy / 1e3, "us");
    // Load time over copy time, so above 1 means copying is quicker: 150 us against 50 us prints
    // 3.000.
    bench::Ratio("instantiate_vs_load", load / copy);
    bench::Note("scene_load_ms: 5,000 objects from 50 already loaded templates; the cold figure reads every template too");
});

}  // namespace
