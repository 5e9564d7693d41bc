/*
 * Switches tabs by clearing every button and page first and then showing the chosen one. Each time
 * the panel is enabled it returns to the first tab and decides anew whether the workers' button is
 * offered.
 */
#include "game/progression/ui_tab_button.h"

#include "game/workers/helper.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

void SetChildActive(engine::GameObject* button, const char* name, bool active) {
    // A button without a child of that name is left alone.
    if (engine::Transform* child = button->transform()->Find(name)) child->gameObject()->SetActive(active);
}

void Show(engine::GameObject* button, engine::GameObject* page, bool selected) {
    SetChildActive(button, "Unselected", !selected);
    SetChildActive(button, "Selected", selected);
    if (page != nullptr) page->SetActive(selected);
}

}  // namespace

void UITabButton::OnEnable() {
    SelectTab(0);
    // Until a worker is hired here (a Helper switched on), the workers' rows would sell nothing.
    if (static_cast<size_t>(kWorkersTab) < buttons.size() && buttons[kWorkersTab])
        buttons[kWorkersTab]->SetActive(engine::FindObjectOfType<Helper>() != nullptr);
}

void UITabButton::SelectTab(int32_t index) {
    // Hiding comes first, so a page shared by two buttons ends up visible.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) Show(buttons[i].get(), i < tabs.size() ? tabs[i].get() : nullptr, false);
    // A bad index or an empty button slot leaves every tab unselected.
    if (index < 0 || static_cast<size_t>(index) >= buttons.size() || !buttons[static_cast<size_t>(index)]) return;
    const auto i = static_cast<size_t>(index);
    Show(buttons[i].get(), i < tabs.size() ? tabs[i].get() : nullptr, true);
}
