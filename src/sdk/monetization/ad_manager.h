#pragma once
// The one facade through which the game asks for ads. Every request ends in exactly one call of
// its callback: an interstitial's completion once the attempt is over, a rewarded request's result
// (true only when the reward was earned). A request that cannot be served (offline, the SDK absent
// or still booting, nothing loaded, a countdown already running) is answered at once; a request
// that replaces a pending one of its kind first answers the replaced one (false for rewards).
// Full-screen ads come after the ad-coming overlay's 3-2-1 countdown, when one was ready at the
// request; banners and MRECs hide while they show. Two pauses: no interstitial for
// interstitialInterval seconds after one, no app-open ad for 5 s after any full-screen ad.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "sdk/core/tern_enums.h"
#include "sdk/monetization/ad_settings.h"

namespace Tern::Utility {
class CustomGDPR;
}

namespace Tern::Monetization {

class GooglesAdsController;
class FlooringAppOpenAdController;
class FlooringInterstitialAdController;
class FlooringRewardedInterstitialAdController;
class FlooringRewardedAdController;
class AdComingLayerScript;
class InterstitialTimerAdController;
class BannerAdController;
class MRECAdController;
class BannerBgLayerScript;
class MRECBgLayerScript;

class AdManager : public engine::Component {
public:
    using InterstitialCallback = std::function<void()>;
    using RewardCallback = std::function<void(bool)>;

    static inline engine::Ref<AdManager> _instance;
    static inline Tern::BannerPosition BannerPosition = Tern::BannerPosition::Top;

    // Raised only when they have subscribers.
    static inline engine::Event<> OnAdOpenedEvent;
    static inline engine::Event<> OnAdClosedEvent;
    static inline engine::Event<bool> OnAdBreakLayerDisplayEvent;

    // SDK present: the SDK's manager is registered.
    static bool IsAdManager();

    // Calls of the game.
    static void ShowBanner();
    static void HideBanner();
    static void ChangeBannerPosition(Tern::BannerPosition position);
    static void ShowMREC(Tern::BannerPosition position);
    static void HideMREC();
    static void ShowInterstitial();
    static void ShowInterstitial(const std::string& placement, InterstitialCallback onComplete);
    static void ShowRewardedInterstitial();
    static void ShowRewardedInterstitial(const std::string& placement, RewardCallback onResult);
    static void ShowRewardedVideo();
    static void ShowRewardedVideo(const std::string& placement, RewardCallback onResult);
    static bool IsInterstitialAvailable();
    static bool IsRewardedInterstitialAvailable();
    static bool IsRewardedVideoAvailable();
    static void StartTimerAd();
    static void StopTimerAd();
    static void ResetTimerAd();

    // Format controllers: a full-screen ad is about to show / closed or failed to show.
    static void OnAdOpen(bool isInter, bool isRv);
    static void OnAdClose(bool isInter, bool isRv);
    static void StartAdBreak();
    static void StartAppOpenAdBreak();
    // The banner and the MREC around full-screen ads (their backdrops stay), and the backdrops.
    static void ShowBannerPartial();
    static void HideBannerPartial();
    static void ShowPartialMREC();
    static void HideMrecPartial();
    static void EnableBannerBg();
    static void HideBannerBg();
    static void EnableMRECBg(Tern::BannerPosition position);
    static void HideMrecBg();
    static BannerAdController* bannerAdController() { return _bannerAdController.get(); }
    static MRECAdController* mrecAdController() { return _mrecAdController.get(); }
    static BannerBgLayerScript* bannerBgLayer();
    static MRECBgLayerScript* mrecBgLayer();
    static bool adBreak() { return _adBreak; }
    static bool appOpenAdBreak() { return _appOpenAdBreak; }
    static AdComingLayerScript* adComingLayer();
    static FlooringInterstitialAdController* interstitialWaterfall() { return _flooringInterstitialAdController.get(); }
    static FlooringRewardedInterstitialAdController* rewardedInterstitialWaterfall() {
        return _flooringRewardedInterstitialAdController.get();
    }
    static FlooringRewardedAdController* rewardedWaterfall() { return _flooringRewardedAdController.get(); }
    static FlooringAppOpenAdController* appOpenWaterfall() { return _flooringAppOpenAdController.get(); }

    // Outcomes: complete the one pending callback of the kind, then clear it.
    static void InterstitialClosed(const std::string& status);
    static void RewardGiven(bool given, const std::string& placement);

