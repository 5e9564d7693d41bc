/*
 * Spawns bundles onto a grid and collects them while the player's collider stays in the trigger.
 * SpawnBundle makes a copy, labels its flow, sends it to the cell given by the layout counters and
 * then advances them; CashCollect empties the list, starts each bundle's own flight and sets the
 * counters back to zero. The bundles credit the money themselves, so the sum kept here is only for
 * display.
 */
#include "game/selling/cash_genrator.h"

#include "game/core/economy_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/onboarding_controller.h"
#include "game/selling/truck_manager.h"
#include "game/settings/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"

namespace {

constexpr float kDropJumpPower = 3;
constexpr float kSettleJumpPower = 0.1f;
constexpr int kSettleJumps = 2;
constexpr float kSettleSeconds = 0.2f;
constexpr int kBundlesPerStartRound = 2;

// The remainder that places a bundle; an axis of extent 0 never wraps.
int32_t Wrap(int32_t counter, int32_t extent) { return extent == 0 ? counter : counter % extent; }

}  // namespace

void CashGenrator::Start() {
    if (isStartingScene) GenerateBundle();
}

void CashGenrator::OnTriggerStay(engine::Collider* other) {
    if (other->CompareTag(kPlayerTag)) CashCollect();
}

void CashGenrator::GenerateBundle() {
    // The default 50 rounds of 2 spawn 100 bundles within one call.
    for (int32_t round = 0; round < startBundles; ++round) GenerateCash(kBundlesPerStartRound);
}

void CashGenrator::GenerateCash(int32_t generateCounter) {
    for (int32_t i = 0; i < generateCounter; ++i) SpawnBundle();
}

CashFlow CashGenrator::FlowOfNotes() const {
    if (isStartingScene) return CashFlow::startCash;
    // The main pile is what sales that pay on drop (the trucks) fill.
    bool main = EconomyManager::instance && EconomyManager::instance->mainCashGenerator.get() == this;
    return main ? CashFlow::trucks : CashFlow::customers;
}

// Rows run along x, height along y and columns along z. With xVal 1, xDistanceCash 0.5 and 2 rows,
// a row counter of 3 leaves 1, so x is 1.5. Past the last layer the height remainder returns to 0
// and bundles land in the first layer's cells again.
engine::Vector3 CashGenrator::NextBundlePosition() const {
    return {xVal + xDistanceCash * static_cast<float>(Wrap(currentRow, rows)),
            yVal + yDistanceCash * static_cast<float>(Wrap(currentHeight, height)),
            zVal + zDistanceCash * static_cast<float>(Wrap(currentColumn, column))};
}

void CashGenrator::SpawnBundle() {
    if (!cashPrefab) {
        engine::Log::Error("CashGenrator '", name(), "' has no cashPrefab to spawn");
        return;
    }
    if (!isStartingScene && TruckManager::instance) TruckManager::instance->On_TruckPlacingAnimation();
    engine::GameObject* copy = engine::Instantiate(cashPrefab.get(), transform()->position(),
                                                   engine::Quaternion::identity(), transform());
    copy->transform()->Rotate({0, static_cast<float>(engine::Random::Range(-10, 10)), 0});
    Cash* bundle = copy->GetComponent<Cash>();
    if (bundle) {
        bundle->flow = FlowOfNotes();
        cashObjects.emplace_back(bundle);
    }

    engine::Transform* note = copy->transform()->childCount() > 0 ? copy->transform()->GetChild(0) : nullptr;
    if (note != nullptr) {
        engine::Tween hop = engine::Tween::LocalJump(note, engine::Vector3::zero(), kDropJumpPower, 1, animationSpeed);
        if (auto* rot = note->gameObject()->GetComponent<engine::TweenAnimation>()) rot->DORestartById(kDropRotId);
        if (bundle) bundle->RememberTween(hop);
    }
    // The callback runs later, when either object may be gone, so it holds references it can test
    // instead of raw pointers.
    engine::Ref<engine::Transform> noteRef = note;
    engine::Ref<Cash> bundleRef = bundle;
    engine::Tween landing =
        engine::Tween::LocalMove(copy->transform(), NextBundlePosition(), animationSpeed).OnComplete([noteRef, bundleRef] {
            if (noteRef) {
                engine::Tween settle = engine::Tween::LocalJump(noteRef.get(), engine::Vector3::zero(), kSettleJumpPower,
                                                                kSettleJumps, kSettleSeconds);
                if (bundleRef) bundleRef->RememberTween(settle);
            }
            if (AudioManager::instance) AudioManager::instance->Play("cashdrop", 0);
        });
    if (bundle) bundle->SetLandingTween(landing);
    AdvanceLayout();
}

// With 3 columns and 2 rows, the third bundle moves the layout on to row 1, and the sixth makes
// the row remainder 0 and raises the height to 1. With a column extent of 0 the remainder here is
// the counter itself, so the pile grows in one line along z.
void CashGenrator::AdvanceLayout() {
    ++currentColumn;
    if (Wrap(currentColumn, column) != 0) return;
    ++currentRow;
    if (Wrap(currentRow, rows) == 0) ++currentHeight;
}

void CashGenrator::CashCollect() {
    // The trigger calls this repeatedly while the farmer stands there; an empty pile must leave
    // the shown sum and the onboarding alone.
    if (cashObjects.empty()) return;
    std::vector<engine::Ref<Cash>> collected;
    // Emptied before the flights start, so the next trigger call can't count the same bundles
    // again.
    collected.swap(cashObjects);
    int32_t noteValue = EconomyManager::instance ? EconomyManager::instance->baseCashAmount : 0;
    sumCash = 0;
    for (const auto& bundle : collected) {
        if (!bundle) continue;
        bundle->Collect();
        // With a note value of 5, three bundles show 5, 10 and 15, ahead of the credit each makes
        // when its flight ends.
        sumCash += noteValue;
        if (PlayerController::instance) PlayerController::instance->SetCash(engine::Format::N0(sumCash));
    }
    if (OnBoardingController::instance) {
        OnBoardingController::instance->EnableOnBoarding("PickCash", false, false);
        OnBoardingController::instance->EnableOnBoarding("firstFish", true, false);
    }
    ResetValues();
}

void CashGenrator::ResetValues() {
    currentRow = 0;
    currentColumn = 0;
    currentHeight = 0;
}
