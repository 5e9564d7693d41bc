// Tween costs: stepping many running value tweens (side by side with tweeny, a header-only
// tweening library), and the allocations of a frame in steady play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <new>
#include <vector>

#include <time.h>

#include <tweeny/tweeny.h>

#include "common/report.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

// Every heap allocation of the program is counted, so a frame's allocations can be read off.
namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; g++ cannot see that and warns about the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The tween pool's chunks are cache-line aligned.
void* operator new(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFrameMs = 16;
// Long enough that no tween ends while the benchmark runs; tweeny's durations are 16-bit milliseconds.
constexpr float kSeconds = 60.0f;
constexpr uint16_t kMilliseconds = 60000;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Running float tweens (out-quad, each writing its value into an array) stepped by ours and by
// tweeny side by side: blocks of 8 frames of one, then of the other, so both meet the same load on
// a busy machine. Each side's frame time is its thread CPU time over all its blocks. Two counts:
// 2,000 (a busy farm's flying notes, as in the Godot peer scene) and 100,000.
void BM_FloatTweensSideBySide(benchmark::State& state) {
    constexpr int kBlock = 8;
    const auto kTweens = static_cast<int>(state.range(0));
    Engine::Get().Reset();
    std::vector<float> ourValues(kTweens), theirValues(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* slot = &ourValues[static_cast<size_t>(i)];
        Tween::Float(0, 1, kSeconds, [slot](float v) { *slot = v; }).SetLoops(-1);  // out-quad: the default
    }
    std::vector<tweeny::tween<float>> theirs;
    theirs.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        theirs.push_back(tweeny::from(0.0f).to(1.0f).during(kMilliseconds).via(tweeny::easing::quadraticOut));
    TweenSystem& tweens = TweenSystem::Get();
    double ourSeconds = 0, theirSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        for (int f = 0; f < kBlock; ++f) tweens.Advance(kFrameSeconds, kFrameSeconds);
        benchmark::DoNotOptimize(ourValues.data());
        double middle = ThreadCpuSeconds();
        for (int f = 0; f < kBlock; ++f)
            for (size_t i = 0; i < theirs.size(); ++i) theirValues[i] = theirs[i].step(kFrameMs);
        benchmark::DoNotOptimize(theirValues.data());
        double end = ThreadCpuSeconds();
        ourSeconds += middle - start;
        theirSeconds += end - middle;
        frames += kBlock;
    }
    state.counters["ours_us"] = ourSeconds / static_cast<double>(frames) * 1e6;
    state.counters["tweeny_us"] = theirSeconds / static_cast<double>(frames) * 1e6;
    state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
    Engine::Get().Reset();
}
BENCHMARK(BM_FloatTweensSideBySide)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(2000)->Arg(100000);

// Steady play: on each of 1,000 objects a jump (whose end kills the object's tweens and starts a
// new jump and punch) and a punch, beside 1,000 int value tweens with callbacks that restart
// themselves, so records are recycled every frame. Counts the allocations of a frame after a warm-up.
class Churn {
public:
    explicit Churn(int objects) {
        for (int i = 0; i < objects; ++i) transforms_.push_back(GameObject::Create("Item")->transform());
        for (size_t i = 0; i < transforms_.size(); ++i) {
            StartFlight(i);
            StartPunch(i);
            StartValue(i);
        }
    }

private:
    float Seconds() { return Random::Range(0.2f, 1.0f); }
    void StartFlight(size_t i) {
        Transform* t = transforms_[i];
        Tween::LocalJump(t, {Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f)}, 1, 1, Seconds())
            .SetId("flight")
            .OnComplete([this, i] {
                Tween::KillTweensOf(transforms_[i]->gameObject());
                StartFlight(i);
                StartPunch(i);
            });
    }
    void StartPunch(size_t i) {
        Tween::PunchScale(transforms_[i], {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1).SetEase(Ease::Linear);
    }
    void StartValue(size_t i) {
        Tween::Int(0, 1000, Seconds(), [this](int v) { sum_ += v; })
            .SetEase(Ease::Linear)
            .OnUpdate([this] { ++updates_; })
            .OnComplete([this, i] { StartValue(i); });
    }

    std::vector<Transform*> transforms_;
    int64_t sum_ = 0, updates_ = 0;
};

void BM_SteadyChurn(benchmark::State& state) {
    Engine::Get().Reset();
    Random::InitState(7);
    Churn churn(1000);
    for (int i = 0; i < 600; ++i) Engine::Get().Step(kFrameSeconds);  // warm-up: pools reach their size
    TweenSystem& tweens = TweenSystem::Get();
    int64_t frames = 0;
    const int64_t before = g_allocations.load();
    for (auto _ : state) {
        tweens.Advance(kFrameSeconds, kFrameSeconds);
        ++frames;
    }
    const int64_t allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
    Engine::Get().Reset();
}
BENCHMARK(BM_SteadyChurn)->Unit(benchmark::kMicrosecond);

bench::Summary summary([](const bench::Results& r) {
    for (int tweens : {2000, 100000}) {
        const std::string run = "BM_FloatTweensSideBySide/" + std::to_string(tweens) + "/min_time:2.000";
        const double ours = r.Counter(run, "ours_us"), theirs = r.Counter(run, "tweeny_us");
        const std::string suffix = tweens == 2000 ? "" : "_100k";
        bench::Ratio("tween_update_vs_tweeny" + suffix, theirs / ours);
        bench::Figure("tween_update_ns" + suffix, ours * 1e3 / tweens, "ns");
    }
    bench::Note("tween_update_vs_tweeny: 2,000 running float tweens; _100k: 100,000, stepped side by side with tweeny");
    bench::Figure("tween_alloc_steady", r.Counter("BM_SteadyChurn", "allocs_per_frame"), "allocs/frame");
    char note[160];
    std::snprintf(note, sizeof note, "tween_alloc_steady: %.0f live tweens (jumps, punches, int values with callbacks), each replaced when it ends",
                  r.Counter("BM_SteadyChurn", "tweens"));
    bench::Note(note);
});

}  // namespace
