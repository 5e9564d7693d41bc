#include "sdk/monetization/ad_manager.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "sdk/analytics/firebase_controller.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/monetization/flooring_ad_controllers.h"
#include "sdk/monetization/googles_ads_controller.h"
#include "sdk/utility/custom_gdpr.h"
#include "sdk/utility/internet_manager.h"

namespace Tern::Monetization {

namespace {

const std::string kDirectInterstitial = "DirectInterstitial";
const std::string kDirectRewardedInterstitial = "DirectRewardedInterstitial";
const std::string kDirectRewardedAd = "DirectRewardedAd";
const std::string kFirstAppOpen = "First_Time";
constexpr float kStageDelay = 0.1f;

// A callback of the game that throws must not take the SDK down; it stays pending so a later
// outcome can still complete it.
template <class F> bool CallGuarded(F& callback, const char* what) {
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Analytics::FirebaseController::LogException(e);
        engine::Log::Error("AdManager: the ", what, " callback threw: ", e.what());
    } catch (...) {
        engine::Log::Error("AdManager: the ", what, " callback threw");
    }
    return false;
}

}  // namespace

bool AdManager::IsAdManager() { return TernManager::IsTernManager(); }

bool AdManager::IsOnline() {
    Utility::InternetManager* internet = TernManager::InternetManager();
    return internet && internet->IsInternetAvailable();
}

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
    UpdateStatus(status);
    if (!_interstitialClosed) return;
    CustomDebug::Log("Interstitial Closed Centeralized");
    // Cleared before the call, so a request made inside the callback keeps its own callback.
    InterstitialCallback callback = std::move(_interstitialClosed);
    _interstitialClosed = nullptr;
    if (!CallGuarded(callback, "interstitial") && !_interstitialClosed) _interstitialClosed = std::move(callback);
}

void AdManager::RewardGiven(bool given, const std::string& placement) {
    if (!_rewardResults) return;
    UpdateStatus(CustomDebug::Format("RewardGiven: {0}  status:{1}", {placement, given ? "True" : "False"}));
    RewardCallback callback = std::move(_rewardResults);
    _rewardResults = nullptr;
    auto call = [&] { callback(given); };
    if (!CallGuarded(call, "reward") && !_rewardResults) _rewardResults = std::move(callback);
}

void AdManager::Awake() { _instance = this; }

engine::GameObject* AdManager::ManagerObject() {
    TernManager* manager = TernManager::Instance();
    return manager ? manager->gameObject() : nullptr;
}

void AdManager::InitializeAd() {
    UpdateStatus("Initializing Ads");
    const TernSettings* settings = TernManager::TernSettings();
    engine::GameObject* owner = ManagerObject();
    if (!settings || !owner) return;
    _adSettings = settings->adSettings;
    BannerPosition = settings->bannerPosition;
    const Components& templates = settings->TernComponents;
    if (!_adComingLayer) _adComingLayer = templates.SpawnAdComingLayerCanvas(owner->transform());
    if (!_bannerBgLayer) _bannerBgLayer = templates.SpawnBannerBgLayerCanvas(owner->transform());
    if (!_mrecBgLayer) _mrecBgLayer = templates.SpawnMrecBgLayerCanvas(owner->transform());
    EnableGDPR([] {
        UpdateStatus("Completing GDPR");
        engine::GameObject* owner = ManagerObject();
        if (!owner) return;
        if (!_googlesAdsController) _googlesAdsController = owner->AddComponent<GooglesAdsController>();
        _googlesAdsController->Initialize(_adSettings.googleAds.mediationType == GoogleAds::MediationType::Mediation);
    });
}

// The consent component is made once per process; a second call finds it and stops.
void AdManager::EnableGDPR(std::function<void()> onComplete) {
    UpdateStatus("Enabling GDPR");
    engine::GameObject* owner = ManagerObject();
    if (_customGdpr || !owner) return;
    _customGdpr = owner->AddComponent<Utility::CustomGDPR>();
    _customGdpr->ShowGDPR(std::move(onComplete));
}

void AdManager::AdsInitialized() {
    if (_sdkInitializedCol || !_instance) return;
    _sdkInitializedCol = _instance->StartCoroutine(_instance->StagedStartUp());
}

