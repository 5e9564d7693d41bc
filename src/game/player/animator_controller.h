#pragma once
// Owns the animation parameter names of the characters and the rule that picks running, idling,
// carrying and cutting poses from the stick deflection (or walking speed).
#include <cstdint>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/field_rules.h"

class AnimatorController : public engine::Component {
public:
    enum class AnimationState : int32_t { Sell = 0, Cutting = 1 };

    // Parameter names: part of the animation assets' contract.
    static constexpr std::string_view kRun = "Run";
    static constexpr std::string_view kBoxRun = "BoxRun";
    static constexpr std::string_view kCarryStill = "CarryStill";
    static constexpr std::string_view kCutterRun = "CutterRun";
    static constexpr std::string_view kIdleCutter = "idleCutter";
    static constexpr std::string_view kSit = "Sit";
    static constexpr std::string_view kEat = "Eat";
    static constexpr std::string_view kIdle = "Idle";
    // Deflections up to this count as standing (strictly above it is moving).
    static constexpr float kMoveThreshold = 0.1f;

    engine::Ref<engine::Animator> animator;
    AnimationState animationState = AnimationState::Sell;

    void Start() override;

    void PlayRun(bool value) { Set(kRun, value); }
    void PlayBoxRun(bool value) { Set(kBoxRun, value); }
    bool GetBoxRunState() const { return Get(kBoxRun); }
    void PlayCarryStill(bool value) { Set(kCarryStill, value); }
    void SetCarryStillState(bool value) { Set(kCarryStill, value); }
    bool GetCarryStillState() const { return Get(kCarryStill); }
    void PlayRunWithCutter(bool value);
    void PlayIdleWithCutter();
    void PlayIdleSit(bool value) { Set(kSit, value); }
    void PlayEating(bool value) { Set(kEat, value); }
    void PlayIdleTrigger();
    void PlayIdle();
    // Called every frame with the stick deflection (0..1) or the walking speed capped at 1.
    void ControlPlayerAnimation(float input);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("animator", &AnimatorController::animator);
        v.Field("animationState", &AnimatorController::animationState);
    }

private:
    engine::Animator* Target() const;
    void Set(std::string_view name, bool value);
    bool Get(std::string_view name) const;
};

namespace engine {
template <> struct EnumNames<AnimatorController::AnimationState> {
    static constexpr EnumName<AnimatorController::AnimationState> values[] = {
        {"Sell", AnimatorController::AnimationState::Sell}, {"Cutting", AnimatorController::AnimationState::Cutting}};
};
}  // namespace engine
