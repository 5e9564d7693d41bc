#pragma once
// The one entry point for analytics. Each event goes to the game-analytics and the app-analytics
// clients; until the SDK boot has started them, events go nowhere and the game runs on unchanged.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Tern::Analytics {

class AnalyticsManager : public engine::Component {
public:
    bool supportedEvents = true;  // copied into `supported` when the component is created
    // True: level numbers are folded into event names; false: they travel as a parameter.
    static inline bool supported = false;
    static inline engine::Ref<AnalyticsManager> _instance;

    static void TrackLevelStart(int levelNo);
    static void TrackLevelComplete(int levelNo);
    static void TrackLevelFail(int levelNo);
    static void TrackDesignEvent(const std::string& designEvent);
    static void TrackDesignEvent(const std::string& designEvent, float value);
    static void TrackCustomEvent(const std::string& eventName, const std::string& parameterName, float value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("supportedEvents", &AnalyticsManager::supportedEvents);
    }
};

}  // namespace Tern::Analytics