    // The ad part of the boot (TernManager calls it once analytics are up): consent, the ad
    // network's start, then the staged creation of the ad formats 0.1 s apart, the SDK-initialised
    // call and, appOpenStartDelay seconds later, the first app-open request ("First_Time").
    static void InitializeAd();
    static void EnableGDPR(std::function<void()> onComplete);
    static void AdsInitialized();
    static void InitializeAppOpen();
    static void InitializeBanner(bool showOnStart);
    static void InitializeMREC(Tern::BannerPosition position);
    static void InitializeInterstitial();
    static void InitializeRewardedInterstitial();
    static void InitializeRewarded();
    static void InitializeInterstitialTimer();
    static void EnableTimerInterstitial();
    static void InitializeRemoteVariables() {}  // no remote configuration is fetched
    static void ShowAppOpen(const std::string& placement);
    static bool RemoteCompleteAds() { return _remoteCompleteAds; }

    void Awake() override;

    // Drops the pending callbacks and the start-up's state (a fresh process).
    static void ResetState();

    template <class V> static void Describe(V& v) { Component::Describe(v); }

private:
    enum class Format { Interstitial, RewardedInterstitial, Rewarded, AppOpen };
    // The shared show path of the full-screen formats and its per-format answers.
    static void ShowFullScreen(Format format, const std::string& placement);
    static bool MayShow(Format format);
    static bool HasWaterfall(Format format);
    static bool Available(Format format);
    static bool AnyReadyToShow(Format format);
    static void AnswerNotAvailable(Format format, const std::string& placement);
    static void ShowOnWaterfall(Format format, const std::string& placement);
    static const char* ReadyStatus(Format format);
    static bool RefusedDuringCountdown(const std::string& placement, InterstitialCallback& onComplete);
    static bool RefusedDuringCountdown(const std::string& placement, RewardCallback& onResult);
    static bool IsOnline();
    // Online, useBanner set (the partial shows and hides of banner and MREC).
    static bool BannersAllowed();
    // The game's ShowBanner and HideBanner: SDK present, online, TernInitialized, useBanner.
    static bool GameBannerCallsAllowed();
    static engine::GameObject* ManagerObject();
    template <class Waterfall> static Waterfall* MakeWaterfall(const char* name, const char* status);
    template <class Controller, class Waterfall>
    static void FillWaterfall(Waterfall* waterfall, const std::vector<FloorAdUnits>& units);
    // Stores a new pending callback, first answering the one it replaces.
    static void KeepRewardCallback(RewardCallback onResult, const std::string& placement);
    static void KeepInterstitialCallback(InterstitialCallback onComplete, const std::string& placement);
    // A countdown already runs for another full-screen ad.
    static bool CountdownRunning();
    // SDK present and enableTimerAd set.
    static bool TimerAdEnabled();
    static void HideAdComingLayer();
    engine::Routine StagedStartUp();
    engine::Routine AdBreak(float seconds, bool* flag);

    static inline AdSettings _adSettings;
    static inline engine::Ref<engine::GameObject> _adComingLayer;
    static inline engine::Ref<engine::GameObject> _bannerBgLayer;
    static inline engine::Ref<engine::GameObject> _mrecBgLayer;
    static inline engine::Ref<BannerAdController> _bannerAdController;
    static inline engine::Ref<MRECAdController> _mrecAdController;
    static inline engine::Ref<engine::GameObject> _timerAdCanvas;
    static inline engine::Ref<InterstitialTimerAdController> _interstitialTimerAdController;
    static inline engine::Ref<FlooringAppOpenAdController> _flooringAppOpenAdController;
    static inline engine::Ref<FlooringInterstitialAdController> _flooringInterstitialAdController;
    static inline engine::Ref<FlooringRewardedInterstitialAdController> _flooringRewardedInterstitialAdController;
    static inline engine::Ref<FlooringRewardedAdController> _flooringRewardedAdController;
    static inline bool _startAppOpenCall = false;
    static inline bool _remoteCompleteAds = true;
    static inline bool _remoteAppOpen = true;
    static inline bool _adBreak = false;
    static inline bool _appOpenAdBreak = false;
    static inline engine::RoutineHandle _adBreakCol;
    static inline engine::RoutineHandle _appOpenAdBreakCol;
    static inline engine::RoutineHandle _sdkInitializedCol;
    static inline engine::Ref<Utility::CustomGDPR> _customGdpr;
    static inline engine::Ref<GooglesAdsController> _googlesAdsController;

    static inline RewardCallback _rewardResults;
    static inline InterstitialCallback _interstitialClosed;
};

}  // namespace Tern::Monetization
