/*
 * Ties the farmer's input, animation, cutter, boosts and pickup text together. Update feeds the
 * stick deflection to the animator controller while isMoving is set, and the boosts write
 * multipliers into JoyStickControls and StackingController and show the matching gear. The cutter
 * works in two stages: ShowGrassCutter switches the animation state, then the clip's event reaches
 * CheckCutter, which shows the model. Awake publishes the instance and finds the stacks; Start
 * fetches the other components and hides the boost gear.
 */
#include "game/player/player_controller.h"

#include <algorithm>

#include "game/core/ui_manager.h"
#include "game/settings/audio_manager.h"
#include "platform/tween/tween.h"

using AnimState = AnimatorController::AnimationState;

namespace {

constexpr float kSpeedBoost = 1.5f;
constexpr float kCutterSlowdown = 0.75f;
constexpr float kStepAwaySeconds = 0.25f;
// World units between the top of his stacks and the pickup text's centre: the text and the
// "MAX" label at the top item stay clear of each other.
constexpr float kCashTextClearance = 1.0f;

// The height of a stack's next slot in the world; the text's own height when there is no stack.
float StackTop(const engine::Ref<engine::Transform>& parent, engine::Vector3 nextSlot, float otherwise) {
    return parent ? parent->TransformPoint(nextSlot).y : otherwise;
}

}  // namespace

// His stacks are found at once, so every component can reach them from its own first frame.
void PlayerController::Awake() {
    instance = this;
    if (!stackingController) stackingController = GetComponentInChildren<StackingController>(true);
}

void PlayerController::Start() {
    joyStickControls = GetComponent<JoyStickControls>();
    if (UiManager::instance) variableJoystick = UiManager::instance->variableJoystick;
    EnablePowerShoes(false);
    EnablePowerGloves(false);
}

void PlayerController::Update() {
    if (variableJoystick && isMoving && animatorController)
        animatorController->ControlPlayerAnimation(variableJoystick->Direction().magnitude());
}

void PlayerController::PlayCutterSwap() {
    if (rotationTween) rotationTween->DORestart();
    if (rotationParticle) rotationParticle->SetActive(true);
}

// Acts only on a change of state, so repeated calls with the same value do not replay the swap
// effects. Showing does not activate the model, which waits for the clip's event, while hiding
// removes it at once. The state also selects the walking slowdown, 0.75 while cutting and 1
// otherwise.
void PlayerController::ShowGrassCutter(bool show) {
    if (animatorController) {
        AnimatorController& animation = *animatorController;
        if (show && animation.animationState == AnimState::Sell) {
            animation.animationState = AnimState::Cutting;
            PlayCutterSwap();
            if (joyStickControls) joyStickControls->speedMultiplierAnimation = kCutterSlowdown;
        } else if (!show && animation.animationState == AnimState::Cutting) {
            animation.animationState = AnimState::Sell;
            if (joyStickControls) joyStickControls->speedMultiplierAnimation = 1;
            if (grassCutter) grassCutter->SetActive(false);
            PlayCutterSwap();
        }
    }
    // Records the request even when there is no animator controller or the state did not change.
    cutterInHand = show;
}

void PlayerController::CheckCutter() {
    // The state is tested again because the event may arrive after the cutter was put away; the
    // model then stays hidden.
    if (animatorController && animatorController->animationState == AnimState::Cutting && grassCutter)
        grassCutter->SetActive(true);
}

bool PlayerController::OnAnimationEvent(const std::string& name, const engine::EventArgument&) {
    if (name != "CheckCutter") return false;
    CheckCutter();
    return true;
}

void PlayerController::SetGrassParticleColor(engine::Color color) {
    if (grassParticles) grassParticles->material()->SetColor(color);
}

void PlayerController::PlayBoxRun(bool value) {
    if (animatorController) animatorController->PlayBoxRun(value);
}

void PlayerController::PlayIdleTrigger() {
    if (animatorController) animatorController->PlayIdleTrigger();
}

