#pragma once
// Steps the enabled animators once per frame after Update and the routines (AfterRoutines), so the
// parameters the game sets in Update take effect in the same frame and animation events run
// before LateUpdate.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace engine {

class Animator;

class AnimationSystem final : public EngineSystem {
public:
    static AnimationSystem& Get();

    void Add(Animator* animator);
    void Remove(Animator* animator);

    void AfterRoutines() override;
    void Reset() override;

private:
    AnimationSystem() = default;

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> stepping_;  // the list being stepped; reused so frames do not allocate
};

}  // namespace engine
