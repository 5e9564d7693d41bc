/*
 * Runs the life of one ad unit per controller: picks its ids, asks the network component for a
 * load, schedules another after a failure and passes shows on. A full-screen unit goes from
 * Initialize to LoadAd, and a failed load returns there through LoadAgain and ReloadAfter with the
 * same index. The banner and MREC views also take a position and switch the backdrops held by
 * AdManager. Load callbacks test their reference to the controller first, because it can be gone
 * when the answer comes. Initialize has to run before anything else, since it adds the network
 * component that loads and shows need.
 */
#include "sdk/monetization/ad_controllers.h"

#include "platform/core/game_object.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/monetization/google_ads_controllers.h"
#include "sdk/utility/internet_manager.h"

namespace Tern::Monetization {

using engine::AdFormat;

namespace {

// Seconds. This wait replaces flooringDelay for the High and Medium floors of the rewarded
// formats, so changing that field has no effect on them.
constexpr float kRewardedFloorDelay = 120;
constexpr float kAllFloorDelay = 1;
constexpr float kOtherFloorDelay = 2;

// The ad network's published test units (Android, iOS).
AdUnits TestUnits(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return {"ca-app-pub-3940256099942544/9257395921", "ca-app-pub-3940256099942544/5575463023"};
        case AdFormat::Interstitial: return {"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/4411468910"};
        case AdFormat::Rewarded: return {"ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1712485313"};
        case AdFormat::RewardedInterstitial:
            return {"ca-app-pub-3940256099942544/5354046379", "ca-app-pub-3940256099942544/6978759866"};
    }
    // Reached only by a value outside the enumerators; the empty pair leaves a controller's ids as
    // they are when it goes through SetAdUnitIds.
    return {};
}

// The index is the unit's place in the settings list of its own format, the same number that
// Initialize stores as floorIndex.
AdUnits ConfiguredUnits(const TernSettings& settings, AdFormat format, int index) {
    switch (format) {
        case AdFormat::AppOpen: return settings.GetAppOpenID(index);
        case AdFormat::Interstitial: return settings.GetInterstitialID(index);
        case AdFormat::Rewarded: return settings.GetRewardedID(index);
        case AdFormat::RewardedInterstitial: return settings.GetRewardedInterstitialID(index);
    }
    return {};
}

// For these formats a finished show counts as nothing loaded, which lets CheckAdLoad act at the
// next reconnect. A rewarded controller keeps its flag after a show, so CheckAdLoad returns early
// for it.
bool ShowClearsLoaded(AdFormat format) { return format == AdFormat::AppOpen || format == AdFormat::Interstitial; }

}  // namespace

// The two ids are merged separately: with an empty Android id and a filled iOS id, the Android one
// keeps its old value while the iOS one is replaced.
void AdController::SetAdUnitIds(const std::string& android, const std::string& ios) {
    if (!android.empty()) adIdAndroid = android;
    if (!ios.empty()) adIdIOS = ios;
}

void AdController::AdClosed(bool isInter, bool isRv) { AdManager::OnAdClose(isInter, isRv); }

// The subscription lasts only while the component is enabled, so a deactivated controller hears no
// connectivity checks and does not reload on a reconnect.
void AdController::OnEnable() {
    engine::Ref<AdController> self = this;
    onlineSubscription_ = Utility::InternetManager::OnOnlineCheckComplete.Subscribe([self](bool online) {
        if (self) self->CheckAdLoad(online);
    });
}

void AdController::OnDisable() {
    if (onlineSubscription_) Utility::InternetManager::OnOnlineCheckComplete.Unsubscribe(onlineSubscription_);
    // Zero stands for no subscription, so a second OnDisable does not unsubscribe a stale handle.
    onlineSubscription_ = 0;
}

// The order matters: the test ids must be there before SetIds merges the configured ones over
// them, the network component before LoadAd uses it, and the floor before LoadAd passes it on and
// ReloadDelay reads it.
void FullScreenAdController::Initialize(int index, AdFloor floor) {
    SetTestIds();
    SetReference();
    floorIndex = index;
    adFloor = floor;
    // The controllers of one waterfall share its object, so each call puts another floor name in
    // front and the last listed floor ends up first in the name.
    gameObject()->SetName(std::string(engine::EnumToName(floor)) + gameObject()->name());
    LoadAd(index);
}

// Gives every id a starting value, so a unit whose configured id is empty still has something to
// request.
void FullScreenAdController::SetTestIds() {
    AdUnits test = TestUnits(format_);
    adIdAndroid = ADUnitId = test.adUnitAndroid;
    adIdIOS = test.adUnitIOS;
}

void FullScreenAdController::SetReference() {
    engine::GameObject* object = gameObject();
    switch (format_) {
        case AdFormat::AppOpen: _network = object->AddComponent<GoogleAdsAppOpenController>(); break;
        case AdFormat::Interstitial: _network = object->AddComponent<GoogleAdsInterstitialController>(); break;
        case AdFormat::Rewarded: _network = object->AddComponent<GoogleAdsRewardedController>(); break;
        case AdFormat::RewardedInterstitial:
            _network = object->AddComponent<GoogleAdsRewardedInterstitialController>();
            break;
    }
}

