#include "sdk/monetization/ad_manager.h"

#include <exception>

#include "platform/core/log.h"

namespace Tern::Monetization {

namespace {

const std::string kDirectInterstitial = "DirectInterstitial";
const std::string kDirectRewardedInterstitial = "DirectRewardedInterstitial";
const std::string kDirectRewardedAd = "DirectRewardedAd";

// A callback of the game that throws must not take the SDK down; it stays pending so a later
// outcome can still complete it.
template <class F> bool CallGuarded(F& callback, const char* what) {
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        // FirebaseController::LogException(e) once analytics exist.
        engine::Log::Error("AdManager: the ", what, " callback threw: ", e.what());
    } catch (...) {
        engine::Log::Error("AdManager: the ", what, " callback threw");
    }
    return false;
}

}  // namespace

// TernManager::IsTernManager() once the SDK boot exists.
bool AdManager::IsAdManager() { return false; }

// TernManager::InternetManager()->IsInternetAvailable() once the internet check exists.
bool AdManager::IsOnline() { return false; }

void AdManager::ShowBanner() {
    if (!IsAdManager() || !IsOnline()) return;
    // TernInitialized, useBanner, then create or show the banner controller once banners exist.
}

void AdManager::HideBanner() {
    if (!IsAdManager() || !IsOnline()) return;
    // TernInitialized, useBanner, then hide the banner controller once banners exist.
}

void AdManager::ShowInterstitial() {
    ShowInterstitial(kDirectInterstitial, [] {});
}

void AdManager::ShowInterstitial(const std::string& placement, InterstitialCallback onComplete) {
    _interstitialClosed = std::move(onComplete);
    // The interstitial pause (_adBreak) joins this gate once ad breaks exist.
    if (!IsOnline() || !IsAdManager()) {
        InterstitialClosed("NotAvailable Interstitial: " + placement);
        return;
    }
    // "ReadyToShow Interstitial: " + placement, then the ad-coming overlay and the interstitial
    // waterfall once the ad formats exist; until then the callback stays pending.
}

void AdManager::ShowRewardedInterstitial() {
    ShowRewardedInterstitial(kDirectRewardedInterstitial, [](bool) {});
}

void AdManager::ShowRewardedInterstitial(const std::string& placement, RewardCallback onResult) {
    _rewardResults = std::move(onResult);
    if (!IsAdManager() || !IsOnline()) {
        RewardGiven(false, placement);
        return;
    }
    // "ReadyToShow RewardedInterstitial: " + placement, then the overlay and the waterfall once the
    // ad formats exist.
}

void AdManager::ShowRewardedVideo() {
    ShowRewardedVideo(kDirectRewardedAd, [](bool) {});
}

void AdManager::ShowRewardedVideo(const std::string& placement, RewardCallback onResult) {
    _rewardResults = std::move(onResult);
    if (!IsAdManager() || !IsOnline()) {
        RewardGiven(false, placement);
        return;
    }
    // "ReadyToShow RewardedVideo: " + placement, then the overlay and the rewarded waterfall with
    // its rewarded-interstitial and interstitial fallbacks once the ad formats exist.
}

// True once the format's waterfall holds a showable ad; no waterfall exists before the ad formats.
bool AdManager::IsInterstitialAvailable() { return false; }
bool AdManager::IsRewardedInterstitialAvailable() { return false; }
bool AdManager::IsRewardedVideoAvailable() { return false; }

void AdManager::StartTimerAd() {
    if (!IsAdManager()) return;
    // enableTimerAd, then InterstitialTimerAdController::StartTimer once timed interstitials exist.
}

void AdManager::StopTimerAd() {
    if (!IsAdManager()) return;
    // enableTimerAd, then InterstitialTimerAdController::StopTimer once timed interstitials exist.
}

void AdManager::ResetTimerAd() {
    if (!IsAdManager()) return;
    // enableTimerAd, then InterstitialTimerAdController::ResetTimer once timed interstitials exist.
}

void AdManager::InterstitialClosed(const std::string& status) {
    engine::Log::Debug(status);  // the status line joins here once the SDK boot exists
    if (!_interstitialClosed) return;
    engine::Log::Debug("Interstitial Closed Centeralized");
    // Cleared before the call, so a request made inside the callback keeps its own callback.
    InterstitialCallback callback = std::move(_interstitialClosed);
    _interstitialClosed = nullptr;
    if (!CallGuarded(callback, "interstitial") && !_interstitialClosed) _interstitialClosed = std::move(callback);
}

void AdManager::RewardGiven(bool given, const std::string& placement) {
    if (!_rewardResults) return;
    engine::Log::Debug("RewardGiven: ", placement, "  status:", given ? "True" : "False");
    RewardCallback callback = std::move(_rewardResults);
    _rewardResults = nullptr;
    auto call = [&] { callback(given); };
    if (!CallGuarded(call, "reward") && !_rewardResults) _rewardResults = std::move(callback);
}

void AdManager::ResetState() {
    _rewardResults = nullptr;
    _interstitialClosed = nullptr;
}

}  // namespace Tern::Monetization
