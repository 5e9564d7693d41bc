#pragma once
// The script's hands: the joystick held at given axes (as a drag would set them) and taps on the
// headless 1080x1920 screen, fed through the same input path a front end uses.
#include <optional>
#include <string>

#include "platform/core/math.h"

#include "platform/core/object.h"

namespace engine {
class GameObject;
class Joystick;
}

namespace headless {

class PointerInput {
public:
    // Holds the joystick until changed or released; re-applied every frame, so it carries over to
    // the joystick of a newly loaded scene. False when the scene has no active joystick.
    bool Stick(float horizontal, float vertical);
    // Lets go: the joystick's pointer-up reset, and the pointer goes up if it is down.
    void Release();
    // Before every frame.
    void BeforeFrame();

    void Down(engine::Vector2 point);
    void Up(engine::Vector2 point);

    // The screen centre of a UI element (its RectTransform); false when it has none or is off screen.
    static bool CentreOf(const engine::GameObject* object, engine::Vector2& centre);

private:
    engine::Joystick* CurrentJoystick();

    engine::Ref<engine::Joystick> joystick_;
    std::optional<engine::Vector2> held_;
    std::optional<engine::Vector2> pointerDown_;
};

}  // namespace headless