void FullScreenAdController::SetIds(int index) {
    if (const TernSettings* settings = TernManager::TernSettings()) {
        AdUnits units = ConfiguredUnits(*settings, format_, index);
        SetAdUnitIds(units.adUnitAndroid, units.adUnitIOS);
    }
    // Stands outside the settings test on purpose of order: it runs after the merge and also
    // without settings, when the load goes out with the id already held.
    ADUnitId = adIdAndroid;
}

void FullScreenAdController::LoadAd(int index) {
    SetIds(index);
    if (!_network) return;
    engine::Ref<FullScreenAdController> self = this;
    _network->LoadAd(
        ADUnitId, adFloor,
        [self] {
            if (self) self->adLoadedStatus = true;
        },
        [self] {
            if (self) self->LoadAgain();
        });
}

// With the default flooringDelay, an interstitial on floor High waits 60 s and a rewarded unit on
// the same floor 120 s; on floor All both wait 1 s.
float FullScreenAdController::ReloadDelay() const {
    switch (adFloor) {
        case AdFloor::High:
        case AdFloor::Medium: return engine::IsRewardedFormat(format_) ? kRewardedFloorDelay : flooringDelay;
        case AdFloor::All: return kAllFloorDelay;
    }
    return kOtherFloorDelay;
}

void FullScreenAdController::LoadAgain() {
    // A failure reported while a reload already waits is dropped and does not restart the wait.
    if (_loadDelayCol) return;
    _loadDelayCol = StartCoroutine(ReloadAfter(ReloadDelay()));
}

engine::Routine FullScreenAdController::ReloadAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the load, because LoadAgain refuses while the handle is set: a failure of
    // this very load could otherwise not schedule the next try.
    _loadDelayCol = {};
    LoadAd(floorIndex);
}

bool FullScreenAdController::IsAvailable() const { return _network && _network->IsAvailable(); }

void FullScreenAdController::ShowAd(const std::string& placement) {
    // Told before the network shows anything, so the banner and MREC are hidden and the app-open
    // pause has begun when the ad comes up.
    AdManager::OnAdOpen(false, false);
    if (!_network) return;
    engine::Ref<FullScreenAdController> self = this;
    AdFormat format = format_;
    // The format is captured by value, so the opened and closed callbacks below work without the
    // controller; only this one has to test that it still exists.
    auto completion = [self, format] {
        if (self && ShowClearsLoaded(format)) self->adLoadedStatus = false;
    };
    auto opened = [format, placement] {
        if (format == AdFormat::AppOpen) Analytics::AnalyticsManager::TrackAppOpenAd(ALAdAction::Show, placement);
    };
    auto closed = [format] {
        // An interstitial reports (true, false) and an app-open ad (false, false), which is how
        // AdManager tells which closes start the pause between interstitials.
        AdController::AdClosed(format == AdFormat::Interstitial, engine::IsRewardedFormat(format));
    };
    _network->ShowAd(placement, completion, opened, closed);
}

void FullScreenAdController::CheckAdLoad(bool online) {
    if (!online || adLoadedStatus) return;
    switch (format_) {
        case AdFormat::Interstitial: {
            // Uses entry 0 whatever the controller's own floorIndex is. The load below also passes
            // neither a floor nor a failure callback, so it does not lead to LoadAgain.
            SetIds(0);
            engine::Ref<FullScreenAdController> self = this;
            if (_network)
                _network->LoadAd(ADUnitId, [self] {
                    if (self) self->adLoadedStatus = true;
                });
            break;
        }
        case AdFormat::RewardedInterstitial: LoadAd(floorIndex); break;
        case AdFormat::AppOpen:
        case AdFormat::Rewarded: SetIds(0); break;
    }
}

namespace {

// Seconds between a failed banner load and the next try, and the wait of the MREC's LoadAgain.
constexpr float kViewRetrySeconds = 2;
const AdUnits kTestBannerUnits{"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/2934735716"};

// Sets the view's ids from the next entry of its rotation (an empty pair keeps the test units).
void ApplyIds(AdController& controller, const AdUnits& units) {
    controller.SetAdUnitIds(units.adUnitAndroid, units.adUnitIOS);
    // Copied after the merge, so it holds the new id, or the one already held when the new one was
    // empty.
    controller.ADUnitId = controller.adIdAndroid;
}

void SetTestBannerIds(AdController& controller) {
    controller.adIdAndroid = controller.ADUnitId = kTestBannerUnits.adUnitAndroid;
    controller.adIdIOS = kTestBannerUnits.adUnitIOS;
}

}  // namespace

// Adds a network component on every call, so it is meant to run once per object, unlike the MREC's
// Initialize.
void BannerAdController::Initialize() {
    SetTestBannerIds(*this);
    _googleAdsBannerController = gameObject()->AddComponent<GoogleAdsBannerController>();
    LoadAd();
}

