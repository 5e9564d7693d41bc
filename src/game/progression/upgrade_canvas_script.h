/*
 * Declares the panel component, which holds the panel object and its rows and can be reached
 * through a static instance.
 */
#pragma once
// The upgrade panel: one row per upgrade of the catalogue, grouped on tab pages.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class UpgradeOptionScript;

class UpgradeCanvasScript : public engine::Component {
public:
    static inline engine::Ref<UpgradeCanvasScript> instance;

    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<UpgradeOptionScript>> upgradeOptionScripts;

    // The latest canvas to wake replaces the earlier instance.
    void Awake() override { instance = this; }

    // Switches only the `panel` object, not this component's own object.
    void EnableUpgradeCanvas(bool value);
    void SetAllCashButtons();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("panel", &UpgradeCanvasScript::panel);
        v.Field("upgradeOptionScripts", &UpgradeCanvasScript::upgradeOptionScripts);
    }
};
