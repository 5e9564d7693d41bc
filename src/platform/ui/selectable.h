#pragma once
// Pressable controls. A Button fires `onClick` when a press that began on it is released on it; a
// Toggle flips `isOn` the same way and reports the new value. Neither reacts while not interactable.
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // what the renderer tints when pressed

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // Held down by a press that began on it (for the renderer).
    bool isPressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent&) override { _pressed = IsInteractable(); }
    void OnPointerUp(const PointerEvent&) override { _pressed = false; }
    void OnDisable() override { _pressed = false; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("interactable", &Selectable::interactable);
        v.Field("targetGraphic", &Selectable::targetGraphic);
        v.State("_pressed", &Selectable::_pressed);
    }

private:
    bool _pressed = false;
};

class Button final : public Selectable {
public:
    EventList onClick;

    void OnPointerClick(const PointerEvent&) override;

    template <class V> static void Describe(V& v) {
        Selectable::Describe(v);
        v.Field("onClick", &Button::onClick);
    }
};

// Authored calls plus listeners that receive the new value.
class BoolEventList {
public:
    std::vector<EventCall> calls;

    // The authored calls first, in order, then the listeners.
    void Invoke(bool value) const;
    void AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    template <class V> static void Describe(V& v) { v.Field("calls", &BoolEventList::calls); }

private:
    std::vector<std::function<void(bool)>> listeners_;
};

class Toggle final : public Selectable {
public:
    BoolEventList onValueChanged;
    Ref<Graphic> graphic;  // the on-mark, shown while on

    bool isOn() const { return isOn_; }
    // Notifies the listeners when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEvent&) override;
    void OnEnable() override { ShowMark(); }

    template <class V> static void Describe(V& v) {
        Selectable::Describe(v);
        v.Field("isOn", &Toggle::isOn_);
        v.Field("onValueChanged", &Toggle::onValueChanged);
        v.Field("graphic", &Toggle::graphic);
    }

private:
    void ShowMark();
    bool isOn_ = true;
};

}  // namespace engine