engine::Routine AdManager::StagedStartUp() {
    UpdateStatus("Ads Initialized");
    co_await engine::WaitForSeconds{kStageDelay};
    InitializeAppOpen();
    co_await engine::WaitForSeconds{kStageDelay};
    const TernSettings* settings = TernManager::TernSettings();
    InitializeBanner(settings && settings->bannerOnStart);
    co_await engine::WaitForSeconds{kStageDelay};
    InitializeInterstitial();
    co_await engine::WaitForSeconds{kStageDelay};
    InitializeRewardedInterstitial();
    co_await engine::WaitForSeconds{kStageDelay};
    InitializeRewarded();
    co_await engine::WaitForSeconds{kStageDelay};
    InitializeInterstitialTimer();
    co_await engine::WaitForFixedUpdate{};
    EnableTimerInterstitial();
    TernManager::SDKInitialized();
    UpdateStatus("WaitingForAppOpen");
    co_await engine::WaitForSeconds{settings ? settings->appOpenStartDelay : 0};
    _startAppOpenCall = true;
    ShowAppOpen(kFirstAppOpen);
    _sdkInitializedCol = {};
}

template <class Waterfall> Waterfall* AdManager::MakeWaterfall(const char* name, const char* status) {
    engine::GameObject* owner = ManagerObject();
    if (!owner) return nullptr;
    UpdateStatus(status);
    engine::GameObject* object = engine::GameObject::Create(name, owner->transform());
    // The format controllers of the configured ad units join here with the ad formats.
    return object->AddComponent<Waterfall>();
}

void AdManager::InitializeAppOpen() {
    const TernSettings* settings = TernManager::TernSettings();
    if (!settings || !settings->useAppOpenAd) return;
    _flooringAppOpenAdController =
        MakeWaterfall<FlooringAppOpenAdController>("FlooringAppOpenAdController", "InitializeAppOpen");
}

void AdManager::InitializeBanner(bool showOnStart) {
    const TernSettings* settings = TernManager::TernSettings();
    engine::GameObject* owner = ManagerObject();
    if (!settings || !settings->useBanner || !showOnStart || _bannerAdController || !owner) return;
    UpdateStatus("InitializeBanner");
    // The banner controller joins this object with the ad formats.
    _bannerAdController = engine::GameObject::Create("BannerAdController", owner->transform());
}

void AdManager::InitializeInterstitial() {
    _flooringInterstitialAdController =
        MakeWaterfall<FlooringInterstitialAdController>("FlooringInterstitialAdController", "InitializeInterstitial");
}

void AdManager::InitializeRewardedInterstitial() {
    _flooringRewardedInterstitialAdController = MakeWaterfall<FlooringRewardedInterstitialAdController>(
        "FlooringRewardedInterstitialAdController", "InitializeRewardedInterstitial");
}

void AdManager::InitializeRewarded() {
    _flooringRewardedAdController =
        MakeWaterfall<FlooringRewardedAdController>("FlooringRewardedAdController", "InitializeRewarded");
}

void AdManager::InitializeInterstitialTimer() {
    UpdateStatus("InitializeInterstitialTimer");
    const TernSettings* settings = TernManager::TernSettings();
    engine::GameObject* owner = ManagerObject();
    if (!settings || !owner || _timerAdCanvas) return;
    // The timed interstitial takes this canvas with the timed-interstitial overlays.
    _timerAdCanvas = settings->TernComponents.SpawnTimerAdCanvas(owner->transform());
}

void AdManager::EnableTimerInterstitial() {
    const TernSettings* settings = TernManager::TernSettings();
    if (!TernManager::IsTernManager() || !settings || !settings->enableTimerAd) return;
    UpdateStatus("InitializeTimerInterstitial");
}

void AdManager::ShowAppOpen(const std::string& placement) {
    const TernSettings* settings = TernManager::TernSettings();
    if (!IsOnline() || !_startAppOpenCall || !settings || !settings->useAppOpenAd) return;
    UpdateStatus("ReadyToShow AppOpen: " + placement);
    // The app-open waterfall and the ad-coming overlay show it with the ad formats.
}

void AdManager::ResetState() {
    _rewardResults = nullptr;
    _interstitialClosed = nullptr;
    _instance = {};
    BannerPosition = Tern::BannerPosition::Top;
    _adSettings = {};
    _startAppOpenCall = false;
    _sdkInitializedCol = {};
    _customGdpr = {};
    _googlesAdsController = {};
}

}  // namespace Tern::Monetization
