/*
 * Static front of the ad system: the game asks for ads here, and the controllers report back here.
 * A full-screen request keeps its callback, passes the gates of its format, goes through the
 * ad-coming overlay and ends at the format's waterfall; InterstitialClosed or RewardGiven then
 * answers it. OnAdOpen and OnAdClose hide and restore the banner and MREC around the ad and run
 * the pauses between ads. Start-up leads from InitializeAd through the consent step to the
 * network's set-up, and AdsInitialized then builds the controllers in stages. The state is static,
 * while the coroutines need the instance set in Awake.
 */
#include "sdk/monetization/ad_manager.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "sdk/analytics/firebase_controller.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/monetization/ad_coming_layer_script.h"
#include "sdk/monetization/ad_controllers.h"
#include "sdk/monetization/bg_layer_scripts.h"
#include "sdk/monetization/flooring_ad_controllers.h"
#include "sdk/monetization/interstitial_timer_ad_controller.h"
#include "sdk/monetization/googles_ads_controller.h"
#include "sdk/utility/custom_gdpr.h"
#include "sdk/utility/internet_manager.h"

namespace Tern::Monetization {

namespace {

// The placement names reported when the game calls a show without naming one.
const std::string kDirectInterstitial = "DirectInterstitial";
const std::string kDirectRewardedInterstitial = "DirectRewardedInterstitial";
const std::string kDirectRewardedAd = "DirectRewardedAd";
const std::string kFirstAppOpen = "First_Time";
// Seconds between two stages of the start-up, so the formats do not all create their controllers
// and request ads at the same moment.
constexpr float kStageDelay = 0.1f;
// Seconds during which app-open ads are refused after another full-screen ad opens or closes.
constexpr float kAppOpenPause = 5;

// A callback of the game that throws must not take the SDK down; it stays pending so a later
// outcome can still complete it.
template <class F> bool CallGuarded(F& callback, const char* what) {
    try {
        callback();
        // True means the callback ran to its end; InterstitialClosed and RewardGiven use a false
        // to put it back in its slot.
        return true;
    } catch (const std::exception& e) {
        Analytics::FirebaseController::LogException(e);
        engine::Log::Error("AdManager: the ", what, " callback threw: ", e.what());
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to report, so only the log
        // gets an entry.
        engine::Log::Error("AdManager: the ", what, " callback threw");
    }
    return false;
}

}  // namespace

bool AdManager::IsAdManager() { return TernManager::IsTernManager(); }

// Without an internet manager the answer is offline, which blocks the shows instead of letting
// them through.
bool AdManager::IsOnline() {
    Utility::InternetManager* internet = TernManager::InternetManager();
    return internet && internet->IsInternetAvailable();
}

bool AdManager::BannersAllowed() {
    const TernSettings* settings = TernManager::TernSettings();
    return IsOnline() && settings && settings->useBanner;
}

// The stricter test for calls made by the game, which also waits for TernInitialized. A true
// result guarantees that the settings exist; ShowBanner relies on that and uses them without a
// test.
bool AdManager::GameBannerCallsAllowed() {
    if (!IsAdManager() || !IsOnline() || !TernManager::TernInitialized()) return false;
    const TernSettings* settings = TernManager::TernSettings();
    return settings && settings->useBanner;
}

void AdManager::ShowBanner() {
    if (!GameBannerCallsAllowed()) return;
    // With bannerOnStart off, the first ShowBanner creates the banner. With it on, creation is
    // left to the staged start-up, and a call before that does nothing.
    if (!TernManager::TernSettings()->bannerOnStart && !_bannerAdController) {
        InitializeBanner(true);  // shows itself once loaded
        return;
    }
    if (!_bannerAdController) return;
    // HideBanner deactivated the object, so it has to be active again before the view is shown.
    _bannerAdController->gameObject()->SetActive(true);
    _bannerAdController->ShowAd();
}

void AdManager::HideBanner() {
    if (!GameBannerCallsAllowed() || !_bannerAdController) return;
    _bannerAdController->HideAd(true);
    // The inactive object also marks the banner as hidden by the game: ShowBannerPartial tests
    // activeSelf, so closing a full-screen ad does not bring it back.
    _bannerAdController->gameObject()->SetActive(false);
}

// The enum is written with its namespace because the static member BannerPosition hides its name
// inside the class. Without a banner the call is ignored and the new position is not stored.
void AdManager::ChangeBannerPosition(Tern::BannerPosition position) {
    if (!_bannerAdController) return;
    // Stored before EnableBannerBg, which takes the position from this member.
    BannerPosition = position;
    _bannerAdController->ChangeBannerPosition(position);
    EnableBannerBg();
}

void AdManager::ShowMREC(Tern::BannerPosition position) {
    if (!IsAdManager() || !IsOnline()) return;
    InitializeMREC(position);
}

void AdManager::HideMREC() {
    if (!IsAdManager() || !IsOnline()) return;
    HideMrecBg();
    // Destroying the object also ends the ad, because the controller's OnDestroy calls DestroyAd.
    if (_mrecAdController) engine::Destroy(_mrecAdController->gameObject());
    _mrecAdController = {};
}

// The partial calls frame a full-screen ad: OnAdOpen hides the views and OnAdClose shows them
// again, leaving the backdrops and the objects' active state alone on the hiding side.
void AdManager::ShowBannerPartial() {
    if (BannersAllowed() && _bannerAdController && _bannerAdController->gameObject()->activeSelf()) _bannerAdController->ShowAd();
}

void AdManager::HideBannerPartial() {
    if (BannersAllowed() && _bannerAdController && _bannerAdController->gameObject()->activeSelf())
        _bannerAdController->HideAd(false);
}

void AdManager::ShowPartialMREC() {
    if (BannersAllowed() && _mrecAdController) _mrecAdController->ShowAd();
}

void AdManager::HideMrecPartial() {
    if (BannersAllowed() && _mrecAdController && _mrecAdController->hasAd()) _mrecAdController->HideAd();
}

// Gives null before InitializeAd has spawned the canvas; the backdrop calls below then do nothing.
BannerBgLayerScript* AdManager::bannerBgLayer() {
    return _bannerBgLayer ? _bannerBgLayer->GetComponentInChildren<BannerBgLayerScript>(true) : nullptr;
}

MRECBgLayerScript* AdManager::mrecBgLayer() {
    return _mrecBgLayer ? _mrecBgLayer->GetComponentInChildren<MRECBgLayerScript>(true) : nullptr;
}

void AdManager::EnableBannerBg() {
    if (BannerBgLayerScript* layer = bannerBgLayer()) layer->EnableBannerBg(BannerPosition);
}

void AdManager::HideBannerBg() {
    if (BannerBgLayerScript* layer = bannerBgLayer()) layer->DisableBannerBg();
}

void AdManager::EnableMRECBg(Tern::BannerPosition position) {
    if (MRECBgLayerScript* layer = mrecBgLayer()) layer->EnableMRECBg(position);
}

void AdManager::HideMrecBg() {
    if (MRECBgLayerScript* layer = mrecBgLayer()) layer->DisableMRECBg();
}

void AdManager::ShowInterstitial() {
    ShowInterstitial(kDirectInterstitial, [] {});
}

void AdManager::KeepInterstitialCallback(InterstitialCallback onComplete, const std::string& placement) {
    // The replaced request's caller would otherwise wait for ever.
    if (_interstitialClosed) InterstitialClosed("Replaced Interstitial: " + placement);
    // Assigned last, so the old request is answered with its own callback. If that one threw,
    // InterstitialClosed has put it back, and this line drops it.
    _interstitialClosed = std::move(onComplete);
}

// Both rewarded formats share this one slot, so a rewarded-interstitial request that replaces a
// waiting rewarded-video request answers the older one with false.
void AdManager::KeepRewardCallback(RewardCallback onResult, const std::string& placement) {
    if (_rewardResults) RewardGiven(false, placement);
    _rewardResults = std::move(onResult);
}

AdComingLayerScript* AdManager::adComingLayer() {
    return _adComingLayer ? _adComingLayer->GetComponent<AdComingLayerScript>() : nullptr;
}

bool AdManager::CountdownRunning() {
    AdComingLayerScript* layer = adComingLayer();
    return layer && layer->countingDown();
}

void AdManager::HideAdComingLayer() {
    if (AdComingLayerScript* layer = adComingLayer()) layer->DisableAdLayer();
}

// The one show path of the full-screen formats. Each format differs only in its gates, its
// waterfall, what "nothing to show" answers, and (rewarded) which formats may stand in at the show.
bool AdManager::MayShow(Format format) {
    const TernSettings* settings = TernManager::TernSettings();
    switch (format) {
        // _adBreak is set for interstitialInterval seconds after an interstitial closes, and after
        // a rewarded ad when resetIntervalOnRewarded is on.
        case Format::Interstitial: return IsOnline() && IsAdManager() && !_adBreak;
        case Format::RewardedInterstitial:
        // The pause between interstitials is not tested here, so a player can ask for a reward at
        // any time while online.
        case Format::Rewarded: return IsAdManager() && IsOnline();
        case Format::AppOpen:
            // _startAppOpenCall turns true at the end of the staged start-up, so no app-open ad
            // can come before that.
            return IsOnline() && !_appOpenAdBreak && _startAppOpenCall && settings && settings->useAppOpenAd;
    }
    return false;
}

// Tells whether the format was set up, not whether an ad is loaded; a waterfall with an empty unit
// list still counts.
bool AdManager::HasWaterfall(Format format) {
    switch (format) {
        case Format::Interstitial: return static_cast<bool>(_flooringInterstitialAdController);
        case Format::RewardedInterstitial: return static_cast<bool>(_flooringRewardedInterstitialAdController);
        case Format::Rewarded: return static_cast<bool>(_flooringRewardedAdController);
        case Format::AppOpen: return static_cast<bool>(_flooringAppOpenAdController);
    }
    return false;
}

bool AdManager::Available(Format format) {
    switch (format) {
        case Format::Interstitial: return IsInterstitialAvailable();
        case Format::RewardedInterstitial: return IsRewardedInterstitialAvailable();
        case Format::Rewarded: return IsRewardedVideoAvailable();
        case Format::AppOpen: return _flooringAppOpenAdController && _flooringAppOpenAdController->IsAppOpenAvailable();
    }
    return false;
}

// A rewarded request may be served by a rewarded interstitial or an interstitial instead.
bool AdManager::AnyReadyToShow(Format format) {
    if (format != Format::Rewarded) return Available(format);
    return Available(Format::Rewarded) || Available(Format::RewardedInterstitial) || Available(Format::Interstitial);
}

void AdManager::AnswerNotAvailable(Format format, const std::string& placement) {
    switch (format) {
        case Format::Interstitial: InterstitialClosed("NotAvailable Interstitial: " + placement); break;
        case Format::RewardedInterstitial:
        // The two rewarded formats are answered through the slot they share, with false for no
        // reward.
        case Format::Rewarded: RewardGiven(false, placement); break;
        case Format::AppOpen: break;  // app-open requests have no caller to answer
    }
}

void AdManager::ShowOnWaterfall(Format format, const std::string& placement) {
    switch (format) {
        case Format::Interstitial: _flooringInterstitialAdController->ShowInterstitial(placement); break;
        case Format::RewardedInterstitial: _flooringRewardedInterstitialAdController->ShowRewardedInterstitial(placement); break;
        case Format::Rewarded:
            _flooringRewardedAdController->ShowRewardedVideo(placement, _flooringInterstitialAdController.get(),
                                                             _flooringRewardedInterstitialAdController.get());
            break;
        case Format::AppOpen: _flooringAppOpenAdController->ShowAppOpen(placement); break;
    }
}

const char* AdManager::ReadyStatus(Format format) {
    switch (format) {
        case Format::Interstitial: return "ReadyToShow Interstitial: ";
        case Format::RewardedInterstitial: return "ReadyToShow RewardedInterstitial: ";
        case Format::Rewarded: return "ReadyToShow RewardedVideo: ";
        case Format::AppOpen: return "ReadyToShow AppOpen: ";
    }
    return "";
}

// Gates, then the ad-coming overlay's countdown when an ad is ready now, then the waterfall's show
// (which answers itself when the ad went away meanwhile). The caller has kept its callback.
void AdManager::ShowFullScreen(Format format, const std::string& placement) {
    if (!MayShow(format)) {
        AnswerNotAvailable(format, placement);
        return;
    }
    // Says only that the gates were passed; a format without a waterfall, or a start without the
    // overlay, is still answered as not available below.
    UpdateStatus(ReadyStatus(format) + placement);
    AdComingLayerScript* layer = adComingLayer();
    if (!HasWaterfall(format) || !layer) {
        AnswerNotAvailable(format, placement);
        return;
    }
    // Format and placement are captured by value, because the overlay may call back after this
    // function has returned. The first argument covers the requested format alone, so a rewarded
    // request with just an interstitial loaded passes false here.
    layer->ShowAdBreakLayer(Available(format), [format, placement] {
        // Tested again, as the state can have been reset during the countdown and ShowOnWaterfall
        // does not check its pointers.
        if (!HasWaterfall(format)) return;
        // When nothing can be shown, no OnAdClose will follow to remove the overlay, so it is
        // taken down here. The waterfall is called all the same, so that it can answer the
        // request.
        if (!AnyReadyToShow(format)) HideAdComingLayer();
        ShowOnWaterfall(format, placement);
    });
}

// A second request while a countdown runs is refused at once; the first keeps its callback.
bool AdManager::RefusedDuringCountdown(const std::string& placement, InterstitialCallback& onComplete) {
    if (!CountdownRunning()) return false;
    UpdateStatus("NotAvailable Interstitial: " + placement);
    // Calls the refused callback directly. InterstitialClosed would take the kept one instead,
    // which belongs to the request whose countdown is running.
    CallGuarded(onComplete, "interstitial");
    return true;
}

// A countdown of any format refuses: a rewarded request made during an interstitial's countdown
// gets false at once.
bool AdManager::RefusedDuringCountdown(const std::string& placement, RewardCallback& onResult) {
    if (!CountdownRunning()) return false;
    UpdateStatus(CustomDebug::Format("RewardGiven: {0}  status:{1}", {placement, "False"}));
    auto refuse = [&] { onResult(false); };
    CallGuarded(refuse, "reward");
    return true;
}

// The refusal has to come before the callback is kept, or it would answer and replace the request
// that is counting down. Keeping comes before the show, because ShowFullScreen can answer within
// the call.
void AdManager::ShowInterstitial(const std::string& placement, InterstitialCallback onComplete) {
    if (RefusedDuringCountdown(placement, onComplete)) return;
    KeepInterstitialCallback(std::move(onComplete), placement);
    ShowFullScreen(Format::Interstitial, placement);
}

void AdManager::ShowRewardedInterstitial() {
    ShowRewardedInterstitial(kDirectRewardedInterstitial, [](bool) {});
}

void AdManager::ShowRewardedInterstitial(const std::string& placement, RewardCallback onResult) {
    if (RefusedDuringCountdown(placement, onResult)) return;
    KeepRewardCallback(std::move(onResult), placement);
    ShowFullScreen(Format::RewardedInterstitial, placement);
}

void AdManager::ShowRewardedVideo() {
    ShowRewardedVideo(kDirectRewardedAd, [](bool) {});
}

void AdManager::ShowRewardedVideo(const std::string& placement, RewardCallback onResult) {
    if (RefusedDuringCountdown(placement, onResult)) return;
    KeepRewardCallback(std::move(onResult), placement);
    ShowFullScreen(Format::Rewarded, placement);
}

// Null waterfalls count as nothing available, so these three can be asked before the start-up has
// finished.
bool AdManager::IsInterstitialAvailable() {
    return _flooringInterstitialAdController && _flooringInterstitialAdController->IsInterstitialAvailable();
}
bool AdManager::IsRewardedInterstitialAvailable() {
    return _flooringRewardedInterstitialAdController && _flooringRewardedInterstitialAdController->IsRewardedInterstitialAvailable();
}
bool AdManager::IsRewardedVideoAvailable() {
    return _flooringRewardedAdController && _flooringRewardedAdController->IsRewardedAvailable();
}

// Both arguments are ignored: every full-screen format hides the views and starts the app-open
// pause in the same way.
void AdManager::OnAdOpen(bool, bool) {
    CustomDebug::Log("OnAdOpen");
    HideBannerPartial();
    HideMrecPartial();
    StartAppOpenAdBreak();
    if (!OnAdOpenedEvent.empty()) OnAdOpenedEvent.Invoke();
}

void AdManager::OnAdClose(bool isInter, bool isRv) {
    CustomDebug::Log("OnAdClose");
    // A countdown running now belongs to a request made while this ad was up: hiding the overlay
    // would end it without its show, and that request would never be answered.
    if (!CountdownRunning()) HideAdComingLayer();
    ShowBannerPartial();
    ShowPartialMREC();
    // Started afresh at the close, so the 5 s also count from the moment the ad goes away.
    StartAppOpenAdBreak();
    const TernSettings* settings = TernManager::TernSettings();
    // An app-open close arrives with both flags false and leaves the pause between interstitials
    // untouched.
    if (isInter || (isRv && settings && settings->resetIntervalOnRewarded)) StartAdBreak();
    if (!OnAdClosedEvent.empty()) OnAdClosedEvent.Invoke();
}

void AdManager::StartAdBreak() {
    if (!_instance) return;
    // The earlier wait must be stopped, or it would clear the flag too soon. With an interval of
    // 30 s and closes at 0 s and 20 s, the flag has to hold until 50 s, not 30 s.
    if (_adBreakCol) _instance->StopCoroutine(_adBreakCol);
    const TernSettings* settings = TernManager::TernSettings();
    _adBreakCol = _instance->StartCoroutine(_instance->AdBreak(settings ? settings->interstitialInterval : 0, &_adBreak));
}

// The same restart with its own flag and handle, so the two pauses run independently of each
// other.
void AdManager::StartAppOpenAdBreak() {
    if (!_instance) return;
    if (_appOpenAdBreakCol) _instance->StopCoroutine(_appOpenAdBreakCol);
    _appOpenAdBreakCol = _instance->StartCoroutine(_instance->AdBreak(kAppOpenPause, &_appOpenAdBreak));
}

// One coroutine serves both pauses. The flag's address decides which handle is cleared at the end,
// and it has to point to a static, because it is written again after the wait.
engine::Routine AdManager::AdBreak(float seconds, bool* flag) {
    *flag = true;
    co_await engine::WaitForSeconds{seconds};
    *flag = false;
    (flag == &_adBreak ? _adBreakCol : _appOpenAdBreakCol) = {};
}

// The timer calls below are silently ignored when the feature is switched off in the settings.
bool AdManager::TimerAdEnabled() {
    const TernSettings* settings = TernManager::TernSettings();
    return IsAdManager() && settings && settings->enableTimerAd;
}

void AdManager::StartTimerAd() {
    if (TimerAdEnabled() && _interstitialTimerAdController) InterstitialTimerAdController::StartTimerAd();
}

void AdManager::StopTimerAd() {
    if (TimerAdEnabled() && _interstitialTimerAdController) InterstitialTimerAdController::StopTimerAd();
}

void AdManager::ResetTimerAd() {
    if (TimerAdEnabled()) InterstitialTimerAdController::ResetTimerAd();
}

// The status is updated even when no request is waiting; the callback part runs at most once per
// kept callback unless it throws.
void AdManager::InterstitialClosed(const std::string& status) {
    UpdateStatus(status);
    if (!_interstitialClosed) return;
    CustomDebug::Log("Interstitial Closed Centeralized");
    // Cleared before the call, so a request made inside the callback keeps its own callback.
    InterstitialCallback callback = std::move(_interstitialClosed);
    // A moved-from function object is not guaranteed to be empty, so the slot is cleared
    // explicitly.
    _interstitialClosed = nullptr;
    // A callback that threw goes back into the slot, unless a request made inside it has already
    // filled the slot with its own.
    if (!CallGuarded(callback, "interstitial") && !_interstitialClosed) _interstitialClosed = std::move(callback);
}

void AdManager::RewardGiven(bool given, const std::string& placement) {
    // The first answer wins: after a true has been delivered, a later false for the same request
    // finds the slot empty and changes neither the callback nor the status.
    if (!_rewardResults) return;
    UpdateStatus(CustomDebug::Format("RewardGiven: {0}  status:{1}", {placement, given ? "True" : "False"}));
    RewardCallback callback = std::move(_rewardResults);
    _rewardResults = nullptr;
    auto call = [&] { callback(given); };
    if (!CallGuarded(call, "reward") && !_rewardResults) _rewardResults = std::move(callback);
}

// The static functions start their coroutines on this instance; before it is set, StartAdBreak,
// StartAppOpenAdBreak and AdsInitialized do nothing.
void AdManager::Awake() { _instance = this; }

// The object that the canvases, waterfalls and view controllers are placed under; null when there
// is no manager, which the set-up steps test for.
engine::GameObject* AdManager::ManagerObject() {
    TernManager* manager = TernManager::Instance();
    return manager ? manager->gameObject() : nullptr;
}

void AdManager::InitializeAd() {
    UpdateStatus("Initializing Ads");
    const TernSettings* settings = TernManager::TernSettings();
    engine::GameObject* owner = ManagerObject();
    if (!settings || !owner) return;
    // Copied, because the consent callback and the later start-up stages read the ad lists and the
    // mediation type from here.
    _adSettings = settings->adSettings;
    BannerPosition = settings->bannerPosition;
    const Components& templates = settings->TernComponents;
    // Each canvas is spawned only when its reference is empty, so a repeated call does not stack a
    // second one.
    if (!_adComingLayer) _adComingLayer = templates.SpawnAdComingLayerCanvas(owner->transform());
    if (!_bannerBgLayer) _bannerBgLayer = templates.SpawnBannerBgLayerCanvas(owner->transform());
    if (!_mrecBgLayer) _mrecBgLayer = templates.SpawnMrecBgLayerCanvas(owner->transform());
    EnableGDPR([] {
        UpdateStatus("Completing GDPR");
        // Looked up again, because the callback may run after the manager that started the consent
        // step has gone.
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
    // On a second call onComplete is dropped without being called, so the network is not set up
    // twice through it.
    if (_customGdpr || !owner) return;
    _customGdpr = owner->AddComponent<Utility::CustomGDPR>();
    _customGdpr->ShowGDPR(std::move(onComplete));
}

void AdManager::AdsInitialized() {
    // The handle is set while the stages run, so a repeated report from the network in that time
    // does not start them again.
    if (_sdkInitializedCol || !_instance) return;
    _sdkInitializedCol = _instance->StartCoroutine(_instance->StagedStartUp());
}

// Six waits of 0.1 s precede the stages, so the timer set-up comes about 0.6 s after the start.
// App-open is set up first, which gives its ad the longest time to load before the show at the
// end.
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
    // The extra time for the first app-open ad to load; without settings there is none.
    co_await engine::WaitForSeconds{settings ? settings->appOpenStartDelay : 0};
    // Set before the call, because MayShow refuses app-open ads while it is false.
    _startAppOpenCall = true;
    ShowAppOpen(kFirstAppOpen);
    _sdkInitializedCol = {};
}

// Each waterfall gets a child object of its own, to which FillWaterfall then adds the unit
// controllers. The result is null without a manager, and FillWaterfall accepts that.
template <class Waterfall> Waterfall* AdManager::MakeWaterfall(const char* name, const char* status) {
    engine::GameObject* owner = ManagerObject();
    if (!owner) return nullptr;
    UpdateStatus(status);
    engine::GameObject* object = engine::GameObject::Create(name, owner->transform());
    return object->AddComponent<Waterfall>();
}

// One format controller per configured unit, in list order, each loading its unit at once.
template <class Controller, class Waterfall>
void AdManager::FillWaterfall(Waterfall* waterfall, const std::vector<FloorAdUnits>& units) {
    if (!waterfall) return;
    for (size_t i = 0; i < units.size(); ++i) {
        Controller* controller = waterfall->gameObject()->template AddComponent<Controller>();
        waterfall->Add(controller);
        // The position i becomes the controller's floorIndex, with which it reads its ids from the
        // settings. The copied list and the settings list must therefore keep the same order.
        // Initialize comes after Add, so the waterfall knows the controller before its load is
        // requested.
        controller->Initialize(static_cast<int>(i), units[i].adFloor);
    }
}

void AdManager::InitializeAppOpen() {
    const TernSettings* settings = TernManager::TernSettings();
    // With app-open ads off no waterfall exists, and HasWaterfall then answers false for the
    // format.
    if (!settings || !settings->useAppOpenAd) return;
    _flooringAppOpenAdController =
        MakeWaterfall<FlooringAppOpenAdController>("FlooringAppOpenAdController", "InitializeAppOpen");
    FillWaterfall<AppOpenAdController>(_flooringAppOpenAdController.get(), _adSettings.googleAds.appOpenAdUnits);
}

// A false argument creates nothing and leaves the banner to a later ShowBanner, which passes true.
// An existing banner is kept, so there is one at most.
void AdManager::InitializeBanner(bool showOnStart) {
    const TernSettings* settings = TernManager::TernSettings();
    engine::GameObject* owner = ManagerObject();
    if (!settings || !settings->useBanner || !showOnStart || _bannerAdController || !owner) return;
    UpdateStatus("InitializeBanner");
    engine::GameObject* object = engine::GameObject::Create("BannerAdController", owner->transform());
    _bannerAdController = object->AddComponent<BannerAdController>();
    _bannerAdController->Initialize();
}

void AdManager::InitializeMREC(Tern::BannerPosition position) {
    engine::GameObject* owner = ManagerObject();
    if (!owner) return;
    // The old MREC is removed first, so two are not held at the same time.
    if (_mrecAdController) HideMREC();
    UpdateStatus("InitializeMREC");
    engine::GameObject* object = engine::GameObject::Create("MRECAdController", owner->transform());
    _mrecAdController = object->AddComponent<MRECAdController>();
    // Written directly instead of through SetPosition, which would run Initialize itself and so
    // request two ads.
    _mrecAdController->position = position;
    _mrecAdController->Initialize();
}

// Unlike app-open and the banner, this format and the two rewarded ones have no switch in the
// settings; an empty unit list gives a waterfall without controllers.
void AdManager::InitializeInterstitial() {
    _flooringInterstitialAdController =
        MakeWaterfall<FlooringInterstitialAdController>("FlooringInterstitialAdController", "InitializeInterstitial");
    FillWaterfall<InterstitialAdController>(_flooringInterstitialAdController.get(), _adSettings.googleAds.interstitialAdUnits);
}

void AdManager::InitializeRewardedInterstitial() {
    _flooringRewardedInterstitialAdController = MakeWaterfall<FlooringRewardedInterstitialAdController>(
        "FlooringRewardedInterstitialAdController", "InitializeRewardedInterstitial");
    FillWaterfall<RewardedInterstitialAdController>(_flooringRewardedInterstitialAdController.get(),
                                                    _adSettings.googleAds.rewardedInterstitialAdUnits);
}

void AdManager::InitializeRewarded() {
    _flooringRewardedAdController =
        MakeWaterfall<FlooringRewardedAdController>("FlooringRewardedAdController", "InitializeRewarded");
    FillWaterfall<RewardedAdController>(_flooringRewardedAdController.get(), _adSettings.googleAds.rewardedAdUnits);
}

void AdManager::InitializeInterstitialTimer() {
    UpdateStatus("InitializeInterstitialTimer");
    const TernSettings* settings = TernManager::TernSettings();
    engine::GameObject* owner = ManagerObject();
    if (!settings || !owner) return;
    if (!_interstitialTimerAdController) {
        // A timer controller already present on the manager's object is taken over before a new
        // one is added.
        _interstitialTimerAdController = owner->GetComponent<InterstitialTimerAdController>();
        if (!_interstitialTimerAdController) _interstitialTimerAdController = owner->AddComponent<InterstitialTimerAdController>();
    }
    if (!_timerAdCanvas) _timerAdCanvas = settings->TernComponents.SpawnTimerAdCanvas(owner->transform());
    // Init runs on every call, also for a reused controller, and gets null when no canvas could be
    // spawned.
    _interstitialTimerAdController->Init(_timerAdCanvas ? _timerAdCanvas->GetComponent<TimerAdCanvasScript>() : nullptr);
}

// Separate from the set-up above, because the timer component is created in any case but is
// started only when enableTimerAd is on.
void AdManager::EnableTimerInterstitial() {
    const TernSettings* settings = TernManager::TernSettings();
    if (!TernManager::IsTernManager() || !settings || !settings->enableTimerAd) return;
    UpdateStatus("InitializeTimerInterstitial");
    InterstitialTimerAdController::Initialize(settings->autoStartTimerAd, settings->timerAdInterval);
}

// There is no callback to keep, so the refusal during a countdown that the other formats make is
// not needed here.
void AdManager::ShowAppOpen(const std::string& placement) { ShowFullScreen(Format::AppOpen, placement); }

// Puts the static state back to its starting values; a static added to the class but not listed
// here would carry its value over. Waiting callbacks are dropped without an answer, and references
// are emptied without destroying their objects.
void AdManager::ResetState() {
    _rewardResults = nullptr;
    _interstitialClosed = nullptr;
    _instance = {};
    BannerPosition = Tern::BannerPosition::Top;
    _adSettings = {};
    _startAppOpenCall = false;
    _sdkInitializedCol = {};
    _adBreak = _appOpenAdBreak = false;
    _adBreakCol = _appOpenAdBreakCol = {};
    _adComingLayer = _bannerBgLayer = _mrecBgLayer = _timerAdCanvas = {};
    _bannerAdController = {};
    _mrecAdController = {};
    _flooringAppOpenAdController = {};
    _flooringInterstitialAdController = {};
    _flooringRewardedInterstitialAdController = {};
    _flooringRewardedAdController = {};
    _interstitialTimerAdController = {};
    // The timer controller keeps static state of its own, which has to be reset together with this
    // one.
    InterstitialTimerAdController::ResetState();
    OnAdOpenedEvent.Clear();
    OnAdClosedEvent.Clear();
    OnAdBreakLayerDisplayEvent.Clear();
    _customGdpr = {};
    _googlesAdsController = {};
}

}  // namespace Tern::Monetization
