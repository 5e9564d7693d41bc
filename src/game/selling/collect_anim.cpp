/*
 * Scatters icons around a point and then draws them to a target, each icon driven by its own
 * coroutines. ShowAnim makes the icons and starts a Burst for each, and Burst hands over to
 * FlyHome, which credits the share, moves the icon and destroys it. PositionOf, Place and HomeFor
 * hold the choice between world and local coordinates for both loops. Init sets the share, so it
 * has to run before the icons head home.
 */
#include "game/selling/collect_anim.h"

#include <algorithm>

#include "game/core/economy_manager.h"
#include "game/settings/audio_manager.h"
#include "game/settings/haptic_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {

void Haptic() {
    if (HapticManager::instance) HapticManager::instance->TriggerHaptic();
}

// Moves `from` the fraction `t` of the remaining way to `to`: re-applied every frame, a fast start
// and a soft stop.
engine::Vector3 Toward(engine::Vector3 from, engine::Vector3 to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// 50 cash over 8 icons gives 6 each, 48 in all; the remainder of 2 is not handed out.
void CollectAnim::Init(int32_t cash) { NoToAddInPlayerPref = noOfItemsToGenerate == 0 ? 0 : cash / noOfItemsToGenerate; }

void CollectAnim::ShowAnim() {
    Haptic();
    if (AudioManager::instance) AudioManager::instance->Play("cashPick", 0);
    if (!itemPrefab) {
        engine::Log::Error("CollectAnim '", name(), "' has no itemPrefab to show");
        return;
    }
    // Drops only the references; icons of an earlier burst are held by their own coroutines and
    // finish their way.
    prefabsReference.clear();
    for (int32_t i = 0; i < noOfItemsToGenerate; ++i) {
        engine::GameObject* icon = engine::Instantiate(itemPrefab.get(), parentTransform.get());
        engine::Vector2 c = engine::Random::insideUnitCircle();
        icon->transform()->SetLocalPosition({c.x * spawnRadius, c.y * spawnRadius, 0});
        prefabsReference.emplace_back(icon);
    }
    for (const auto& icon : prefabsReference)
        StartCoroutine(Burst(icon->transform(), engine::Random::Range(0.0f, kMaxStartDelay)));
}

engine::Vector3 CollectAnim::PositionOf(const engine::Transform* t) const {
    return isCanvasCamera ? t->localPosition() : t->position();
}

engine::Vector3 CollectAnim::HomeFor(const engine::Transform* icon) const {
    engine::Vector3 world = endTarget ? endTarget->position() : transform()->position();
    if (!isCanvasCamera || icon->parent() == nullptr) return world;
    // Place sets local positions in this variant, so the world target is converted to the parent's
    // space.
    return icon->parent()->InverseTransformPoint(world);
}

void CollectAnim::Place(engine::Transform* icon, engine::Vector3 position) const {
    if (isCanvasCamera)
        icon->SetLocalPosition(position);
    else
        icon->SetPosition(position);
}

engine::Routine CollectAnim::Burst(engine::Ref<engine::Transform> icon, float delay) {
    co_await engine::WaitForSeconds{delay};
    engine::Vector2 u = engine::Random::insideUnitCircle();
    engine::Vector3 target = PositionOf(transform()) + engine::Vector3{u.x * moveRadius, u.y * moveRadius, 0};
    float elapsed = 0;
    // The fraction grows with time: with timeToAnimate 1, a frame at 0.5 covers half of the way
    // still left. A time of 0 skips the loop, so the division never sees it. The icon is tested
    // again after each wait because it may be destroyed meanwhile.
    while (icon && elapsed < timeToAnimate && PositionOf(icon.get()) != target) {
        engine::Vector3 next = Toward(PositionOf(icon.get()), target, elapsed / timeToAnimate);
        next.z = 0;
        Place(icon.get(), next);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (icon) StartCoroutine(FlyHome(icon, 0, kFlyHomeSeconds));
}

engine::Routine CollectAnim::FlyHome(engine::Ref<engine::Transform> icon, float delay, float duration) {
    co_await engine::WaitForSeconds{delay};
    // Credited on setting off, so the balance doesn't depend on the icon arriving.
    if (!isCanvasCamera && EconomyManager::instance) EconomyManager::instance->Earn(NoToAddInPlayerPref, CashFlow::rewards);
    engine::Vector3 home = HomeFor(icon.get());
    float elapsed = 0;
    while (icon && elapsed < duration) {
        engine::Vector3 next = Toward(PositionOf(icon.get()), home, elapsed / duration);
        if (!isCanvasCamera) next.z = 0;
        Place(icon.get(), next);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (!isCanvasCamera) Haptic();
    if (icon) engine::Destroy(icon->gameObject());
}
