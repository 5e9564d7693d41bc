#pragma once
// What the scene does when something is unlocked: objects to show, objects to hide (whenever the
// unlocked state is shown, at every start too), and one-time actions (only at the moment of purchase).
#include "platform/core/component.h"
#include "platform/core/event_list.h"

class UnlockingDependencies : public engine::Component {
public:
    engine::EventList onNextEnableGbs;
    engine::EventList onNextDisableGbs;
    engine::EventList onUnlockActions;

    void OnUnlocked() {
        onNextEnableGbs.Invoke();
        onNextDisableGbs.Invoke();
    }
    void OnUnlockActions() { onUnlockActions.Invoke(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("onNextEnableGbs", &UnlockingDependencies::onNextEnableGbs);
        v.Field("onNextDisableGbs", &UnlockingDependencies::onNextDisableGbs);
        v.Field("onUnlockActions", &UnlockingDependencies::onUnlockActions);
    }
};
