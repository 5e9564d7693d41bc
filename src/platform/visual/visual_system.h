#pragma once
// Keeps the visual state in step with the frame: when a frame begins it forgets the last frame's
// recorded draws; after Update and the routines it ages the live particle systems by the scaled
// frame time. Resetting the engine clears the material library.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace engine {

class ParticleSystem;

class VisualSystem final : public EngineSystem {
public:
    static VisualSystem& Get();

    // A particle system that is playing or has particles; dropped once it has neither.
    void AddLive(ParticleSystem* system);
    size_t liveParticleSystems() const { return live_.size(); }

    void BeginFrame() override;
    void AfterRoutines() override;
    void Reset() override;

private:
    VisualSystem() = default;

    std::vector<Ref<ParticleSystem>> live_;
    std::vector<Ref<ParticleSystem>> stepping_;  // reused so frames do not allocate
};

}  // namespace engine
