/*
 * Grants three offers and brings them back after use. A press enters at RVRewardButton::OnRV,
 * which calls the offer's OnRV directly or after an earned ad; that calls GiveReward, which plays
 * a cash burst or runs a timed boost. The offer then hides itself and the controller's coroutine
 * shows it again. Button and offer must sit on the same object, since they find each other by
 * GetComponent and share a saved key built from its name.
 */
#include "game/rewards/rv_rewards.h"

#include "game/core/saved_keys.h"
#include "game/player/player_controller.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/cash_burst.h"
#include "game/rewards/timer_ad.h"
#include "game/selling/collect_anim.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/pref_store.h"
#include "sdk/monetization/ad_manager.h"

namespace {

// The key follows the object's name, so renaming an offer's object makes its first use free again.
bool FreeUseTaken(const engine::GameObject* offer) {
    return engine::PrefStore::GetInt(SavedKeys::FirstTimeRvRewards(offer->name()), 0) == 1;
}

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

// ---------------------------------------------------------------- RV_RewardsController

void RV_RewardsController::EnableReward() {
    if (engine::PrefStore::GetInt(SavedKeys::kRvRewardsController, 0) == 1) {
        for (const auto* offer : {&CashReward100, &PlayerBoost, &PlayerStack2X}) Show(*offer, true);
    } else {
        // Saved before the reveal has finished: if the game closes halfway, the next call shows
        // all three offers at once.
        engine::PrefStore::SetInt(SavedKeys::kRvRewardsController, 1);
        StartCoroutine(Reveal());
    }
    ShowStackPicture();
}

void RV_RewardsController::ShowStackPicture() {
    if (!stackButton) return;
    int32_t farm = UpgradesManager::CurrentFarmIndex();
    // A farm without a picture of its own leaves the icon unchanged.
    if (farm < 0 || static_cast<size_t>(farm) >= stackSprites.size()) return;
    stackButton->sprite = stackSprites[static_cast<size_t>(farm)];
    engine::Vector2 size;
    if (engine::SpriteSizes::Find(stackButton->sprite, size)) stackButton->SetNativeSize();
}

// The waits add up: at 10 to 19 seconds each, the third offer appears 30 to 57 seconds after the
// start.
engine::Routine RV_RewardsController::Reveal() {
    for (const auto* offer : {&CashReward100, &PlayerBoost, &PlayerStack2X}) {
        co_await engine::WaitForSeconds{static_cast<float>(engine::Random::Range(kRevealMin, kRevealMaxExcluded))};
        Show(*offer, true);
    }
}

void RV_RewardsController::EnableAgain(engine::Ref<engine::GameObject> gb, float delay) {
    StartCoroutine(ShowLater(gb, delay));
}

engine::Routine RV_RewardsController::ShowLater(engine::Ref<engine::GameObject> gb, float delay) {
    co_await engine::WaitForSeconds{delay};
    Show(gb, true);
}

// ---------------------------------------------------------------- UI_RVReward

// Each field gets its leading zero by its own value: padding the seconds only while the whole
// count is below 10 would show 125 as "02:5".
std::string UI_RVReward::Countdown(int32_t ticks) {
    return engine::Format::TwoDigits(ticks / 60) + ":" + engine::Format::TwoDigits(ticks % 60);
}

void UI_RVReward::Start() {
    if (offerTimeText) offerTimeText->text = std::to_string(timeLeft / 60) + " mins";
}

void UI_RVReward::OnRV() {
    std::string key = SavedKeys::FirstTimeRvRewards(gameObject()->name());
    // The button checks this same key before calling, so a first use arrives without an ad and
    // returns before the bar is refilled.
    if (engine::PrefStore::GetInt(key, 0) != 1) {
        engine::PrefStore::SetInt(key, 1);
        GiveReward();
        return;
    }
    GiveReward();
    if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
}

void UI_RVReward::EnableAgain() {
    if (RV_RewardsController::instance)
        RV_RewardsController::instance->EnableAgain(gameObject(), engine::Random::Range(kReturnMin, kReturnMax));
    else
        engine::Log::Error("UI_RVReward '", name(), "': no RV_RewardsController to bring the offer back");
}

void UI_RVReward::ShowAdLook() {
    if (auto* button = GetComponent<RVRewardButton>()) button->ResetButton();
}

// ---------------------------------------------------------------- the cash gift

void UI_RVCashReward::GiveReward() {
    // The return is scheduled on the controller, so hiding this object below does not cancel it.
    EnableAgain();
    Rewards::PlayCashBurst(prefab.get());
    gameObject()->SetActive(false);
    ShowAdLook();
}

// ---------------------------------------------------------------- the timed boosts

void UI_RVTimedBoost::GiveReward() { StartCoroutine(Run()); }

void UI_RVTimedBoost::SetRunning(bool running) {
    // The locked button keeps a second press from starting another Run, which would apply the
    // boost twice and save a half-spent timeLeft.
    if (myBtn) myBtn->interactable = !running;
    Show(adThings, !running);
    if (timerText) timerText->gameObject()->SetActive(running);
}

// Counts timeLeft itself down and restores it from saveTime at the end, so the next use has its
// full length.
engine::Routine UI_RVTimedBoost::Run() {
    saveTime = timeLeft;
    SetRunning(true);
    ShowAdLook();
    if (PlayerController* farmer = PlayerController::instance.get()) Apply(*farmer);
    // 120 ticks of half a second last 60 seconds. The label is written after the decrement, so it
    // goes from "01:59" to "00:00".
    while (timeLeft > 0) {
        --timeLeft;
        if (timerText) timerText->text = Countdown(timeLeft);
        co_await engine::WaitForSeconds{kTickSeconds};
    }
    // The farmer is looked up again because the one from before the waits may be gone.
    if (PlayerController* farmer = PlayerController::instance.get()) Remove(*farmer);
    EnableAgain();
    SetRunning(false);
    timeLeft = saveTime;
    if (timerText) timerText->text = Countdown(timeLeft);
    // Hiding comes last, after the button, label and time are reset, so the offer returns ready
    // for use.
    gameObject()->SetActive(false);
}

void UI_RVPlayerBoost::Apply(PlayerController& farmer) { farmer.AddSpeed(); }
void UI_RVPlayerBoost::Remove(PlayerController& farmer) { farmer.ResetSpeed(); }
void UI_RVPlayerStack2X::Apply(PlayerController& farmer) { farmer.AddCapacity(); }
void UI_RVPlayerStack2X::Remove(PlayerController& farmer) { farmer.ResetCapacity(); }

// ---------------------------------------------------------------- the button

void RVRewardButton::Start() { SetLook(FreeUseTaken(gameObject())); }

void RVRewardButton::SetLook(bool adLook) {
    Show(free, !adLook);
    Show(onAd, adLook);
}

void RVRewardButton::ResetButton() { SetLook(true); }

void RVRewardButton::OnRV() {
    // Held as a Ref because the ad's callback comes later, when the offer may no longer exist.
    engine::Ref<UI_RVReward> offer = GetComponent<UI_RVReward>();
    if (!offer) {
        engine::Log::Error("RVRewardButton '", name(), "' has no offer on its object");
        return;
    }
    // Read before the offer's OnRV sets the key, so the first press skips the ad.
    if (!FreeUseTaken(gameObject())) {
        offer->OnRV();
        return;
    }
    Tern::Monetization::AdManager::ShowRewardedVideo(placement, [offer](bool rewarded) {
        if (rewarded && offer) offer->OnRV();
    });
}

// ---------------------------------------------------------------- the burst

void RVRewardCash::Start() {
    if (auto* anim = GetComponent<CollectAnim>()) anim->ShowAnim();
}
