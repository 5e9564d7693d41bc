#pragma once
// A panel button whose gift comes only with a watched rewarded ad: its press asks the ad manager
// for one under its own placement and runs `onRewarded` when the reward is earned. An ad closed
// early, failed or missing grants nothing and leaves the button as it was, to be pressed again.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"

class RewardedAdButton : public engine::Component {
public:
    std::string placement;        // one per button: it names the ad in the SDK's events
    engine::EventList onRewarded;  // the gift

    // The button's press.
    void ShowAd();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("placement", &RewardedAdButton::placement);
        v.Field("onRewarded", &RewardedAdButton::onRewarded);
    }
};
