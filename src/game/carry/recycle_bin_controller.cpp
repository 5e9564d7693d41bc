/*
 * Turns a stop inside the bin's zone into one emptying of the player's product stack. Entering
 * sets inTrigger and swells the floor marker, FixedUpdate waits for the joystick to report a stop,
 * and the dump clears inTrigger so that later physics steps do nothing. PunchAnimate stands apart
 * from this and changes only the bin's own scale.
 */
#include "game/carry/recycle_bin_controller.h"

#include "game/carry/stacking_controller.h"
#include "game/player/player_controller.h"
#include "platform/physics/collider.h"

namespace {

constexpr float kZoneScale = 1.5f;
constexpr float kZoneSeconds = 0.25f;
constexpr float kPunch = 0.2f;
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1;

}  // namespace

void RecycleBinController::ScaleBase(float to) {
    if (baseArea) engine::Tween::Scale(baseArea.get(), to, kZoneSeconds);
}

void RecycleBinController::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player") || inTrigger) return;
    inTrigger = true;
    // Starts from exactly 1, so the marker swells from its normal size even when an earlier shrink
    // was cut short.
    if (baseArea) baseArea->SetLocalScale(engine::Vector3::one());
    ScaleBase(kZoneScale);
}

void RecycleBinController::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    inTrigger = false;
    ScaleBase(1);
}

// One stop empties the whole product stack; dumping again needs a new visit.
void RecycleBinController::FixedUpdate() {
    if (!inTrigger) return;
    PlayerController* player = PlayerController::instance.get();
    if (player == nullptr || !player->joyStickControls || !player->joyStickControls->IsStopped()) return;
    if (StackingController* stack = StackingController::OfPlayer()) stack->LoseBottlesOnField();
    // Cleared even when no stack was found. The marker stays swollen until OnTriggerExit shrinks
    // it.
    inTrigger = false;
}

void RecycleBinController::PunchAnimate() {
    if (truckAnim.IsActive()) return;
    engine::Ref<RecycleBinController> self = this;
    truckAnim = engine::Tween::PunchScale(transform(), {kPunch, kPunch, kPunch}, kPunchSeconds, kPunchVibrato, kPunchElasticity)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        if (self) self->truckAnim = {};
                    });
}