void PlayerController::PlayBoostEffects() {
    if (upgradeParticles) upgradeParticles->Play();
    if (AudioManager::instance) AudioManager::instance->Play("givePower", 0);
}

void PlayerController::AddSpeed() {
    if (joyStickControls) {
        // Set before AddTempBoost, which recomputes the animator's speed from this multiplier: a
        // level speed of 1.2 plays at 1.2 * 1.5 = 1.8.
        joyStickControls->speedMultiplier = kSpeedBoost;
        joyStickControls->AddTempBoost();
    }
    EnablePowerShoes(true);
    PlayBoostEffects();
}

void PlayerController::ResetSpeed() {
    if (joyStickControls) {
        // Same order as in AddSpeed: the multiplier first, then the animator's speed derived from
        // it.
        joyStickControls->speedMultiplier = 1;
        joyStickControls->ResetTempBoost();
    }
    EnablePowerShoes(false);
}

void PlayerController::AddCapacity() {
    if (stackingController) stackingController->stackMultipleFactor = 2;  // a doubled stack limit
    EnablePowerGloves(true);
    PlayBoostEffects();
}

void PlayerController::ResetCapacity() {
    if (stackingController) stackingController->stackMultipleFactor = 1;
    EnablePowerGloves(false);
}

void PlayerController::SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool value) {
    for (const auto& object : objects)
        if (object) object->SetActive(value);
}

void PlayerController::SetCash(const std::string& cash) {
    if (!cashText) return;
    if (!cashText->gameObject()->activeSelf()) cashText->gameObject()->SetActive(true);
    cashText->text = cash + "$";
    RaiseCashTextAboveStacks();
}

void PlayerController::RaiseCashTextAboveStacks() {
    engine::Transform* label = cashText->transform();
    // Captured once, before the first lift. Each call starts again from this height, so lifts do
    // not add up and the text comes back down when the stacks shrink.
    if (!cashTextHeight_) cashTextHeight_ = label->localPosition().y;  // as authored, over his head
    engine::Vector3 local = label->localPosition();
    local.y = *cashTextHeight_;
    label->SetLocalPosition(local);
    StackingController* stacks = GetStackController();
    if (stacks == nullptr) return;
    const float rest = label->position().y;
    float top = std::max(StackTop(stacks->grassStackParent, stacks->grassStackInitLocation, rest),
                         StackTop(stacks->productstackParent, stacks->productStackInitLocation, rest));
    // With both stacks present, a rest height of 3 and tops at 1.5 and 1.8, 2.8 is below 3 and the
    // text stays. With a top at 2.6 it moves to 3.6.
    if (top + kCashTextClearance <= rest) return;
    engine::Vector3 at = label->position();
    at.y = top + kCashTextClearance;
    label->SetPosition(at);
}

void PlayerController::MoveAwayAfterUnlock(engine::Vector3 position) {
    // Only x and z come from the target; he keeps his own height.
    engine::Tween::Move(transform(), {position.x, transform()->position().y, position.z}, kStepAwaySeconds);
}

void PlayerController::MoveToNextLevel(engine::Transform* target, float duration) {
    if (target == nullptr) return;
    // Cleared first, or Update would go on choosing poses from the stick and override the run set
    // below. JoyStickControls has its own isMoving, which is not touched here.
    isMoving = false;
    engine::Transform* self = transform();
    self->LookAt(target->position());
    // LookAt can tilt him toward a higher or lower target; keeping only the yaw leaves him
    // upright.
    self->SetEulerAngles({0, self->eulerAngles().y, 0});
    if (animatorController) animatorController->PlayRun(true);
    // The callback holds its own Ref instead of this and tests it, since the controller may be
    // gone when the walk ends.
    engine::Ref<AnimatorController> animation = animatorController;
    engine::Tween::Move(self, target->position(), duration).OnComplete([animation] {
        if (animation) animation->PlayRun(false);
    });
}
