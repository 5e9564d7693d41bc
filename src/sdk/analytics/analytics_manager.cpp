/*
 * Turns a tracking call into a debug line, then a game-analytics event, then an app-analytics
 * event. The level and ad methods only pick a row of constants and hand it to TrackLevel or
 * TrackAd, which do the sending; design and custom events send directly, and custom events skip
 * game analytics. Level events read the static `supported`, which is false until Awake copies the
 * component's setting into it.
 */
#include "sdk/analytics/analytics_manager.h"

#include <optional>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "sdk/analytics/firebase_controller.h"
#include "sdk/core/custom_debug.h"
#include "sdk/core/tern_manager.h"
#include "sdk/core/tern_settings.h"

namespace Tern::Analytics {

using engine::AnalyticsParameter;
using engine::GAAdType;
using engine::GAProgressionStatus;
using engine::Services;

namespace {

// The app-analytics client must never take the game down.
void SendToAppAnalytics(const std::string& name, const std::optional<AnalyticsParameter>& parameter = {}) {
    // The client lookup sits inside the try as well, so a failure to obtain it is dropped like a
    // failed send.
    try {
        Services::AppAnalytics().LogEvent(name, parameter);
    } catch (...) {
    }
}

// std::to_string writes six decimals and the trailing zeros are cut, so 2.5 goes from "2.500000"
// to "2.5". For 100 the cut stops at the point, leaving "100.", and the point is then removed.
std::string FloatText(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

struct LevelEvent {
    const char* logAction;  // "Start"
    const char* name;       // "LevelStarted"
    GAProgressionStatus status;
    const char* unsupportedEvent;  // "level_start"
};

void TrackLevel(const LevelEvent& e, int levelNo) {
    std::string number = std::to_string(levelNo);
    CustomDebug::Log(CustomDebug::Format("{0}->{1}->{2}{3}", {AnalyticsManager::ClassName, e.logAction, e.name, number}));
    // For the start of level 7, true sends "LevelStarted7" to both clients; false sends game
    // analytics "LevelStarted" and "7" apart, and app analytics "level_start" with the parameter
    // LevelStarted = 7.
    if (AnalyticsManager::supported) {
        Services::GameAnalytics().AddProgressionEvent(e.status, e.name + number);
        SendToAppAnalytics(e.name + number);
    } else {
        Services::GameAnalytics().AddProgressionEvent(e.status, e.name, number);
        SendToAppAnalytics(e.unsupportedEvent, AnalyticsParameter{e.name, int64_t{levelNo}});
    }
}

struct AdEvent {
    const char* logText;  // "->TrackAds: Banner("
    GAAdType type;
    const char* appEvent;
};

void TrackAd(const AdEvent& e, ALAdAction action, const std::string& placement) {
    CustomDebug::Log(std::string(AnalyticsManager::ClassName) + e.logText + placement + ")");
    const TernSettings* settings = TernManager::TernSettings();
    // Without settings the ad is reported under the name of the NoAds mediation.
    const char* sdkName = engine::EnumToName(settings ? settings->mediation : Mediation::NoAds);
    const char* actionName = engine::EnumToName(action);
    // The name lookup doubles as the range check, so it has to stay ahead of both sends; the debug
    // line is already out by now.
    if (!actionName) throw std::out_of_range("alAdAction");
    // The cast passes the number on unchanged, so ALAdAction and GAAdAction must keep equal values
    // for equal actions.
    Services::GameAnalytics().AddAdEvent(static_cast<engine::GAAdAction>(action), e.type, sdkName, placement);
    SendToAppAnalytics(e.appEvent, AnalyticsParameter{actionName, placement});
}

}  // namespace

void AnalyticsManager::Awake() {
    // A later component replaces this flag too, while `_instance` keeps the one already
    // registered.
    supported = supportedEvents;
    if (!_instance) _instance = this;
}

void AnalyticsManager::Initialize() {
    TernManager* manager = TernManager::Instance();
    // With no manager yet the controller is left out, and a later call can still add it.
    if (!_firebaseController && manager) _firebaseController = manager->gameObject()->AddComponent<FirebaseController>();
    if (!engine::FindObjectOfType<engine::GameAnalyticsClientObject>(true)) {
        engine::GameObject* object = engine::GameObject::Create("GameAnalytics");
        object->AddComponent<engine::GameAnalyticsClientObject>();
    }
    Services::GameAnalytics().Initialize();
}

void AnalyticsManager::TrackLevelStart(int levelNo) {
    TrackLevel({"Start", "LevelStarted", GAProgressionStatus::Start, "level_start"}, levelNo);
}
void AnalyticsManager::TrackLevelComplete(int levelNo) {
    TrackLevel({"Complete", "LevelCompleted", GAProgressionStatus::Complete, "level_end"}, levelNo);
}
// With `supported` false, a fail and a complete share the app event "level_end"; only the
// parameter name, LevelFailed or LevelCompleted, tells them apart.
void AnalyticsManager::TrackLevelFail(int levelNo) {
    TrackLevel({"Fail", "LevelFailed", GAProgressionStatus::Fail, "level_end"}, levelNo);
}

void AnalyticsManager::TrackDesignEvent(const std::string& designEvent) {
    CustomDebug::Log(std::string(ClassName) + "->Design: " + designEvent);
    Services::GameAnalytics().AddDesignEvent(designEvent);
    SendToAppAnalytics(designEvent);
}

// With a value, the app event is named "Design" and the design name becomes its parameter; the
// overload without a value uses the design name as the event name.
void AnalyticsManager::TrackDesignEvent(const std::string& designEvent, float value) {
    CustomDebug::Log(CustomDebug::Format("{0}->Design: {1}={2}", {ClassName, designEvent, FloatText(value)}));
    Services::GameAnalytics().AddDesignEvent(designEvent, value);
    SendToAppAnalytics("Design", AnalyticsParameter{designEvent, double{value}});
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const std::string& parameterName, float value) {
    CustomDebug::Log(CustomDebug::Format("{0}->Custom: {1}({2}={3})", {ClassName, eventName, parameterName, FloatText(value)}));
    SendToAppAnalytics(eventName, AnalyticsParameter{parameterName, double{value}});
}

void AnalyticsManager::TrackBannerAd(ALAdAction action, const std::string& placement) {
    TrackAd({"->TrackAds: Banner(", GAAdType::Banner, "Banner"}, action, placement);
}
void AnalyticsManager::TrackInterstitialAd(ALAdAction action, const std::string& placement) {
    TrackAd({"->TrackAds: Interstitial(", GAAdType::Interstitial, "Interstitial"}, action, placement);
}
void AnalyticsManager::TrackRewardedVideoAd(ALAdAction action, const std::string& placement) {
    TrackAd({"->TrackAds: RewardedVideo(", GAAdType::RewardedVideo, "RewardedVideo"}, action, placement);
}
// Both clients receive this as a rewarded video; only the debug line tells the two formats apart.
void AnalyticsManager::TrackRewardedInterstitialAd(ALAdAction action, const std::string& placement) {
    TrackAd({"->TrackAds: TrackRewardedInterstitial(", GAAdType::RewardedVideo, "RewardedVideo"}, action, placement);
}
void AnalyticsManager::TrackAppOpenAd(ALAdAction action, const std::string& placement) {
    TrackAd({"->TrackAds: AppOpen(", GAAdType::AppOpen, "AppOpen"}, action, placement);
}

}  // namespace Tern::Analytics
