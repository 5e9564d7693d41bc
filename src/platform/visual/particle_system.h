#pragma once
// A particle effect, simulated simply: particles are born at the emitter (a burst when a cycle
// starts, then `rateOverTime` per second), live `startLifetime` seconds and die; the renderer draws
// them from their age and seed. It is also the effect's renderer, so its material (the emoji
// picture, the grass colour) is reached like any renderer's.
//
// Playing: Play starts a cycle of `duration` seconds (repeating when `loop`); a system that is
// already emitting carries on. A non-looping system stops emitting at the end of its cycle and
// stops playing once its last particle died. Stop ends emission at once (isPlaying reads false);
// the particles alive live on unless the stop clears them. Switching the object off stops and
// clears it; switching it on plays it again from the start when `playOnAwake` is set. Particles
// age with scaled game time, after Update and the routines.
#include <cstdint>
#include <vector>

#include "platform/core/field_rules.h"
#include "platform/core/math.h"
#include "platform/visual/renderer.h"

namespace engine {

// Authored data stores the number: append new members, never reorder.
enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleMainModule {
    float duration = 5;  // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // units per second, outward from the emitter
    float startSize = 1;
    Color startColor = Color::white();
    int32_t maxParticles = 1000;

    template <class V> static void Describe(V& v) {
        v.Field("duration", &ParticleMainModule::duration, AtLeast(0));
        v.Field("loop", &ParticleMainModule::loop);
        v.Field("playOnAwake", &ParticleMainModule::playOnAwake);
        v.Field("startLifetime", &ParticleMainModule::startLifetime, AtLeast(0));
        v.Field("startSpeed", &ParticleMainModule::startSpeed);
        v.Field("startSize", &ParticleMainModule::startSize, AtLeast(0));
        v.Field("startColor", &ParticleMainModule::startColor);
        v.Field("maxParticles", &ParticleMainModule::maxParticles, AtLeast(0));
    }
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    int32_t burstCount = 0;   // particles at the start of every cycle

    template <class V> static void Describe(V& v) {
        v.Field("enabled", &ParticleEmissionModule::enabled);
        v.Field("rateOverTime", &ParticleEmissionModule::rateOverTime, AtLeast(0));
        v.Field("burstCount", &ParticleEmissionModule::burstCount, AtLeast(0));
    }
};

class ParticleSystem final : public Renderer {
public:
    struct Particle {
        float age = 0;
        float lifetime = 0;
        uint32_t seed = 0;  // stable per particle: the renderer derives its direction from it
    };

    ParticleMainModule main;
    ParticleEmissionModule emission;

    // With children: the particle systems of the active objects below this one too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of `deltaSeconds` (the visual system calls this for live systems).
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Renderer::Describe(v);
        v.Field("main", &ParticleSystem::main);
        v.Field("emission", &ParticleSystem::emission);
        v.State("_playing", &ParticleSystem::playing_);
        v.State("_emitting", &ParticleSystem::emitting_);
        v.State("_time", &ParticleSystem::time_);
    }

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlayThis();
    void StopThis(ParticleSystemStopBehavior behavior);
    void GoLive();

    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float pending_ = 0;  // fraction of a particle owed to the emission rate
    uint32_t born_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
