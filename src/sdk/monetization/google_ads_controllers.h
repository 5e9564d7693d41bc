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

// The network controller of a banner or an MREC: holds the network's view of one unit, creates and
// loads it at a position code, shows, hides, moves and destroys it, and logs its events
// ("Banner(All): Loaded ..."). The two differ only in this table:
//   banner  logs Creating, Created, Loading around the request; placement = the position's name;
//           shows only a hidden view and then tracks the banner event Show with the position name;
//           a full-screen close marks it hidden
//   MREC    logs only Request; placement stays "unnamed"; ShowAd always tracks "MREC_" + the
//           position name; hides without a log line; a full-screen close reloads it
class GoogleAdsViewController : public engine::Component {
public:
    using Action = std::function<void()>;

    void LoadAd(const std::string& adUnitId, int32_t positionCode, Action onLoaded, Action loadAgain);
    void ShowAd();
    void HideAd();
    void ChangeBannerPosition(int32_t positionCode);
    void DestroyAd();
    bool hasView() const { return static_cast<bool>(_bannerView); }
    bool bannerShown() const { return _bannerShown; }
    const std::string& placement() const { return _placement; }

    void OnDestroy() override { DestroyAd(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("position", &GoogleAdsViewController::position);
        v.State("_bannerShown", &GoogleAdsViewController::_bannerShown);
        v.State("_placement", &GoogleAdsViewController::_placement);
    }

protected:
    explicit GoogleAdsViewController(engine::AdSize size) : size_(size) {}

private:
    bool banner() const { return size_ == engine::AdSize::Banner; }
    std::string Line(const std::string& what) const;
    void CreateAndLoad();
    void RegisterEvents();
    void UnregisterEvents();
    // The view's events, already moved to the main thread.
    void OnLoaded();
    void OnLoadFailed(const std::string& error);
    void OnPaid(const engine::AdValue& value);
    void OnFullScreenClosed();

    engine::AdSize size_;
    std::shared_ptr<engine::BannerView> _bannerView;
    int32_t position = 0;  // the network's position code
    bool _bannerShown = false;
    bool _createWaiting = false;  // a load asked for a view the executor has not made yet
    AdFloor _adFloor = AdFloor::All;
    std::string _placement = "unnamed";
    std::string _adUnitId;
    Action _onLoaded;
    Action _loadAgain;
};

class GoogleAdsBannerController final : public GoogleAdsViewController {
public:
    GoogleAdsBannerController() : GoogleAdsViewController(engine::AdSize::Banner) {}
};
class GoogleAdsMRECController final : public GoogleAdsViewController {
public:
    GoogleAdsMRECController() : GoogleAdsViewController(engine::AdSize::MediumRectangle) {}
};

// Placeholders for a second ad network (the settings' Max mediation): registered, never created.
class MaxAdsAppOpenController final : public engine::Component {};
class MaxAdsBannerController final : public engine::Component {};
class MaxAdsBannerTwoController final : public engine::Component {};
class MaxAdsInterstitialController final : public engine::Component {};
class MaxAdsMRECController final : public engine::Component {};
class MaxAdsRewardedController final : public engine::Component {};

}  // namespace Tern::Monetization
