/*
 * Particle systems switch on and off through two flags, and a per-frame step moves them along.
 * Play, Stop and Clear fan out over the chosen systems and act on each one's own state. Starting
 * or emitting enlists a system with VisualSystem, whose frame hook then calls Advance until the
 * system neither plays nor holds particles.
 */
#include "platform/visual/particle_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/visual/visual_system.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (VisualSystem::Get(), true);
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return GetComponentsInChildren<ParticleSystem>();
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) system->PlayThis();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* system : Targets(withChildren)) system->StopThis(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->particles_.clear();
        if (!system->emitting_) system->playing_ = false;
    }
}

void ParticleSystem::PlayThis() {
    // An object that is switched off shows nothing; switching it on plays it (playOnAwake).
    if (!isActiveAndEnabled() || emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    pending_ = 0;
    GoLive();
    if (emission.enabled) Emit(emission.burstCount);
}

void ParticleSystem::StopThis(ParticleSystemStopBehavior behavior) {
    playing_ = emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    GoLive();
    // A negative maxParticles counts as no room; cast directly to size_t it would become a huge
    // limit.
    const size_t room = main.maxParticles > 0 ? static_cast<size_t>(main.maxParticles) : 0;
    for (int i = 0; i < count && particles_.size() < room; ++i)
        particles_.push_back({0, main.startLifetime, ++born_ * 2654435761u});
}

void ParticleSystem::GoLive() { VisualSystem::Get().AddLive(this); }

void ParticleSystem::Advance(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float emitting = dt;
        time_ += dt;
        // The step that crosses the end emits only for its part inside the cycle: with duration 5,
        // time 4.75 and dt 0.5, emission covers 0.25 seconds.
        if (!main.loop && time_ >= main.duration) {
            emitting -= time_ - main.duration;
            time_ = main.duration;
            emitting_ = false;
        }
        if (emission.enabled) {
            pending_ += emission.rateOverTime * emitting;
            const int born = static_cast<int>(pending_);
            // The fraction carries over: 2.5 owed gives 2 births and keeps 0.5. Births refused by
            // maxParticles are dropped, not owed.
            pending_ -= static_cast<float>(born);
            Emit(born);
        }
        // One long step may cross several cycles: duration 2 and time 5 give two bursts and leave
        // time 1. A zero duration would never end this loop, hence the check.
        while (emitting_ && main.duration > 0 && time_ >= main.duration) {  // a new cycle of a looping system
            time_ -= main.duration;
            if (emission.enabled) Emit(emission.burstCount);
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlayThis();
}

void ParticleSystem::OnDisable() { StopThis(ParticleSystemStopBehavior::StopEmittingAndClear); }

}  // namespace engine
