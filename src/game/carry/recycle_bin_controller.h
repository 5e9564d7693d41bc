#pragma once
// The bin where the farmer throws away his whole product stack by stopping in its zone. Bundles are
// never thrown away.
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

class RecycleBinController : public engine::Component {
public:
    static inline engine::Ref<RecycleBinController> instance;

    engine::Ref<engine::Transform> dropPoint;  // where thrown items land
    engine::Ref<engine::Transform> baseArea;   // the floor marker of the zone
    engine::Tween truckAnim;                   // the running punch, empty when none runs
    bool inTrigger = false;                    // the farmer is inside and has not dumped yet

    void Awake() override { instance = this; }
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // One punch per thrown item, never two at once.
    void PunchAnimate();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("dropPoint", &RecycleBinController::dropPoint);
        v.Field("baseArea", &RecycleBinController::baseArea);
        v.State("inTrigger", &RecycleBinController::inTrigger);
    }

private:
    void ScaleBase(float to);
};
