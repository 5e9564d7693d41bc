#pragma once
// A guidance arrow that turns about the vertical axis towards its target.
#include "platform/core/component.h"
#include "platform/core/transform.h"

class ArrowScript : public engine::Component {
public:
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Transform> targetForLookAt;

    void Update() override;

    // Switches the arrow only when its state differs.
    void EnableArrow(bool value);
    // Both show the arrow; the target itself is authored.
    void SetTargetToLake() { EnableArrow(true); }
    void SetTargetToRecycle() { EnableArrow(true); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("arrow", &ArrowScript::arrow);
        v.Field("targetForLookAt", &ArrowScript::targetForLookAt);
    }
};
