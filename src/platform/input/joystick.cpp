/*
 * Turns a drag, the keyboard axes or axes held by a script into one stick direction, and moves the
 * ring and knob to match. Each source goes through SetInput, and _source records which one drives
 * the stick: keys wait while a pointer or a held value has it, until Release clears it. Ring
 * geometry is measured in screen pixels on each use, so the ring may move between events.
 */
#include "platform/input/joystick.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

void Joystick::Start() {
    // Saved before the type is applied, so a later switch to Fixed can put the ring back.
    if (const RectTransform* ring = background.get()) _fixedPosition = ring->anchoredPosition();
    SetJoystickType(joystickType);
}

void Joystick::OnEnable() { UiSystem::Get().Add(this); }

void Joystick::OnDisable() {
    UiSystem::Get().Remove(this);
    // Without this a joystick switched off in mid-drag would keep its last direction.
    Release();
}

void Joystick::SetJoystickType(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed) {
        if (RectTransform* ring = background.get()) ring->SetAnchoredPosition(_fixedPosition);
        ShowRing(true);
    } else {
        ShowRing(false);
    }
}

bool Joystick::CatchesPress(Vector2 screenPoint) const {
    const RectTransform* area = GetComponent<RectTransform>();
    return isActiveAndEnabled() && area != nullptr && area->ContainsScreenPoint(screenPoint);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (joystickType != JoystickType::Fixed) {
        // The ring moves before OnDrag measures from it, so the press itself starts near zero
        // deflection.
        MoveRingCentreTo(e.position);
        ShowRing(true);
    }
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEvent& e) {
    Vector2 centre, radius;
    // Without a ring of nonzero size the input stays as it was, and the divisions below are never
    // by zero.
    if (!RingOnScreen(centre, radius)) return;
    _source = Source::Pointer;
    Vector2 raw{(e.position.x - centre.x) / radius.x, (e.position.y - centre.y) / radius.y};
    SetInput(raw);
    float deflection = raw.magnitude();
    if (joystickType == JoystickType::Dynamic && deflection > moveThreshold) {
        // Uses the uncut deflection. With a threshold of 1, a radius of 100 and the pointer 150
        // pixels right, deflection is 1.5 and the ring follows by 50 pixels.
        Vector2 shift = raw.normalized() * (deflection - moveThreshold);
        MoveRingCentreTo(centre + Vector2{shift.x * radius.x, shift.y * radius.y});
    }
}

void Joystick::OnInputFrame() {
    if (_source == Source::Pointer || _source == Source::Held) return;
    Vector2 keys = Input::keyAxes();
    if (keys.sqrMagnitude() > 0) {
        _source = Source::Keys;
        SetInput(keys);
    } else if (_source == Source::Keys) {
        // Runs once when the keys are let go, as Release sets the source to None.
        Release();
    }
}

bool Joystick::SetHeldAxes(float horizontal, float vertical) {
    if (!isActiveAndEnabled()) return false;
    _source = Source::Held;
    SetInput({horizontal, vertical});
    return true;
}

void Joystick::ReleaseHeldAxes() {
    // A drag that has since taken over the stick is left alone.
    if (_source == Source::Held) Release();
}

void Joystick::Release() {
    _input = {};
    _source = Source::None;
    if (RectTransform* knob = handle.get()) knob->SetAnchoredPosition({0, 0});
    if (joystickType != JoystickType::Fixed) ShowRing(false);
}

void Joystick::SetInput(Vector2 raw) {
    // The unused axis is cleared before measuring, so it cannot lift the stick out of the dead
    // zone.
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0;
    float length = raw.magnitude();
    // A raw (3, 4) has length 5 and becomes (0.6, 0.8). Lengths between the dead zone and 1 pass
    // unscaled.
    if (length <= deadZone)
        raw = {};
    else if (length > 1)
        raw = raw / length;
    _input = raw;
    RectTransform* knob = handle.get();
    const RectTransform* ring = background.get();
    if (knob != nullptr && ring != nullptr) {
        Vector2 reach = ring->size() * (0.5f * handleRange);
        knob->SetAnchoredPosition({raw.x * reach.x, raw.y * reach.y});
    }
}

bool Joystick::RingOnScreen(Vector2& centre, Vector2& radius) const {
    const RectTransform* ring = background.get();
    std::array<Vector2, 4> corners;
    if (ring == nullptr || !ring->GetScreenCorners(corners)) return false;
    // Corners 0 and 2 are opposite, so their midpoint is the centre; the sides from corner 0 give
    // the two radii.
    centre = (corners[0] + corners[2]) * 0.5f;
    radius = {Vector2::Distance(corners[0], corners[3]) * 0.5f, Vector2::Distance(corners[0], corners[1]) * 0.5f};
    return radius.x > 0 && radius.y > 0;
}

void Joystick::MoveRingCentreTo(Vector2 screenPoint) {
    Vector2 centre, radius;
    // Success also means `background` is not null, which the next statement relies on.
    if (!RingOnScreen(centre, radius)) return;
    // Screen-space canvas: world positions are pixels.
    Transform* t = background->transform();
    // Moves by the difference, because the transform's position need not be the ring's centre.
    Vector2 shift = screenPoint - centre;
    t->SetPosition(t->position() + Vector3{shift.x, shift.y, 0});
}

void Joystick::ShowRing(bool visible) {
    if (RectTransform* ring = background.get()) ring->gameObject()->SetActive(visible);
}

}  // namespace engine
