#pragma once
// The one facade through which the game asks for ads. Every request ends in at most one call of
// its callback: an interstitial's completion once the attempt is over, a rewarded request's result
// (true only when the reward was earned). Until the SDK has booted, nothing is shown: rewarded
// requests answer false at once and interstitial requests complete at once.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"

namespace Tern::Monetization {

class AdManager : public engine::Component {
public:
    using InterstitialCallback = std::function<void()>;
    using RewardCallback = std::function<void(bool)>;

    static inline engine::Ref<AdManager> _instance;

    // Raised only when they have subscribers.
    static inline engine::Event<> OnAdOpenedEvent;
    static inline engine::Event<> OnAdClosedEvent;
    static inline engine::Event<bool> OnAdBreakLayerDisplayEvent;

    // SDK present: the SDK's manager is registered.
    static bool IsAdManager();

    // Calls of the game.
    static void ShowBanner();
    static void HideBanner();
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

    // Outcomes: complete the one pending callback of the kind, then clear it.
    static void InterstitialClosed(const std::string& status);
    static void RewardGiven(bool given, const std::string& placement);

    // Drops the pending callbacks (a fresh process).
    static void ResetState();

private:
    static bool IsOnline();

    static inline RewardCallback _rewardResults;
    static inline InterstitialCallback _interstitialClosed;
};

}  // namespace Tern::Monetization
