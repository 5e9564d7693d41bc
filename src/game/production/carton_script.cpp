/*
 * Hands out a carton's slots in order and runs its pop-up and closing animations through a tween
 * and a delayed call.
 */
#include "game/production/carton_script.h"

#include "game/selling/truck_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

engine::Transform* CartonScript::GetCurrentBottleLocation() {
    if (counter < 0) return t.get();
    if (counter < static_cast<int32_t>(bottleLocations.size())) {
        // With three slots, three calls return slots 0, 1 and 2 and leave counter at 3, the value
        // IsCartonCompleted tests for.
        t = bottleLocations[static_cast<size_t>(counter)];
        ++counter;
    }
    return t.get();
}

void CartonScript::AnimateForStart() {
    // Scaled to zero before it is activated, so the carton never shows at full size before it
    // grows.
    transform()->SetLocalScale(engine::Vector3::zero());
    gameObject()->SetActive(true);
    engine::Tween::Scale(transform(), 1, kPopSeconds).SetEase(engine::Ease::OutBack).OnComplete([] {
        if (TruckManager::instance) TruckManager::instance->pauseProcess = false;
    });
}

void CartonScript::CartonCloseAnimation() {
    engine::Log::Debug("Carton Close Animation");
    // A delayed call dies with its component, so this carton is still there when it runs.
    Invoke([this] { EnableAnimator(); }, kCloseDelay, "CartonCloseAnimation");
}

void CartonScript::EnableAnimator() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
}
