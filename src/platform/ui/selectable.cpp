/*
 * Turns clicks into events: a Button invokes its list, while a Toggle flips its value, updates its
 * mark and then notifies.
 */
#include "platform/ui/selectable.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

void BoolEventList::Invoke(bool value) const {
    EventList authored;
    authored.calls = calls;
    authored.Invoke();
    // A copy: a listener may add or clear listeners.
    std::vector<std::function<void(bool)>> listeners = listeners_;
    for (auto& listener : listeners) listener(value);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    // The value and mark change before the listeners run, so a listener reading isOn() sees the
    // new state, and one setting the same value again returns at the check above.
    ShowMark();
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowMark();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

}  // namespace engine
