#pragma once
// The floor pad of a selling point: it swells while the farmer stands on it.
#include "platform/core/component.h"

class SellingPointScript : public engine::Component {
public:
    bool inTrigger = false;

    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("inTrigger", &SellingPointScript::inTrigger);
    }
};
