#pragma once
// The on-screen joystick. Its object's RectTransform is the touch area; `background` is the ring and
// `handle` the knob inside it (centre-anchored in the background). A press in the area that lands
// on no other UI graphic takes the stick; dragging sets the axes from the knob's offset over the
// ring's radius; releasing recentres the stick and zeroes it.
//   Fixed:    the ring stays where it was authored.
//   Floating: the ring appears where the press lands and hides on release.
//   Dynamic:  as floating, and the ring follows the pointer when it is dragged beyond the ring.
// Axes within the dead zone read 0; deflections beyond the ring are cut to length 1. With no
// pointer on it the keyboard axes drive it; scripts may hold it at given axes.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace engine {

enum class JoystickType : int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };
enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick final : public Component, public PressCatcher {
public:
    float handleRange = 1;     // knob travel as a fraction of the ring's radius
    float deadZone = 0;        // deflections up to this length read 0
    AxisOptions axisOptions = AxisOptions::Both;
    JoystickType joystickType = JoystickType::Fixed;
    float moveThreshold = 1;   // Dynamic: deflection beyond which the ring follows
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vector2 Direction() const { return _input; }

    // Holds the stick at the given axes until released (false, ignored, while the joystick is off).
    bool SetHeldAxes(float horizontal, float vertical);
    void ReleaseHeldAxes();
    // The pointer-up handling without a pointer: recentre, zero, hide a floating ring.
    void Release();
    void SetJoystickType(JoystickType type);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent&) override { Release(); }
    bool CatchesPress(Vector2 screenPoint) const override;
    void OnInputFrame() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("handleRange", &Joystick::handleRange);
        v.Field("deadZone", &Joystick::deadZone);
        v.Field("axisOptions", &Joystick::axisOptions);
        v.Field("joystickType", &Joystick::joystickType);
        v.Field("moveThreshold", &Joystick::moveThreshold);
        v.Field("background", &Joystick::background);
        v.Field("handle", &Joystick::handle);
        v.State("_input", &Joystick::_input);
        v.State("_source", &Joystick::_source);
    }

    enum class Source : int32_t { None = 0, Pointer = 1, Held = 2, Keys = 3 };
    Source source() const { return _source; }

private:
    // Ring centre and radius in screen pixels.
    bool RingOnScreen(Vector2& centre, Vector2& radius) const;
    void MoveRingCentreTo(Vector2 screenPoint);
    void ShowRing(bool visible);
    // Applies axis options, the dead zone and the unit cut, then places the knob.
    void SetInput(Vector2 raw);

    Vector2 _input;
    Source _source = Source::None;
    Vector2 _fixedPosition;  // the ring's authored anchored position
};

}  // namespace engine
