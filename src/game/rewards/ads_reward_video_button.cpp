/*
 * Links a click on the button to a rewarded video, and a granted reward to a free level for the
 * upgrade row found among the button's parents.
 */
#include "game/rewards/ads_reward_video_button.h"

#include "game/progression/upgrade_option_script.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/monetization/ad_manager.h"

void Ads_RewardVideoButton::Start() {
    rewardedAdButton = GetComponent<engine::Button>();
    engine::Ref<Ads_RewardVideoButton> self = this;
    if (rewardedAdButton)
        rewardedAdButton->onClick.AddListener([self] {
            if (self) self->OnRewardedButtonClicked();
        });
}

void Ads_RewardVideoButton::OnRewardedButtonClicked() {
    engine::Ref<UpgradeOptionScript> row = GetComponentInParent<UpgradeOptionScript>();
    Tern::Analytics::AnalyticsManager::TrackDesignEvent(kPlacement);
    Tern::Monetization::AdManager::ShowRewardedVideo(kPlacement, [row](bool rewarded) {
        // An unrewarded viewing, or a button with no row above it, buys nothing.
        if (rewarded && row) row->UnlockFreeByRV();
    });
}
