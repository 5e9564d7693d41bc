/*
 * Turns a movement amount and animationState into animator flags. ControlPlayerAnimation chooses
 * between cutter and ordinary poses, and its flag writes go through Set, which finds the animator
 * through Target. Some choices depend on flags read back with Get, so one call's result can shape
 * the next.
 */
#include "game/player/animator_controller.h"

#include "game/settings/haptic_manager.h"
#include "platform/core/game_object.h"

void AnimatorController::Start() { animator = GetComponent<engine::Animator>(); }

// Before the first frame the animator may not be taken yet; the one on the object serves.
engine::Animator* AnimatorController::Target() const {
    return animator ? animator.get() : GetComponent<engine::Animator>();
}

void AnimatorController::Set(std::string_view name, bool value) {
    if (engine::Animator* a = Target()) a->SetBool(name, value);
}

// Without an animator the flag reads as false, so PlayIdle then takes its kRun branch.
bool AnimatorController::Get(std::string_view name) const {
    const engine::Animator* a = Target();
    return a != nullptr && a->GetBool(name);
}

void AnimatorController::PlayRunWithCutter(bool value) {
    Set(kIdleCutter, false);
    Set(kCutterRun, value);
}

void AnimatorController::PlayIdleWithCutter() {
    Set(kCarryStill, false);
    Set(kRun, false);
    Set(kIdleCutter, true);
}

void AnimatorController::PlayIdleTrigger() {
    if (engine::Animator* a = Target()) a->SetTrigger(kIdle);
}

void AnimatorController::PlayIdle() {
    // While kBoxRun is set, kRun keeps its value and only kCarryStill is raised.
    if (Get(kBoxRun))
        Set(kCarryStill, true);
    else
        Set(kRun, false);
}

void AnimatorController::ControlPlayerAnimation(float input) {
    bool moving = input > kMoveThreshold;
    if (animationState == AnimationState::Cutting) {
        // Counts once per call while cutting, whether moving or standing.
        if (HapticManager::instance) ++HapticManager::instance->haptic;
        Set(kRun, false);
        if (moving) {
            PlayRunWithCutter(true);
        } else {
            // Clears kCutterRun first, because PlayIdleWithCutter does not touch it.
            PlayRunWithCutter(false);
            PlayIdleWithCutter();
        }
        return;
    }
    // Drops both cutter flags on every call outside Cutting, before an ordinary pose is chosen.
    Set(kIdleCutter, false);
    Set(kCutterRun, false);
    if (moving) {
        // Leaving the carry-still pose takes one frame; the next frame starts the run.
        if (Get(kCarryStill))
            Set(kCarryStill, false);
        else
            Set(kRun, true);
    } else {
        PlayIdle();
    }
}
