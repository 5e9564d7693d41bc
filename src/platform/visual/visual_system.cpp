/*
 * One shared instance hooks into the engine's frame and steps the particle systems that have
 * enlisted through AddLive. The list holds references rather than owning the systems, and entries
 * leave it after the step once they are destroyed or no longer alive.
 */
#include "platform/visual/visual_system.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/visual/graphics.h"
#include "platform/visual/material.h"
#include "platform/visual/particle_system.h"

namespace engine {

VisualSystem& VisualSystem::Get() {
    static VisualSystem* system = [] {
        static VisualSystem instance;
        Engine::Get().AddSystem(&instance, kAnimationSystem);
        return &instance;
    }();
    return *system;
}

namespace {
// Registered at load time: registering from inside a frame hook would change the engine's system
// list while it is being walked.
[[maybe_unused]] const bool registered = (VisualSystem::Get(), true);
}  // namespace

void VisualSystem::AddLive(ParticleSystem* system) {
    // A system listed twice would age twice per frame.
    for (const Ref<ParticleSystem>& ref : live_)
        if (ref.get() == system) return;
    live_.emplace_back(system);
}

void VisualSystem::BeginFrame() {
    Graphics::ClearFrame();
    MaterialLibrary::ReleaseCleared();
}

void VisualSystem::AfterRoutines() {
    const float dt = Time::deltaTime();
    // Advance can call back into AddLive through Emit, so the loop walks a copy and leaves live_
    // free to change.
    stepping_.assign(live_.begin(), live_.end());
    for (const Ref<ParticleSystem>& ref : stepping_)
        if (ParticleSystem* system = ref.get(); system != nullptr && system->isActiveAndEnabled()) system->Advance(dt);
    stepping_.clear();
    std::erase_if(live_, [](const Ref<ParticleSystem>& ref) { return !ref || !ref->IsAlive(); });
}

void VisualSystem::Reset() {
    live_.clear();
    stepping_.clear();
    Graphics::ClearFrame();
    MaterialLibrary::Clear();
}

}  // namespace engine
