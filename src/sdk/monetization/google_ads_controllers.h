#pragma once
// The only code that talks to the ad network about ads: one network controller per format
// controller holds the network's ad object of one ad unit, loads it, shows it, writes the network
// log lines ("Interstitial(All): Loaded" ...) and turns the network's events into the format
// controller's callbacks and the ad manager's outcomes (RewardGiven, InterstitialClosed). Every
// event handler defers its work to the network's main-thread executor.
//
// The four members differ only in what a close or a failed show completes:
//   interstitial          close: RewardGiven(true) then InterstitialClosed("Closed Interstitial: ...");
//                         failed show: RewardGiven(false), InterstitialClosed("Failed Interstitial: ...")
//   rewarded, rewarded interstitial
//                         close: RewardGiven(reward earned during this showing); failed: RewardGiven(false)
//   app-open              close: status "Closed AppOpen: ..."; a failed show runs the same close
//                         callbacks (so the ad manager's close handling restores the screen)
// and each reloads its unit afterwards through the failure callback of its last load.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/services/ad_network.h"
#include "sdk/monetization/ad_settings.h"

namespace Tern::Monetization {

class GoogleAdsFullScreenController : public engine::Component {
public:
    using Action = std::function<void()>;

    // Floored load: keeps the four values, destroys a held ad and asks the network for a new one.
    void LoadAd(const std::string& adUnitId, AdFloor adFloor, Action onLoaded, Action loadAgain);
    // Load keeping the stored floor and failure callback (the interstitial's reconnect).
    void LoadAd(const std::string& adUnitId, Action onLoaded);
    // Keeps the callbacks and shows the held ad, if any.
    void ShowAd(const std::string& placement, Action adCompletion, Action adOpened, Action adClosed);
    // An ad is held and the network says it can be shown now.
    bool IsAvailable() const;
    void DestroyAd();

    engine::AdFormat format() const { return format_; }

    template <class V> static void Describe(V& v) { Component::Describe(v); }

protected:
    explicit GoogleAdsFullScreenController(engine::AdFormat format) : format_(format) {}

private:
    std::string Line(const std::string& what) const;
    void Request();
    void OnLoaded(std::shared_ptr<engine::FullScreenAd> ad, const std::optional<engine::AdError>& error);
    void RegisterEvents();
    void OnOpened();
    void OnClosed();
    void OnFailed(const std::string& error);
    static void Run(const Action& action) {
        if (action) action();
    }
    static void RunAndForget(Action& action);

    engine::AdFormat format_;
    std::shared_ptr<engine::FullScreenAd> _ad;
    Action _adCompletionAction;
    Action _onLoaded;
    Action _loadAgain;
    Action _adOpened;
    Action _adClosed;
    std::string _adUnitId;
    AdFloor _adFloor = AdFloor::High;
    std::string _placement = "unnamed";
    bool _rewardGranted = false;
};

class GoogleAdsAppOpenController final : public GoogleAdsFullScreenController {
public:
    GoogleAdsAppOpenController() : GoogleAdsFullScreenController(engine::AdFormat::AppOpen) {}
};
class GoogleAdsInterstitialController final : public GoogleAdsFullScreenController {
public:
    GoogleAdsInterstitialController() : GoogleAdsFullScreenController(engine::AdFormat::Interstitial) {}
};
class GoogleAdsRewardedController final : public GoogleAdsFullScreenController {
public:
    GoogleAdsRewardedController() : GoogleAdsFullScreenController(engine::AdFormat::Rewarded) {}
};
class GoogleAdsRewardedInterstitialController final : public GoogleAdsFullScreenController {
public:
    GoogleAdsRewardedInterstitialController() : GoogleAdsFullScreenController(engine::AdFormat::RewardedInterstitial) {}
};

// Placeholders for a second ad network (the settings' Max mediation): registered, never created.
class MaxAdsAppOpenController final : public engine::Component {};
class MaxAdsBannerController final : public engine::Component {};
class MaxAdsBannerTwoController final : public engine::Component {};
class MaxAdsInterstitialController final : public engine::Component {};
class MaxAdsMRECController final : public engine::Component {};
class MaxAdsRewardedController final : public engine::Component {};

}  // namespace Tern::Monetization
