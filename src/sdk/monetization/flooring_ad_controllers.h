#pragma once
// The price-floor waterfalls of the four full-screen formats, one per scene object under the
// SDK's object. Each keeps one format controller per configured ad unit in configuration order and
// serves a request from the first one holding a ready ad: list order alone decides, so a list
// authored from the highest floor down to the catch-all unit tries the most valuable units first.
// An empty list gives a waterfall that never has an ad.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "sdk/monetization/ad_controllers.h"

namespace Tern::Monetization {

// Walks the list and selects the first controller with a ready ad; without one the previous
// selection stays.
template <class Controller> class Waterfall : public engine::Component {
public:
    void Add(Controller* controller) { controllers_.push_back(controller); }
    const std::vector<engine::Ref<Controller>>& controllers() const { return controllers_; }
    Controller* selected() const { return selected_.get(); }

    bool Available() {
        for (const engine::Ref<Controller>& controller : controllers_)
            if (controller && controller->IsAvailable()) {
                selected_ = controller;
                return true;
            }
        return false;
    }
    // Shows the selected controller's ad without a test (the unused "shadow" shows).
    void ShowSelected(const std::string& placement) {
        if (selected_) selected_->ShowAd(placement);
    }

    template <class V> static void Describe(V& v) { Component::Describe(v); }

private:
    std::vector<engine::Ref<Controller>> controllers_;
    engine::Ref<Controller> selected_;
};

class FlooringAppOpenAdController final : public Waterfall<AppOpenAdController> {
public:
    void AddAppOpenAdController(AppOpenAdController* controller) { Add(controller); }
    bool IsAppOpenAvailable() { return Available(); }
    // Shows an app-open ad when one is ready; otherwise nothing.
    void ShowAppOpen(const std::string& placement);
    // Returning from the background asks for an app-open ad ("App_State_Changed").
    void OnApplicationPause(bool paused) override;
};

class FlooringInterstitialAdController final : public Waterfall<InterstitialAdController> {
public:
    void AddInterstitialAdController(InterstitialAdController* controller) { Add(controller); }
    bool IsInterstitialAvailable() { return Available(); }
    void ShowInterstitial(const std::string& placement);
    void ShowInterstitialShadow(const std::string& placement) { ShowSelected(placement); }
};

class FlooringRewardedInterstitialAdController final : public Waterfall<RewardedInterstitialAdController> {
public:
    void AddRewardedInterstitialAdController(RewardedInterstitialAdController* controller) { Add(controller); }
    bool IsRewardedInterstitialAvailable() { return Available(); }
    void ShowRewardedInterstitial(const std::string& placement);
    void ShowRewardedInterstitialShadow(const std::string& placement) { ShowSelected(placement); }
};

class FlooringRewardedAdController final : public Waterfall<RewardedAdController> {
public:
    void AddRewardedAdController(RewardedAdController* controller) { Add(controller); }
    bool IsRewardedAvailable() { return Available(); }
    // A rewarded ad, else a rewarded interstitial, else an interstitial (both shown with the
    // placement + "_Shadow"), else RewardGiven(false).
    void ShowRewardedVideo(const std::string& placement, FlooringInterstitialAdController* interstitials,
                           FlooringRewardedInterstitialAdController* rewardedInterstitials);
};

}  // namespace Tern::Monetization
