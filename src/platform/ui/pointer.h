#pragma once
// What a UI component implements to receive the primary pointer. The UI system sends a press to the
// nearest active handler at or above the topmost graphic under the pointer; that handler then gets
// the drags and the release, and a click when the release lands on it again.
#include "platform/core/math.h"

namespace engine {

struct PointerEvent {
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where the press began
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

// A handler that also takes presses landing on no UI graphic inside its area (a joystick's touch
// zone), registered with the UI system while it is enabled.
class PressCatcher : public PointerHandler {
public:
    virtual bool CatchesPress(Vector2 screenPoint) const = 0;
    // Called once a frame after the frame's pointer events (keyboard fallbacks and the like).
    virtual void OnInputFrame() {}
};

}  // namespace engine
