// Engine core costs: resuming routines, stepping idle components.
#include <benchmark/benchmark.h>

#include "common/report.h"
#include "platform/core/engine.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

using namespace engine;

namespace {

class Sleeper : public Component {
public:
    long long wakes = 0;  // resumptions counted by the routines themselves
    // Sleeps `first` seconds, then wakes every `period` seconds for ever.
    Routine Sleep(float first, float period) {
        co_await WaitForSeconds{first};
        for (;;) {
            ++wakes;
            co_await WaitForSeconds{period};
        }
    }
};

class Idle : public Component {
public:
    int frames = 0;
    void Update() override { ++frames; }
};

// 100,000 sleeping routines, spread so that about 1,000 are due in each frame (each wakes every 100
// frames); the routines count their own wake-ups.
void BM_RoutineResume(benchmark::State& state) {
    Engine::Get().Reset();
    auto* host = GameObject::Create("Host")->AddComponent<Sleeper>();
    constexpr int kRoutines = 100000, kWakePeriodFrames = 100;
    const float frame = Engine::kHeadlessFrame;
    for (int i = 0; i < kRoutines; ++i) {
        float first = frame * static_cast<float>(i % kWakePeriodFrames) + frame * 0.5f;
        host->StartCoroutine(host->Sleep(first, frame * kWakePeriodFrames));
    }
    const long long before = host->wakes;
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::Get().Step(frame);
        ++frames;
    }
    state.counters["resumed_per_frame"] = static_cast<double>(host->wakes - before) / static_cast<double>(frames);
    Engine::Get().Reset();
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// Same frame with the routines asleep far in the future: what sleeping costs.
void BM_RoutineAsleep(benchmark::State& state) {
    Engine::Get().Reset();
    auto* host = GameObject::Create("Host")->AddComponent<Sleeper>();
    for (int i = 0; i < 100000; ++i) host->StartCoroutine(host->Sleep(1e6f, 1e6f));
    for (auto _ : state) Engine::Get().Step(Engine::kHeadlessFrame);
    Engine::Get().Reset();
}
BENCHMARK(BM_RoutineAsleep)->Unit(benchmark::kMicrosecond);

void BM_FrameOverhead(benchmark::State& state) {
    Engine::Get().Reset();
    for (int i = 0; i < 10000; ++i) GameObject::Create("Idle")->AddComponent<Idle>();
    Engine::Get().Step(Engine::kHeadlessFrame);
    for (auto _ : state) Engine::Get().Step(Engine::kHeadlessFrame);
    Engine::Get().Reset();
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMicrosecond);

bench::Summary summary([](const bench::Results& r) {
    double asleep = r.NanosPerIteration("BM_RoutineAsleep");
    const double resumed = r.Counter("BM_RoutineResume", "resumed_per_frame");
    double resume = (r.NanosPerIteration("BM_RoutineResume") - asleep) / resumed;
    bench::Figure("routine_resume_ns", resume, "ns");
    bench::Figure("routine_resumed_per_frame", resumed, "routines");
    bench::Figure("routine_asleep_frame_us", asleep / 1000.0, "us");
    bench::Figure("frame_overhead_us", r.NanosPerIteration("BM_FrameOverhead") / 1000.0, "us");
});

}  // namespace
