/*
 * A coroutine waits, then shows one random spot with a random amount. Lifting the finger while the
 * farmer stands there passes that amount to the panel. Both of the panel's answers end in Close,
 * which calls the controller's Init and so starts the next wait. The parts find the controller
 * through its static instance, set in Awake.
 */
#include "game/rewards/cash_reward_3d.h"

#include "game/rewards/cash_burst.h"
#include "game/rewards/timer_ad.h"
#include "game/selling/collect_anim.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"

// ---------------------------------------------------------------- the controller

void CashReward3DController::Init() {
    // A wait still running is dropped first, so repeated calls leave one timer and one pending
    // gift.
    if (timer_) StopCoroutine(timer_);
    timer_ = StartCoroutine(GiftTimer());
}

// Runs once per Init and does not loop: a shown gift stays at its spot until it is taken, and
// closing the panel starts the next wait.
engine::Routine CashReward3DController::GiftTimer() {
    co_await engine::WaitForSeconds{engine::Random::Range(kWaitMin, kWaitMax)};
    EnableRandom3DReward();
}

void CashReward3DController::EnableRandom3DReward() {
    for (const auto& spot : cashRewardTrigger3Ds)
        if (spot) spot->gameObject()->SetActive(false);
    if (cashRewardTrigger3Ds.empty() || randomRewards.empty()) {
        engine::Log::Error("CashReward3DController '", name(), "' has no spots or no amounts for a gift");
        return;
    }
    // The upper bound is excluded, so three spots give 0, 1 or 2. The casts keep the draw in whole
    // numbers, fit for an index.
    int spot = engine::Random::Range(0, static_cast<int>(cashRewardTrigger3Ds.size()));
    int amount = engine::Random::Range(0, static_cast<int>(randomRewards.size()));
    CashRewardTrigger3D* chosen = cashRewardTrigger3Ds[static_cast<size_t>(spot)].get();
    if (chosen == nullptr) return;
    chosen->Init(randomRewards[static_cast<size_t>(amount)]);
    chosen->gameObject()->SetActive(true);
}

void CashReward3DController::EnableReward3DCanvas(CashRewardTrigger3D* spot) {
    if (spot == nullptr) return;
    // Hiding the spot also clears playerOnSpot through OnDisable, so its next gift needs the
    // farmer to enter again.
    spot->gameObject()->SetActive(false);
    if (!cashReward3DCanvas) {
        engine::Log::Error("CashReward3DController '", name(), "' has no panel to offer the gift on");
        return;
    }
    cashReward3DCanvas->Init(spot->rewardAmount);
    cashReward3DCanvas->gameObject()->SetActive(true);
}

// ---------------------------------------------------------------- a spot

void CashRewardTrigger3D::Init(int32_t cash) {
    rewardAmount = cash;
    if (cashText) cashText->text = engine::Format::N0(cash) + "$";
}

void CashRewardTrigger3D::OnTriggerEnter(engine::Collider* other) {
    if (other->CompareTag("Player")) playerOnSpot = true;
}

void CashRewardTrigger3D::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag("Player")) playerOnSpot = false;
}

// The lift is read every frame rather than in a physics step: a frame may run no step at all,
// and the lift would be lost.
void CashRewardTrigger3D::Update() {
    if (!playerOnSpot || !engine::Input::GetMouseButtonUp(0)) return;
    if (CashReward3DController::instance) CashReward3DController::instance->EnableReward3DCanvas(this);
}

// ---------------------------------------------------------------- the panel

void CashReward3DCanvas::Init(int32_t cashValue) {
    rewardAmount = cashValue;
    if (cashText) cashText->text = "EARNED: " + engine::Format::N0(cashValue) + "$";
}

void CashReward3DCanvas::OnCollect() {
    GiveReward();
    if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
}

// The balance is not credited here: the amount goes to the burst's CollectAnim, which pays it. The
// panel closes whether or not a burst was made.
void CashReward3DCanvas::GiveReward() {
    if (engine::GameObject* burst = Rewards::PlayCashBurst(cashPrefab.get()))
        if (auto* anim = burst->GetComponent<CollectAnim>()) anim->Init(rewardAmount);
    Close();
}

void CashReward3DCanvas::OnReject() { Close(); }

void CashReward3DCanvas::Close() {
    gameObject()->SetActive(false);
    if (CashReward3DController::instance) CashReward3DController::instance->Init();
}
