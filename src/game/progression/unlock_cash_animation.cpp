/*
 * Spawns bills at the farmer in an endless routine and lets each one fly and remove itself on its
 * own tween, so stopping the routine leaves flights untouched.
 */
#include "game/progression/unlock_cash_animation.h"

#include "game/player/player_controller.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "sdk/analytics/analytics_manager.h"

namespace {

// Random gaps between bills, averaging 0.125 seconds, or about eight bills a second.
constexpr float kGapMin = 0.05f;
constexpr float kGapMax = 0.2f;

}  // namespace

void UnlockCashAnimation::AddCash(engine::Vector3 destination) {
    // Keeps a single spawn routine running; a second would double the stream.
    StopAddingCash();
    cashRot = StartCoroutine(SendBills(destination));
}

void UnlockCashAnimation::StopAddingCash() {
    if (cashRot) StopCoroutine(cashRot);
    cashRot = {};
}

engine::Routine UnlockCashAnimation::SendBills(engine::Vector3 destination) {
    for (;;) {
        if (cashPrefab && PlayerController::instance) {
            // Read for each bill, so the stream follows a moving farmer.
            engine::Vector3 from = PlayerController::instance->transform()->position();
            engine::GameObject* bill = engine::Instantiate(cashPrefab.get(), from, engine::Quaternion::identity());
            engine::Ref<engine::GameObject> flying = bill;
            engine::Tween::Move(bill->transform(), destination, animationSpeed).OnComplete([flying] {
                // The bill may already be gone when its flight ends.
                if (flying) engine::Destroy(flying.get());
            });
        }
        co_await engine::WaitForSeconds{engine::Random::Range(kGapMin, kGapMax)};
    }
}

void UnlockCashAnimation::OpenLastRack() { Tern::Analytics::AnalyticsManager::TrackDesignEvent("Open_Last_Rack"); }
