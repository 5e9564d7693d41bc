/*
 * Trades a watched rewarded ad for cash: the earned reward leads to Pay, which credits the
 * economy, reports the event and plays sound and burst. Disabling the panel restarts the timed ad.
 */
#include "game/rewards/shop_manager.h"

#include "game/core/economy_manager.h"
#include "game/rewards/cash_burst.h"
#include "game/settings/audio_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/monetization/ad_manager.h"

void ShopManager::OnDisable() { Tern::Monetization::AdManager::StartTimerAd(); }

void ShopManager::BuyCashAd(int32_t cash) {
    // Copied out of the panel so that the callback needs only the burst and the amount, not this
    // object.
    engine::Ref<engine::GameObject> burst = cashBurst;
    Tern::Monetization::AdManager::ShowRewardedVideo(kPlacement, [burst, cash](bool rewarded) {
        if (rewarded) Pay(cash, burst.get());
    });
}

// Paid even when the panel went with its scene while the ad showed: the ad was watched.
void ShopManager::Pay(int32_t cash, const engine::GameObject* burst) {
    if (EconomyManager::instance) EconomyManager::instance->Earn(cash, CashFlow::rewards);
    Tern::Analytics::AnalyticsManager::TrackDesignEvent(kPlacement);
    if (AudioManager::instance) AudioManager::instance->Play("win", 0);
    Rewards::PlayCashBurst(burst);
}
