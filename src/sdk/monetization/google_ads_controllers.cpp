/*
 * Wraps the ad service's full-screen ads and banner views in controllers that load, show, report
 * and reload them. SDK events are not handled where they arrive: they are queued with
 * ExecuteInUpdate and run later, if the controller still exists. A full-screen ad goes from LoadAd
 * through Request and OnLoaded to ShowAd, then ends in OnClosed or OnFailed, which answer
 * AdManager and ask for the next load. A banner or MREC view is created in a later update and
 * stays until DestroyAd or a new load.
 */
#include "sdk/monetization/google_ads_controllers.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/services/services.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/mmp_event_tracker.h"
#include "sdk/core/tern_settings.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/monetization/googles_ads_controller.h"

namespace Tern::Monetization {

using engine::AdFormat;
using engine::Services;

std::string GoogleAdsFullScreenController::Line(const std::string& what) const {
    return std::string(engine::ToString(format_)) + "(" + engine::EnumToName(_adFloor) + "): " + what;
}

// Takes the callback out of the member before calling it. It thus runs at most once, and a
// callback that stores a new action in the same member, for instance by starting another show,
// does not have it wiped afterwards.
void GoogleAdsFullScreenController::RunAndForget(Action& action) {
    Action taken = std::move(action);
    action = nullptr;
    if (taken) taken();
}

void GoogleAdsFullScreenController::LoadAd(const std::string& adUnitId, AdFloor adFloor, Action onLoaded, Action loadAgain) {
    _adUnitId = adUnitId;
    _adFloor = adFloor;
    _onLoaded = std::move(onLoaded);
    _loadAgain = std::move(loadAgain);
    // Has to precede DestroyAd, which clears _ad and with it the condition tested here.
    if (format_ == AdFormat::AppOpen && _ad) GooglesAdsController::Log(Line("Destroying"));
    GooglesAdsController::Log(Line("Request"));
    DestroyAd();
    Request();
}

// Reload variant: the floor and the _loadAgain callback of an earlier full LoadAd stay in force.
void GoogleAdsFullScreenController::LoadAd(const std::string& adUnitId, Action onLoaded) {
    _adUnitId = adUnitId;
    _onLoaded = std::move(onLoaded);
    DestroyAd();
    GooglesAdsController::Log(Line("Request"));
    Request();
}

// The unit and format are copied, so the queued load keeps the values of this call even if the
// members change before the update. The reference to this controller is tested twice, since it can
// go away before the load starts or while it is running.
void GoogleAdsFullScreenController::Request() {
    engine::Ref<GoogleAdsFullScreenController> self = this;
    std::string unit = _adUnitId;
    AdFormat format = format_;
    Services::Ads().ExecuteInUpdate([self, unit, format] {
        if (!self) return;
        Services::Ads().Load(format, unit, [self](std::shared_ptr<engine::FullScreenAd> ad, std::optional<engine::AdError> error) {
            if (self) self->OnLoaded(std::move(ad), error);
        });
    });
}

void GoogleAdsFullScreenController::OnLoaded(std::shared_ptr<engine::FullScreenAd> ad, const std::optional<engine::AdError>& error) {
    // An ad delivered together with an error counts as a failure too, and is not kept.
    if (!ad || error) {
        GooglesAdsController::Log(Line("Error/Null"));
        Run(_loadAgain);
        return;
    }
    _ad = std::move(ad);
    // Handlers are attached before _onLoaded runs, so a callback that shows the ad at once loses
    // no event.
    RegisterEvents();
    Run(_onLoaded);
    GooglesAdsController::Log(Line("Loaded"));
}

void GoogleAdsFullScreenController::RegisterEvents() {
    engine::Ref<GoogleAdsFullScreenController> self = this;
    // Each handler runs its work in a later frame on the main thread, and not at all once this
    // controller is gone.
    auto later = [self](void (GoogleAdsFullScreenController::*handler)()) {
        return [self, handler] {
            Services::Ads().ExecuteInUpdate([self, handler] {
                if (self) (self.get()->*handler)();
            });
        };
    };
    _ad->OnAdFullScreenContentOpened = later(&GoogleAdsFullScreenController::OnOpened);
    _ad->OnAdFullScreenContentClosed = later(&GoogleAdsFullScreenController::OnClosed);
    _ad->OnAdImpressionRecorded = [self] {
        Services::Ads().ExecuteInUpdate([self] {
            if (self) GooglesAdsController::Log(self->Line("Recorded An Impression"));
        });
    };
    _ad->OnAdClicked = [self] {
        Services::Ads().ExecuteInUpdate([self] {
            if (self) GooglesAdsController::Log(self->Line("Clicked"));
        });
    };
    // The response info is read now and carried along, so the paid event can be reported even
    // after _ad has been replaced or destroyed.
    _ad->OnAdPaid = [self, info = _ad->ResponseInfo()](const engine::AdValue& value) {
        Services::Ads().ExecuteInUpdate([self, value, info] {
            if (!self) return;
            GooglesAdsController::Log(self->Line("Paid " + std::to_string(value.value) + " " + value.currencyCode));
            Analytics::MMP::MMPEventTracker::HandleAdPaidEvent(self->_placement, engine::ToString(self->format_),
                                                               self->_adUnitId, value.value, info);
        });
    };
    _ad->OnAdFullScreenContentFailed = [self](const engine::AdError& error) {
        // Copies the message because the error is only a reference, which need not outlive this
        // call.
        Services::Ads().ExecuteInUpdate([self, message = error.message] {
            if (self) self->OnFailed(message);
        });
    };
}

// Test IsAvailable() first: without an ad the callbacks are stored, but nothing is shown and no
// outcome is reported.
void GoogleAdsFullScreenController::ShowAd(const std::string& placement, Action adCompletion, Action adOpened, Action adClosed) {
    _placement = placement;
    _adCompletionAction = std::move(adCompletion);
    _adOpened = std::move(adOpened);
    _adClosed = std::move(adClosed);
    if (!_ad) return;
    // Clears what an earlier show left behind, so an old reward cannot count for this ad.
    _rewardGranted = false;
    engine::Ref<GoogleAdsFullScreenController> self = this;
    // The reward only sets a flag; AdManager hears of it in OnClosed. The flag is set directly
    // while OnClosed goes through the update queue, so a reward arriving just after the close
    // event but before that queue runs still counts.
    _ad->Show(engine::IsRewardedFormat(format_) ? Action([self] {
        if (self) self->_rewardGranted = true;
    })
                                                : Action());
}

bool GoogleAdsFullScreenController::IsAvailable() const { return _ad && _ad->CanShowAd(); }

void GoogleAdsFullScreenController::DestroyAd() {
    if (!_ad) return;
    _ad->Destroy();
    _ad = nullptr;
}

void GoogleAdsFullScreenController::OnOpened() {
    if (format_ == AdFormat::Interstitial) UpdateStatus("Shown Interstitial: " + _placement);
    if (format_ == AdFormat::AppOpen) UpdateStatus("Shown AppOpen: " + _placement);
    GooglesAdsController::Log(Line("Opened"));
    RunAndForget(_adOpened);
}

void GoogleAdsFullScreenController::OnClosed() {
    if (format_ == AdFormat::AppOpen) UpdateStatus("Closed AppOpen: " + _placement);
    GooglesAdsController::Log(Line("Closed"));
    // A copy, because the callbacks below may start another show and overwrite _placement.
    std::string placement = _placement;
    switch (format_) {
        case AdFormat::Interstitial:
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
            // An interstitial can stand in for a rewarded ad and has no reward signal of its own,
            // so closing it counts as earned. Both outcomes are sent because this controller does
            // not know which kind of request it served.
            AdManager::RewardGiven(true, placement);
            AdManager::InterstitialClosed("Closed Interstitial: " + placement);
            break;
        case AdFormat::AppOpen:
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
            break;
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial: {
            // Read and reset before any callback runs, so a show started from _adClosed begins
            // with its own flag.
            bool earned = _rewardGranted;
            _rewardGranted = false;
            RunAndForget(_adClosed);
            AdManager::RewardGiven(earned, placement);
            break;
        }
    }
    // Comes last, so the waiting callers have their answer before the next load is asked for.
    Run(_loadAgain);
}

void GoogleAdsFullScreenController::OnFailed(const std::string& error) {
    GooglesAdsController::LogError(Line("Failed - ErrorDetail: " + error));
    std::string placement = _placement;
    switch (format_) {
        case AdFormat::Interstitial:
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
            // Unlike a close, a failed show earns nothing, even when the interstitial stood in for
            // a rewarded ad.
            AdManager::RewardGiven(false, placement);
            AdManager::InterstitialClosed("Failed Interstitial: " + placement);
            break;
        case AdFormat::AppOpen:
            // The close path runs too, so the overlay, banners and timed interstitial come back.
            engine::Time::SetTimeScale(1);
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
            break;
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial:
            // Any reward flagged before the failure is dropped, and the answer is false.
            _rewardGranted = false;
            RunAndForget(_adClosed);
            AdManager::RewardGiven(false, placement);
            break;
    }
    Run(_loadAgain);
}

std::string GoogleAdsViewController::Line(const std::string& what) const {
    return std::string(engine::ToString(size_)) + "(" + engine::EnumToName(_adFloor) + "): " + what;
}

void GoogleAdsViewController::LoadAd(const std::string& adUnitId, int32_t positionCode, Action onLoaded, Action loadAgain) {
    _adUnitId = adUnitId;
    position = positionCode;
    _onLoaded = std::move(onLoaded);
    _loadAgain = std::move(loadAgain);
    if (banner()) {
        _placement = TernSettings::GoogleAdPositionName(positionCode);
        GooglesAdsController::Log(Line("Creating"));
    } else {
        GooglesAdsController::Log(Line("Request"));
    }
    // Must come before the flag is set, since DestroyAd clears _createWaiting. With two loads in
    // one frame, both queue CreateAndLoad: the first run builds a view from the second call's unit
    // and position and clears the flag, and the second run returns.
    DestroyAd();
    _createWaiting = true;
    engine::Ref<GoogleAdsViewController> self = this;
    Services::Ads().ExecuteInUpdate([self] {
        if (self) self->CreateAndLoad();
    });
}

void GoogleAdsViewController::CreateAndLoad() {
    // Destroyed meanwhile, or a later load of the same frame already made the view.
    if (!_createWaiting) return;
    _createWaiting = false;
    _bannerView = Services::Ads().CreateBannerView(_adUnitId, size_, position);
    // Registered before the view's LoadAd, so even a result that arrives at once finds its
    // handlers.
    RegisterEvents();
    if (banner()) {
        GooglesAdsController::Log(Line("Created"));
        GooglesAdsController::Log(Line("Request"));
        GooglesAdsController::Log(Line("Loading"));
    }
    _bannerView->LoadAd();
}

void GoogleAdsViewController::RegisterEvents() {
    if (banner()) GooglesAdsController::Log(Line("RegisterToAdEvents"));
    engine::Ref<GoogleAdsViewController> self = this;
    // Wraps a piece of work so that the event merely queues it; the controller is tested when the
    // work finally runs.
    auto later = [self](std::function<void(GoogleAdsViewController&)> work) {
        return [self, work = std::move(work)] {
            Services::Ads().ExecuteInUpdate([self, work] {
                if (self) work(*self.get());
            });
        };
    };
    // Keeps only the pointer to the text, so pass string literals, which outlive the queued call.
    auto log = [later](const char* what) { return later([what](GoogleAdsViewController& c) { GooglesAdsController::Log(c.Line(what)); }); };
    engine::BannerView& view = *_bannerView;
    view.OnBannerAdLoaded = later([](GoogleAdsViewController& c) { c.OnLoaded(); });
    view.OnBannerAdLoadFailed = [self](const engine::AdError& error) {
        Services::Ads().ExecuteInUpdate([self, message = error.message] {
            if (self) self->OnLoadFailed(message);
        });
    };
    view.OnAdPaid = [self](const engine::AdValue& value) {
        Services::Ads().ExecuteInUpdate([self, value] {
            if (self) self->OnPaid(value);
        });
    };
    view.OnAdImpressionRecorded = log("Recorded An Impression");
    view.OnAdClicked = log("Clicked");
    view.OnAdFullScreenContentOpened = log("Opened");
    view.OnAdFullScreenContentClosed = later([](GoogleAdsViewController& c) { c.OnFullScreenClosed(); });
}

// Needs an existing view. It stops new events only; work already queued still runs while the
// controller exists.
void GoogleAdsViewController::UnregisterEvents() {
    if (banner()) GooglesAdsController::Log(Line("UnregisterToAdEvents"));
    engine::BannerView& view = *_bannerView;
    view.OnBannerAdLoaded = nullptr;
    view.OnBannerAdLoadFailed = nullptr;
    view.OnAdPaid = nullptr;
    view.OnAdImpressionRecorded = nullptr;
    view.OnAdClicked = nullptr;
    view.OnAdFullScreenContentOpened = nullptr;
    view.OnAdFullScreenContentClosed = nullptr;
}

void GoogleAdsViewController::OnLoaded() {
    // The view can be gone by now, because a queued load event survives DestroyAd.
    GooglesAdsController::Log(Line("Loaded " + (_bannerView ? _bannerView->ResponseInfo() : std::string())));
    // A loaded view counts as showing. The callback is kept, not consumed, so it runs again for
    // every later load of the view.
    _bannerShown = true;
    if (_onLoaded) _onLoaded();
}

void GoogleAdsViewController::OnLoadFailed(const std::string& error) {
    _bannerShown = false;
    GooglesAdsController::LogError(Line("Failed - ErrorDetail: " + error));
    if (_loadAgain) _loadAgain();
}

void GoogleAdsViewController::OnPaid(const engine::AdValue& value) {
    GooglesAdsController::Log(Line("Paid " + std::to_string(value.value) + " " + value.currencyCode));
    Analytics::MMP::MMPEventTracker::HandleAdPaidEvent(_placement, engine::ToString(size_), _adUnitId, value.value,
                                                       _bannerView ? _bannerView->ResponseInfo() : std::string());
}

void GoogleAdsViewController::OnFullScreenClosed() {
    GooglesAdsController::Log(Line("Closed"));
    // A banner is marked as not showing, which lets the next ShowAd through; an MREC asks for a
    // new load instead.
    if (banner())
        _bannerShown = false;
    else if (_loadAgain)
        _loadAgain();
}

void GoogleAdsViewController::ShowAd() {
    std::string positionName = TernSettings::GoogleAdPositionName(position);
    if (!banner()) {
        if (_bannerView) _bannerView->Show();
        Analytics::AnalyticsManager::TrackBannerAd(ALAdAction::Show, "MREC_" + positionName);
        return;
    }
    // A banner already counted as showing is neither shown nor tracked again. After a load this
    // holds until HideAd, a failed load or closed full-screen content resets the flag.
    if (!_bannerView || _bannerShown) return;
    GooglesAdsController::Log(Line("Showing"));
    _bannerShown = true;
    _bannerView->Show();
    Analytics::AnalyticsManager::TrackBannerAd(ALAdAction::Show, positionName);
}

void GoogleAdsViewController::HideAd() {
    if (!_bannerView) return;
    if (banner()) GooglesAdsController::Log(Line("Hiding"));
    // Without this reset the next ShowAd of a banner would return early and leave it hidden.
    _bannerShown = false;
    _bannerView->Hide();
}

void GoogleAdsViewController::ChangeBannerPosition(int32_t positionCode) {
    // Stored even without a view, so a change made between LoadAd and the queued CreateAndLoad
    // still decides where the view is created.
    position = positionCode;
    if (banner()) _placement = TernSettings::GoogleAdPositionName(positionCode);
    if (_bannerView) _bannerView->SetPosition(positionCode);
}

void GoogleAdsViewController::DestroyAd() {
    // Cancels a creation that is still queued, so this has to happen even when there is no view
    // yet.
    _createWaiting = false;
    if (!_bannerView) return;
    // Handlers are detached first, so events raised while the view is being destroyed do not reach
    // this controller.
    UnregisterEvents();
    if (banner()) GooglesAdsController::Log(Line("Destroying"));
    _bannerView->Destroy();
    _bannerView = nullptr;
}

}  // namespace Tern::Monetization
