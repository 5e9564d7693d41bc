#include "app/headless/pointer_input.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/ui/rect_transform.h"

namespace headless {

using namespace engine;

// The scene's joystick, looked up again only once the one found before is gone or switched off
// (a search of the whole scene every frame would cost more than a frame of the game).
Joystick* PointerInput::CurrentJoystick() {
    if (!joystick_ || !joystick_->isActiveAndEnabled()) joystick_ = FindObjectOfType<Joystick>();
    return joystick_.get();
}

bool PointerInput::Stick(float horizontal, float vertical) {
    held_ = Vector2(horizontal, vertical);
    Joystick* stick = CurrentJoystick();
    return stick != nullptr && stick->SetHeldAxes(horizontal, vertical);
}

void PointerInput::Release() {
    held_.reset();
    if (Joystick* stick = CurrentJoystick()) stick->Release();
    if (pointerDown_) Up(*pointerDown_);
}

void PointerInput::BeforeFrame() {
    if (!held_) return;
    if (Joystick* stick = CurrentJoystick()) stick->SetHeldAxes(held_->x, held_->y);
}

void PointerInput::Down(Vector2 point) {
    InputFeed::PointerDown(point.x, point.y);
    pointerDown_ = point;
}

void PointerInput::Up(Vector2 point) {
    InputFeed::PointerUp(point.x, point.y);
    pointerDown_.reset();
}

bool PointerInput::CentreOf(const GameObject* object, Vector2& centre) {
    const auto* rect = object->GetComponent<RectTransform>();
    std::array<Vector2, 4> corners;
    if (rect == nullptr || !rect->GetScreenCorners(corners)) return false;
    centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    return true;
}

}  // namespace headless
