/*
 * Turns a show request into a call on one ad controller, or into an immediate negative answer
 * through AdManager when nothing is ready. The availability tests are more than queries: each
 * stores the first ready controller, which selected() then returns. A test must therefore come
 * right before the show that relies on it.
 */
#include "sdk/monetization/flooring_ad_controllers.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/custom_debug.h"
#include "sdk/monetization/ad_manager.h"

namespace Tern::Monetization {

using Analytics::AnalyticsManager;

void FlooringAppOpenAdController::ShowAppOpen(const std::string& placement) {
    // Nothing is reported when no ad is ready, as app-open requests have no pending callback to
    // answer.
    if (IsAppOpenAvailable()) selected()->ShowAd(placement);
}

void FlooringAppOpenAdController::OnApplicationPause(bool paused) {
    // Only the return to the foreground goes on, and it asks AdManager rather than showing from
    // this waterfall directly.
    if (paused) return;
    CustomDebug::Log("App State changed to : OnApplicationPause");
    AdManager::ShowAppOpen("App_State_Changed");
}

void FlooringInterstitialAdController::ShowInterstitial(const std::string& placement) {
    if (!IsInterstitialAvailable()) {
        AdManager::InterstitialClosed("NotAvailable Interstitial: " + placement);
        return;
    }
    AnalyticsManager::TrackInterstitialAd(ALAdAction::Show, placement);
    selected()->ShowAd(placement);
}

void FlooringRewardedInterstitialAdController::ShowRewardedInterstitial(const std::string& placement) {
    if (!IsRewardedInterstitialAvailable()) {
        AdManager::RewardGiven(false, placement);
        return;
    }
    AnalyticsManager::TrackRewardedInterstitialAd(ALAdAction::Show, placement);
    selected()->ShowAd(placement);
}

void FlooringRewardedAdController::ShowRewardedVideo(const std::string& placement, FlooringInterstitialAdController* interstitials,
                                                     FlooringRewardedInterstitialAdController* rewardedInterstitials) {
    // For the placement "Shop" a fallback ad is shown as "Shop_Shadow", while analytics still
    // receives "Shop" under the format really shown.
    const std::string shadow = placement + "_Shadow";
    if (IsRewardedAvailable()) {
        AnalyticsManager::TrackRewardedVideoAd(ALAdAction::Show, placement);
        selected()->ShowAd(placement);
        CustomDebug::Log("GoogleAds----Flooring---Rewarded");
    } else if (rewardedInterstitials && rewardedInterstitials->IsRewardedInterstitialAvailable()) {
        AnalyticsManager::TrackRewardedInterstitialAd(ALAdAction::Show, placement);
        rewardedInterstitials->selected()->ShowAd(shadow);
        CustomDebug::Log("GoogleAds----Flooring--Rewarded--RewardedInter");
    } else if (interstitials && interstitials->IsInterstitialAvailable()) {
        AnalyticsManager::TrackInterstitialAd(ALAdAction::Show, placement);
        interstitials->selected()->ShowAd(shadow);
        CustomDebug::Log("GoogleAds----Flooring----Rewarded--Inter");
    } else {
        AdManager::RewardGiven(false, placement);
    }
}

}  // namespace Tern::Monetization
