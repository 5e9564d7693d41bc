#pragma once
// Turns the on-screen stick into the farmer's velocity, relative to the camera's heading, in the
// physics step, and turns him smoothly toward where he goes.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/transform.h"
#include "platform/input/joystick.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"  // joystick.h names RectTransform refs without defining it

class PlayerController;

class JoyStickControls : public engine::Component {
public:
    static inline engine::Ref<JoyStickControls> instance;

    bool isMoving = false;                // movement runs only while set
    float speed = 0;                      // base speed, from the PlayerSpeed upgrade
    float speedMultiplier = 1;            // 1.5 while the speed boost runs
    float speedMultiplierAnimation = 1;   // 0.75 while the grass cutter is out
    float speedRot = 10;                  // turn rate (interpolation factor per second)
    float _animSpeed = 1;                 // run animation speed for the current speed level
    std::vector<float> animatorSpeed;     // run animation speed per speed upgrade level
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Joystick> variableJoystick;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<PlayerController> _playerController;
    float newSpeed = 0;  // the speed read at the last upgrade check

    void Awake() override { instance = this; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void ControlPlayer();

    // The stick is read against the camera's heading: its forward turned about the vertical from
    // +z, in degrees (0 without a camera).
    static float CameraYaw(const engine::Transform* camera);
    // The ground direction a stick deflection walks for a camera at `yawDegrees` (not normalised:
    // half a stick is half the speed).
    static engine::Vector3 MoveFor(engine::Vector2 axes, float yawDegrees);
    // The inverse: the axes that walk along `direction` (its x and z on the ground).
    static engine::Vector2 AxesToward(engine::Vector2 direction, float yawDegrees);
    void CheckUpgrade();
    void CheckStatus() { CheckUpgrade(); }
    // At rest: what pay-in zones and stations wait for before they take cash.
    bool IsStopped() const;
    void EnableControls(bool value) { isMoving = value; }
    float GetSpeed() const { return speed * speedMultiplier * speedMultiplierAnimation; }
    float GetAnimatorSpeed() const { return _animSpeed * speedMultiplier; }
    void AddTempBoost() { ApplyAnimatorSpeed(); }
    void ResetTempBoost() { ApplyAnimatorSpeed(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("isMoving", &JoyStickControls::isMoving);
        v.State("speed", &JoyStickControls::speed);
        v.State("speedMultiplier", &JoyStickControls::speedMultiplier);
        v.State("speedMultiplierAnimation", &JoyStickControls::speedMultiplierAnimation);
        v.Field("speedRot", &JoyStickControls::speedRot);
        v.State("_animSpeed", &JoyStickControls::_animSpeed);
        v.Field("animatorSpeed", &JoyStickControls::animatorSpeed);
        v.State("newSpeed", &JoyStickControls::newSpeed);
    }

private:
    void ApplyAnimatorSpeed();
    engine::Event<>::Token upgradeToken_ = 0;
};
