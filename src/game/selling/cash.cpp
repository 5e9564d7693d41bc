/*
 * Carries one bundle from its pile to the farmer and turns it into money on arrival. Collect
 * starts the coroutine, the coroutine starts the tweens, and the end of the move calls Cashed,
 * which credits the balance, stops the tweens the bundle holds and destroys it. A bundle that
 * never finishes its flight credits nothing.
 */
#include "game/selling/cash.h"

#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "game/player/player_controller.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/prefs/pref_store.h"

namespace {

constexpr float kNoteJumpPower = 4;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kShrinkDelay = 0.3f;
const engine::Vector3 kShrunkScale{0, 0.4f, 0.4f};

}  // namespace

void Cash::Collect() {
    // A second flight would credit the same bundle twice.
    if (collecting) return;
    collecting = true;
    StartCoroutine(FlyToPlayer());
}

void Cash::DestroyMe(engine::GameObject* go) {
    if (go != nullptr) engine::Destroy(go);
}

engine::Transform* Cash::Note() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

engine::Routine Cash::FlyToPlayer() {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, kMaxStartDelay)};
    // A bundle still landing on its pile would fight the flight for its position.
    landing_.Kill();
    // Read once, so the flight ends where the farmer stood at this moment; with no farmer the
    // bundle is cashed in place.
    cashCollectingPosition = PlayerController::instance ? PlayerController::instance->transform()->position()
                                                        : transform()->position();
    if (engine::Transform* note = Note())
        RememberTween(engine::Tween::LocalJump(note, engine::Vector3::zero(), kNoteJumpPower, 1, kFlightSeconds));
    // Waits 0.3 s and shrinks for 0.2 s, so it ends together with the 0.5 s flight.
    engine::Tween::Scale(transform(), kShrunkScale, kShrinkSeconds).SetDelay(kShrinkDelay);
    engine::Tween::Move(transform(), cashCollectingPosition, kFlightSeconds).OnComplete([this] { Cashed(); });
}

void Cash::Cashed() {
    if (EconomyManager::instance) EconomyManager::instance->Earn(EconomyManager::instance->baseCashAmount, flow);
    engine::PrefStore::SetInt(SavedKeys::StartCashLevel(UpgradesManager::CurrentFarmIndex()), 1);
    for (const auto& tween : allDotweens)
        if (tween) tween->DOKill();
    for (const engine::Tween& tween : allInsideDotweens) tween.Kill();
    allInsideDotweens.clear();
    engine::Destroy(gameObject(), kDestroyDelay);
}