void BannerAdController::LoadAd() {
    const TernSettings* settings = TernManager::TernSettings();
    if (!settings) return;
    ApplyIds(*this, settings->GetBannerIDs());
    AdManager::EnableBannerBg();
    // The position is read anew at each load, so a retry follows a change made with
    // AdManager::ChangeBannerPosition in the meantime.
    int32_t code = settings->ConvertGoogleAdPositions(AdManager::BannerPosition);
    if (!_googleAdsBannerController) return;
    engine::Ref<BannerAdController> self = this;
    _googleAdsBannerController->LoadAd(
        ADUnitId, code,
        [self] {
            if (self) self->adLoadedStatus = true;
        },
        [self] {
            // The reference is tested again inside the delayed call, because the controller can
            // disappear during the wait.
            if (self) self->Invoke([self] { if (self) self->LoadAd(); }, kViewRetrySeconds, "LoadAd");
        });
}

void BannerAdController::ShowAd() {
    if (_googleAdsBannerController) _googleAdsBannerController->ShowAd();
    AdManager::EnableBannerBg();
}

// AdManager::HideBanner passes true to remove the backdrop as well; HideBannerPartial passes
// false, so the backdrop stays in place while a full-screen ad is up.
void BannerAdController::HideAd(bool isBgHide) {
    if (_googleAdsBannerController) _googleAdsBannerController->HideAd();
    if (isBgHide) AdManager::HideBannerBg();
}

// Moves the existing view without a new load; the settings are needed to turn the position into
// the network's code.
void BannerAdController::ChangeBannerPosition(BannerPosition position) {
    const TernSettings* settings = TernManager::TernSettings();
    if (settings && _googleAdsBannerController) _googleAdsBannerController->ChangeBannerPosition(settings->ConvertGoogleAdPositions(position));
}

void BannerAdController::DestroyAd() {
    adLoadedStatus = false;
    if (_googleAdsBannerController) _googleAdsBannerController->DestroyAd();
    // With the reference dropped, a later LoadAd requests nothing until Initialize has added a new
    // component.
    _googleAdsBannerController = {};
}

void BannerAdController::CheckAdLoad(bool online) {
    if (online && !adLoadedStatus) LoadAd();
}

void MRECAdController::Initialize() {
    SetTestBannerIds(*this);
    // SetPosition runs Initialize again on the same object, so an existing network component is
    // reused instead of adding a second one.
    if (!_googleAdsMrecController) _googleAdsMrecController = gameObject()->AddComponent<GoogleAdsMRECController>();
    LoadAd();
}

void MRECAdController::LoadAd() {
    const TernSettings* settings = TernManager::TernSettings();
    if (!settings) return;
    ApplyIds(*this, settings->GetMRECID(0));
    AdManager::EnableMRECBg(position);
    int32_t code = settings->ConvertGoogleAdPositions(position);
    if (!_googleAdsMrecController) return;
    engine::Ref<MRECAdController> self = this;
    _googleAdsMrecController->LoadAd(
        ADUnitId, code,
        [self] {
            if (self) self->adLoadedStatus = true;
        },
        [] {});
}

// Stored before Initialize, because LoadAd reads the member for both the backdrop and the
// network's position code. A move therefore costs a new load.
void MRECAdController::SetPosition(BannerPosition newPosition) {
    position = newPosition;
    Initialize();
}

void MRECAdController::ShowAd() {
    if (_googleAdsMrecController) _googleAdsMrecController->ShowAd();
    AdManager::EnableMRECBg(position);
}

// Hides the view only; the backdrop is left to AdManager::HideMrecBg.
void MRECAdController::HideAd() {
    if (_googleAdsMrecController && _googleAdsMrecController->hasView()) _googleAdsMrecController->HideAd();
}

bool MRECAdController::hasAd() const { return _googleAdsMrecController && _googleAdsMrecController->hasView(); }

// Restarts the wait, where the full-screen version keeps the first one: calls at 0 s and 1.5 s
// give a single load at 3.5 s.
void MRECAdController::LoadAgain() {
    if (_loadAgainCol) StopCoroutine(_loadAgainCol);
    _loadAgainCol = StartCoroutine(LoadAgainAfter(kViewRetrySeconds));
}

engine::Routine MRECAdController::LoadAgainAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    _loadAgainCol = {};
    LoadAd();
}

// Runs from both OnDisable and OnDestroy, so each step has to cope with references that an earlier
// call has already emptied. Stopping the coroutine keeps a waiting load from running after the ad
// is gone.
void MRECAdController::DestroyAd() {
    adLoadedStatus = false;
    if (_googleAdsMrecController) _googleAdsMrecController->DestroyAd();
    _googleAdsMrecController = {};
    if (_loadAgainCol) StopCoroutine(_loadAgainCol);
    _loadAgainCol = {};
}

// Disabling ends the ad for good: enabling the component again renews the subscription, but a new
// ad needs Initialize.
void MRECAdController::OnDisable() {
    DestroyAd();
    AdController::OnDisable();
}

}  // namespace Tern::Monetization
