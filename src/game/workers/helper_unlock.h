#pragma once
// The hire point's pop-up: what the worker on offer will do, shown while the farmer stands in the
// hire zone (a trigger volume tagged "HelperUnlock").
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class HelperUnlock : public engine::Component {
public:
    static constexpr const char* kTag = "HelperUnlock";

    engine::Ref<engine::GameObject> popup;

    void OpenPopUp(bool val) {
        if (popup) popup->SetActive(val);
    }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("popup", &HelperUnlock::popup);
    }
};
