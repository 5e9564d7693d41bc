#pragma once
// A format controller stands between the ad manager and the network controller of one ad unit: it
// owns the unit's ids, asks for loads, knows whether an ad is loaded, schedules the reload after a
// failure or a shown ad (by the unit's price floor), answers whether an ad is ready and turns the
// network's close into the ad manager's OnAdClose. The four full-screen formats share one life
// cycle and differ only in the table below; each waterfall holds one controller per listed unit.
//
//   format                  reload High/Medium   show clears loaded   on reconnect with nothing loaded
//   AppOpen                 flooringDelay (60)   yes                  re-reads the ids of entry 0
//   Interstitial            flooringDelay (60)   yes                  loads the unit of entry 0
//   Rewarded                120 s                no                   re-reads the ids of entry 0
//   RewardedInterstitial    120 s                no                   reloads its own entry
// Floor All reloads after 1 s, any other value after 2 s; at most one reload waits per unit.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/services/ad_network.h"
#include "sdk/core/tern_enums.h"
#include "sdk/monetization/ad_settings.h"

namespace Tern::Monetization {

class GoogleAdsFullScreenController;
class GoogleAdsBannerController;
class GoogleAdsMRECController;

class AdController : public engine::Component {
public:
    bool adLoadedStatus = false;
    std::string adIdAndroid;
    std::string adIdIOS;
    std::string ADUnitId;

    virtual void CheckAdLoad(bool /*online*/) {}

    // Each id is replaced only by a value that is not empty.
    void SetAdUnitIds(const std::string& android, const std::string& ios);
    static void AdOpened(bool /*isInter*/, bool /*isRv*/) {}
    static void AdClosed(bool isInter, bool isRv);

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("adLoadedStatus", &AdController::adLoadedStatus);
        v.State("ADUnitId", &AdController::ADUnitId);
    }

private:
    uint64_t onlineSubscription_ = 0;
};

class FullScreenAdController : public AdController {
public:
    int floorIndex = 0;
    AdFloor adFloor = AdFloor::All;
    float flooringDelay = 60;

    engine::AdFormat format() const { return format_; }

    // Set-up and first load, once, right after the component was added to its waterfall's object.
    void Initialize(int index, AdFloor floor);
    void LoadAd(int index);
    void LoadAgain();
    // Seconds the next reload waits, by floor and format.
    float ReloadDelay() const;
    bool reloadWaiting() const { return static_cast<bool>(_loadDelayCol); }
    bool IsAvailable() const;
    // Called by the waterfalls after their availability test.
    void ShowAd(const std::string& placement);
    void CheckAdLoad(bool online) override;
    GoogleAdsFullScreenController* network() const { return _network.get(); }

    template <class V> static void Describe(V& v) {
        AdController::Describe(v);
        v.Field("flooringDelay", &FullScreenAdController::flooringDelay);
        v.State("floorIndex", &FullScreenAdController::floorIndex);
        v.State("adFloor", &FullScreenAdController::adFloor);
    }

protected:
    explicit FullScreenAdController(engine::AdFormat format) : format_(format) {}

private:
    void SetTestIds();
    void SetIds(int index);
    void SetReference();
    engine::Routine ReloadAfter(float seconds);

    engine::AdFormat format_;
    engine::RoutineHandle _loadDelayCol;
    engine::Ref<GoogleAdsFullScreenController> _network;
};

class AppOpenAdController final : public FullScreenAdController {
public:
    AppOpenAdController() : FullScreenAdController(engine::AdFormat::AppOpen) {}
    bool IsAppOpenAvailable() const { return IsAvailable(); }
};
class InterstitialAdController final : public FullScreenAdController {
public:
    InterstitialAdController() : FullScreenAdController(engine::AdFormat::Interstitial) {}
    bool IsInterstitialAvailable() const { return IsAvailable(); }
};
class RewardedAdController final : public FullScreenAdController {
public:
    RewardedAdController() : FullScreenAdController(engine::AdFormat::Rewarded) {}
    bool IsRewardedAvailable() const { return IsAvailable(); }
};
class RewardedInterstitialAdController final : public FullScreenAdController {
public:
    RewardedInterstitialAdController() : FullScreenAdController(engine::AdFormat::RewardedInterstitial) {}
    bool IsRewardedInterstitialAvailable() const { return IsAvailable(); }
};

// The one banner: loads the next unit of the banner rotation at AdManager.BannerPosition (the
// backdrop shows at once) and shows itself once loaded; a failed load tries the next unit 2 s
// later, without limit; a reconnect with nothing loaded loads at once.
class BannerAdController final : public AdController {
public:
    void Initialize();
    void LoadAd();
    void ShowAd();
    void HideAd(bool isBgHide);
    void ChangeBannerPosition(BannerPosition position);
    void DestroyAd();
    void CheckAdLoad(bool online) override;
    GoogleAdsBannerController* network() const { return _googleAdsBannerController.get(); }

    template <class V> static void Describe(V& v) { AdController::Describe(v); }

private:
    engine::Ref<GoogleAdsBannerController> _googleAdsBannerController;
};

// One MREC at `position`: loads the next unit of the MREC rotation (the backdrop shows at once); a
// failed load is not retried. Its ad dies with it (the ad manager destroys its object to hide it).
class MRECAdController final : public AdController {
public:
    BannerPosition position = BannerPosition::Top;

    void Initialize();
    void LoadAd();
    void SetPosition(BannerPosition newPosition);
    void ShowAd();
    void HideAd();
    // Loads again 2 s later (nothing in the system calls it).
    void LoadAgain();
    void DestroyAd();
    bool hasAd() const;
    GoogleAdsMRECController* network() const { return _googleAdsMrecController.get(); }

    void OnDisable() override;
    void OnDestroy() override { DestroyAd(); }

    template <class V> static void Describe(V& v) {
        AdController::Describe(v);
        v.Field("position", &MRECAdController::position);
    }

private:
    engine::Routine LoadAgainAfter(float seconds);

    engine::Ref<GoogleAdsMRECController> _googleAdsMrecController;
    engine::RoutineHandle _loadAgainCol;
};

}  // namespace Tern::Monetization
