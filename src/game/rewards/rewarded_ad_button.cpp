/*
 * Hands the press to the ad manager; the gift runs only if the button still exists.
 */
#include "game/rewards/rewarded_ad_button.h"

#include "sdk/monetization/ad_manager.h"

void RewardedAdButton::ShowAd() {
    engine::Ref<RewardedAdButton> self = this;
    Tern::Monetization::AdManager::ShowRewardedVideo(placement, [self](bool rewarded) {
        if (rewarded && self) self->onRewarded.Invoke();
    });
}
