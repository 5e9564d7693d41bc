#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem* system = [] {
        static AnimationSystem instance;
        Engine::Get().AddSystem(&instance, kAnimationSystem);
        return &instance;
    }();
    return *system;
}

namespace {
// Registered at load time: registering from inside a frame hook would change the engine's system
// list while it is being walked.
[[maybe_unused]] const bool registered = (AnimationSystem::Get(), true);
}  // namespace

void AnimationSystem::Add(Animator* animator) {
    Remove(animator);
    animators_.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    std::erase_if(animators_, [animator](const Ref<Animator>& r) { return r.get() == animator || !r; });
}

void AnimationSystem::AfterRoutines() {
    // Event handlers may enable or disable animators: step a copy of the list.
    stepping_.assign(animators_.begin(), animators_.end());
    const float dt = Time::deltaTime();
    for (const Ref<Animator>& ref : stepping_)
        if (Animator* animator = ref.get(); animator != nullptr && animator->isActiveAndEnabled()) animator->Advance(dt);
    stepping_.clear();
}

void AnimationSystem::Reset() {
    animators_.clear();
    stepping_.clear();
}

}  // namespace engine
