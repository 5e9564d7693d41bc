/*
 * Enters the SDK's component classes in the engine's registry, in one function that takes the
 * registry from its caller and keeps no state. A class is passed as a template argument, so a new
 * one needs its header among the includes and its own Add line. What a class exposes is written in
 * its own Describe, except for the named operations attached here.
 */
#include "sdk/sdk_components.h"

#include "platform/data/component_registry.h"
#include "platform/services/analytics_clients.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/firebase_controller.h"
#include "sdk/analytics/mmp_event_tracker.h"
#include "sdk/core/splash_controller.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/monetization/ad_coming_layer_script.h"
#include "sdk/monetization/ad_controllers.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/monetization/bg_layer_scripts.h"
#include "sdk/monetization/mrec_placement.h"
#include "sdk/monetization/google_ads_controllers.h"
#include "sdk/monetization/interstitial_timer_ad_controller.h"
#include "sdk/monetization/flooring_ad_controllers.h"
#include "sdk/monetization/googles_ads_controller.h"
#include "sdk/utility/app_tracking_transparency_manager.h"
#include "sdk/utility/custom_gdpr.h"
#include "sdk/utility/internet_manager.h"

namespace Tern {

void RegisterSdkComponents(engine::ComponentRegistry& registry) {
    registry.Add<TernManager>();
    registry.Add<SplashController>();
    // The operations pair a string with a member function. The strings are separate from the C++
    // names, so renaming a method leaves the registered name as it was, and the two have to be
    // kept in step by hand.
    registry.Add<TernStatusScript>()
        .Operation("ShowStatusInfo", &TernStatusScript::ShowStatusInfo)
        .Operation("HideStatusInfo", &TernStatusScript::HideStatusInfo)
        .Operation("UpdateStatusInfo", &TernStatusScript::UpdateStatusInfo);
    registry.Add<Utility::InternetManager>();
    registry.Add<Utility::AppTrackingTransparencyManager>();
    registry.Add<Utility::CustomGDPR>();
    registry.Add<Analytics::AnalyticsManager>();
    registry.Add<Analytics::FirebaseController>();
    registry.Add<Analytics::MMP::MMPEventTracker>();
    registry.Add<Analytics::MMP::AirbridgeManager>();
    registry.Add<Monetization::AdManager>();
    registry.Add<Monetization::GooglesAdsController>();
    registry.Add<Monetization::FlooringAppOpenAdController>();
    registry.Add<Monetization::FlooringInterstitialAdController>();
    registry.Add<Monetization::FlooringRewardedInterstitialAdController>();
    registry.Add<Monetization::FlooringRewardedAdController>();
    registry.Add<engine::GameAnalyticsClientObject>();
    registry.Add<Monetization::AppOpenAdController>();
    registry.Add<Monetization::InterstitialAdController>();
    registry.Add<Monetization::RewardedAdController>();
    registry.Add<Monetization::RewardedInterstitialAdController>();
    // The four concrete classes are registered rather than their shared base, whose protected
    // constructor needs an ad format. Each subclass supplies its own format from a default
    // constructor and adds nothing else.
    registry.Add<Monetization::GoogleAdsAppOpenController>();
    registry.Add<Monetization::GoogleAdsInterstitialController>();
    registry.Add<Monetization::GoogleAdsRewardedController>();
    registry.Add<Monetization::GoogleAdsRewardedInterstitialController>();
    registry.Add<Monetization::MaxAdsAppOpenController>();
    registry.Add<Monetization::MaxAdsBannerController>();
    registry.Add<Monetization::MaxAdsBannerTwoController>();
    registry.Add<Monetization::MaxAdsInterstitialController>();
    registry.Add<Monetization::MaxAdsMRECController>();
    registry.Add<Monetization::MaxAdsRewardedController>();
    registry.Add<Monetization::AdComingLayerScript>();
    registry.Add<Monetization::TimerAdCanvasScript>();
    // Its Describe lists only timer, the copy LateUpdate makes for display; the real count and its
    // flags are statics outside the description.
    registry.Add<Monetization::InterstitialTimerAdController>();
    registry.Add<Monetization::BannerAdController>();
    registry.Add<Monetization::MRECAdController>();
    // These two share one implementation as well: the ad size each passes to the base constructor
    // selects the banner or the MREC behaviour.
    registry.Add<Monetization::GoogleAdsBannerController>();
    registry.Add<Monetization::GoogleAdsMRECController>();
    registry.Add<Monetization::BannerBgLayerScript>();
    registry.Add<Monetization::MRECBgLayerScript>();
    // Describes position as a field, while the subscription token stays out because OnEnable
    // obtains a new one.
    registry.Add<Monetization::MRECPlacement>();
}

}  // namespace Tern
