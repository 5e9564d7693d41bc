#pragma once
// The one entry point for analytics. Every event goes to the game-analytics client (progression,
// design and ad events) and to the app-analytics client (named events with at most one parameter),
// in one of two styles: with `supported` true level numbers are folded into event names, with
// false they travel as a parameter. Each operation first logs through CustomDebug (only when
// verbose). An exception of the app-analytics client is swallowed; by then the game-analytics
// event of the same call has been sent.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "sdk/core/tern_enums.h"

namespace Tern::Analytics {

class FirebaseController;

class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* ClassName = "<color=#FF6900>Analytics</color>";

    bool supportedEvents = true;  // copied into `supported` when the component is created
    // True: level numbers are folded into event names; false: they travel as a parameter.
    static inline bool supported = false;
    static inline engine::Ref<AnalyticsManager> _instance;
    static inline engine::Ref<FirebaseController> _firebaseController;

    void Awake() override;

    // Adds the app-analytics starter (once) and starts the game-analytics client.
    static void Initialize();

    static void TrackLevelStart(int levelNo);
    static void TrackLevelComplete(int levelNo);
    static void TrackLevelFail(int levelNo);
    static void TrackDesignEvent(const std::string& designEvent);
    static void TrackDesignEvent(const std::string& designEvent, float value);
    static void TrackCustomEvent(const std::string& eventName, const std::string& parameterName, float value);

    // Ad events; an action outside ALAdAction's values throws std::out_of_range ("alAdAction")
    // before anything is sent.
    static void TrackBannerAd(ALAdAction action, const std::string& placement);
    static void TrackInterstitialAd(ALAdAction action, const std::string& placement);
    static void TrackRewardedInterstitialAd(ALAdAction action, const std::string& placement);
    static void TrackRewardedVideoAd(ALAdAction action, const std::string& placement);
    static void TrackAppOpenAd(ALAdAction action, const std::string& placement);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("supportedEvents", &AnalyticsManager::supportedEvents);
    }
};

}  // namespace Tern::Analytics
