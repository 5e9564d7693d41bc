#pragma once
// The place on the farm that opens the upgrade panel: the farmer walks in, lifts his finger from
// the screen, and the panel shows; walking out closes it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class UpgradeAreaTrigger : public engine::Component {
public:
    static constexpr float kLargeScale = 1.5f;
    static constexpr float kScaleSeconds = 0.25f;

    engine::Ref<engine::GameObject> upgradeCanvas;  // the panel
    bool inTrigger = false;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("upgradeCanvas", &UpgradeAreaTrigger::upgradeCanvas);
        v.State("inTrigger", &UpgradeAreaTrigger::inTrigger);
    }
};
