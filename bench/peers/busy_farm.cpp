// The busy-farm micro-scene of bench/peers/godot/busy_farm.gd in our engine, with the same counts,
// sizes, speeds and event load: 3,000 static trigger spheres (crop patches, radius 0.4, one unit
// apart in rows of 60), 300 walkers (trigger spheres of radius 0.5 on kinematic bodies) walking
// at 3.5 units a second toward random points of the field and picking a new one on arrival, each
// counting the volumes it enters, and 2,000 looping position tweens (flying cash notes). All
// counts and the field's depth grow with the scale given as the one argument (default 1).
// Prints the mean wall milliseconds of a frame (1/60 s: the frame's physics steps, the walkers'
// updates, the tweens) over 600 frames after 120 frames of warm-up, and the enters counted, in the
// same form as the Godot scene: "ours frame_ms <ms> enters <n>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr float kSpeed = 3.5f;
constexpr float kFieldWidth = 60;
constexpr float kFieldDepthPerScale = 50;

long long g_enters = 0;

class Walker : public Component {
public:
    float depth = kFieldDepthPerScale;
    Vector3 target;

    void OnTriggerEnter(Collider*) override { ++g_enters; }
    void Update() override {
        Vector3 position = transform()->position();
        Vector3 to = target - position;
        const float step = kSpeed * Time::deltaTime();
        if (to.magnitude() <= step) {
            target = RandomPoint(depth);
        } else {
            transform()->SetPosition(position + to.normalized() * step);
        }
    }
    static Vector3 RandomPoint(float depth) {
        const float x = Random::Range(0.0f, kFieldWidth);
        return {x, 0, Random::Range(0.0f, depth)};
    }
};

GameObject* Sphere(const char* name, Vector3 position, float radius) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(true);
    return object;
}

void BuildScene(int scale) {
    Random::InitState(1);
    const float depth = kFieldDepthPerScale * static_cast<float>(scale);
    for (int i = 0; i < 3000 * scale; ++i)
        Sphere("Patch", {static_cast<float>(i % 60), 0, static_cast<float>(i / 60)}, 0.4f);
    for (int i = 0; i < 300 * scale; ++i) {
        GameObject* object = Sphere("Walker", Walker::RandomPoint(depth), 0.5f);
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* walker = object->AddComponent<Walker>();
        walker->depth = depth;
        walker->target = Walker::RandomPoint(depth);
    }
    for (int i = 0; i < 2000 * scale; ++i) {
        GameObject* note = GameObject::Create("Note");
        Tween::Move(note->transform(), {5, 3, 5}, 1.0f + static_cast<float>(i % 7) * 0.1f).SetEase(Ease::Linear).SetLoops(-1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    if (scale < 1) {
        std::fprintf(stderr, "usage: %s [scale >= 1]\n", argv[0]);
        return 2;
    }
    Engine::Get().Reset();
    BuildScene(scale);
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    for (int frame = 0; frame < kWarmFrames + kMeasuredFrames; ++frame) {
        if (frame == kWarmFrames) start = Clock::now();
        Engine::Get().Step(Engine::kHeadlessFrame);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kMeasuredFrames;
    std::printf("ours frame_ms %.3f enters %lld\n", ms, g_enters);
    Engine::Get().Reset();
    return 0;
}
