#pragma once
// The ad-coming overlay: a full-screen layer with a 3-2-1 countdown (one real-time second a step)
// shown before a full-screen ad. It stays up until the ad manager hides it when the ad closes.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/text.h"

namespace Tern::Monetization {

class AdComingLayerScript final : public engine::Component {
public:
    engine::Ref<engine::Text> _timerText;
    float _waitStep = 1;

    // Not shown: `showAdAction` runs at once. Shown: the overlay appears (and says so through
    // AdManager.OnAdBreakLayerDisplayEvent); unless a countdown already runs, `showAdAction` runs
    // when it ends.
    void ShowAdBreakLayer(bool shouldShow, std::function<void()> showAdAction);
    // Hides the overlay, ending a running countdown without its action.
    void DisableAdLayer();
    void UpdateTimer();
    bool countingDown() const { return static_cast<bool>(_adBreakCol); }
    int timer() const { return _timer; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("_timerText", &AdComingLayerScript::_timerText);
        v.Field("_waitStep", &AdComingLayerScript::_waitStep, engine::AtLeast(0));
        v.State("_timer", &AdComingLayerScript::_timer);
    }

private:
    engine::Routine Countdown(std::function<void()> showAdAction);
    void ShowTimer();

    engine::RoutineHandle _adBreakCol;
    int _timer = 0;
};

}  // namespace Tern::Monetization
