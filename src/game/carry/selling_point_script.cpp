/*
 * Swells the selling point by 30 percent while the player stands on it and shrinks it back when he
 * leaves.
 */
#include "game/carry/selling_point_script.h"

#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kSwollen = 1.3f;
constexpr float kSeconds = 0.25f;

}  // namespace

void SellingPointScript::OnTriggerStay(engine::Collider* other) {
    // Stay reports repeat while the contact lasts; the flag lets only the first one start the
    // tween.
    if (!other->CompareTag("Player") || inTrigger) return;
    inTrigger = true;
    transform()->SetLocalScale(engine::Vector3::one());
    engine::Tween::Scale(transform(), kSwollen, kSeconds);
}

void SellingPointScript::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    inTrigger = false;
    engine::Tween::Scale(transform(), 1, kSeconds);
}
