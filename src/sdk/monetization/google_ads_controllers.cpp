#include "sdk/monetization/google_ads_controllers.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/services/services.h"
#include "sdk/analytics/mmp_event_tracker.h"
#include "sdk/core/tern_status_script.h"
#include "sdk/monetization/ad_manager.h"
#include "sdk/monetization/googles_ads_controller.h"

namespace Tern::Monetization {

using engine::AdFormat;
using engine::Services;

std::string GoogleAdsFullScreenController::Line(const std::string& what) const {
    return std::string(engine::ToString(format_)) + "(" + engine::EnumToName(_adFloor) + "): " + what;
}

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
    if (format_ == AdFormat::AppOpen && _ad) GooglesAdsController::Log(Line("Destroying"));
    GooglesAdsController::Log(Line("Request"));
    DestroyAd();
    Request();
}

void GoogleAdsFullScreenController::LoadAd(const std::string& adUnitId, Action onLoaded) {
    _adUnitId = adUnitId;
    _onLoaded = std::move(onLoaded);
    DestroyAd();
    GooglesAdsController::Log(Line("Request"));
    Request();
}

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
    if (!ad || error) {
        GooglesAdsController::Log(Line("Error/Null"));
        Run(_loadAgain);
        return;
    }
    _ad = std::move(ad);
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
    _ad->OnAdPaid = [self, info = _ad->ResponseInfo()](const engine::AdValue& value) {
        Services::Ads().ExecuteInUpdate([self, value, info] {
            if (!self) return;
            GooglesAdsController::Log(self->Line("Paid " + std::to_string(value.value) + " " + value.currencyCode));
            Analytics::MMP::MMPEventTracker::HandleAdPaidEvent(self->_placement, engine::ToString(self->format_),
                                                               self->_adUnitId, value.value, info);
        });
    };
    _ad->OnAdFullScreenContentFailed = [self](const engine::AdError& error) {
        Services::Ads().ExecuteInUpdate([self, message = error.message] {
            if (self) self->OnFailed(message);
        });
    };
}

void GoogleAdsFullScreenController::ShowAd(const std::string& placement, Action adCompletion, Action adOpened, Action adClosed) {
    _placement = placement;
    _adCompletionAction = std::move(adCompletion);
    _adOpened = std::move(adOpened);
    _adClosed = std::move(adClosed);
    if (!_ad) return;
    _rewardGranted = false;
    engine::Ref<GoogleAdsFullScreenController> self = this;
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
    std::string placement = _placement;
    switch (format_) {
        case AdFormat::Interstitial:
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
            AdManager::RewardGiven(true, placement);
            AdManager::InterstitialClosed("Closed Interstitial: " + placement);
            break;
        case AdFormat::AppOpen:
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
            break;
        case AdFormat::Rewarded:
        case AdFormat::RewardedInterstitial: {
            bool earned = _rewardGranted;
            _rewardGranted = false;
            RunAndForget(_adClosed);
            AdManager::RewardGiven(earned, placement);
            break;
        }
    }
    Run(_loadAgain);
}

void GoogleAdsFullScreenController::OnFailed(const std::string& error) {
    GooglesAdsController::LogError(Line("Failed - ErrorDetail: " + error));
    std::string placement = _placement;
    switch (format_) {
        case AdFormat::Interstitial:
            Run(_adCompletionAction);
            RunAndForget(_adClosed);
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
            _rewardGranted = false;
            RunAndForget(_adClosed);
            AdManager::RewardGiven(false, placement);
            break;
    }
    Run(_loadAgain);
}

}  // namespace Tern::Monetization
