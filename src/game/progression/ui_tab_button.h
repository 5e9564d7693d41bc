#pragma once
// The tab buttons of the upgrade panel: each button (with children "Selected" and "Unselected")
// shows its page and hides the others. Tab 1 is the workers' page; it stays hidden while the farm
// has no worker hired.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"

class UITabButton : public engine::Component {
public:
    static constexpr int32_t kWorkersTab = 1;

    std::vector<engine::Ref<engine::GameObject>> buttons;
    std::vector<engine::Ref<engine::GameObject>> tabs;  // the pages, in the buttons' order

    void OnEnable() override;
    void SelectTab(int32_t index);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("buttons", &UITabButton::buttons, engine::NotNull());
        v.Field("tabs", &UITabButton::tabs, engine::NotNull());
    }
};
