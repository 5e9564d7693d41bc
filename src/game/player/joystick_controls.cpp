/*
 * While movement is enabled, turns the stick deflection into a ground velocity for the rigidbody
 * in each physics step and eases the rotation toward that direction, with the camera's yaw
 * deciding where stick-up leads. Base speed and run animation speed come from the PlayerSpeed
 * upgrade, read in Start and again on upgrade events while enabled. PlayerController changes the
 * two multipliers; the velocity picks them up on the next step, but the animator's speed must be
 * pushed again through ApplyAnimatorSpeed.
 */
#include "game/player/joystick_controls.h"

#include <algorithm>

#include "game/core/ui_manager.h"
#include "game/player/animator_controller.h"
#include "game/player/player_controller.h"
#include "game/progression/upgrades_manager.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kAtRest = 1e-10f;  // squared length: zero within 1e-5

}  // namespace

void JoyStickControls::Start() {
    rb = GetComponent<engine::Rigidbody>();
    _playerController = GetComponent<PlayerController>();
    if (engine::Camera* camera = engine::Camera::main()) cameraTransform = camera->transform();
    if (UiManager::instance) variableJoystick = UiManager::instance->variableJoystick;
    // Runs after _playerController is set, because ApplyAnimatorSpeed looks for the animator
    // through it first.
    CheckUpgrade();
}

void JoyStickControls::OnEnable() {
    // The callback holds a bare this, so OnDisable has to drop it with the same token.
    upgradeToken_ = UpgradesManager::SubscribeUpgradeComplete([this] { CheckUpgrade(); });
}

void JoyStickControls::OnDisable() { UpgradesManager::UnSubscribeUpgradeComplete(upgradeToken_); }

void JoyStickControls::FixedUpdate() {
    if (!variableJoystick) return;
    // With movement off the velocity is zeroed every step, so the body does not coast.
    if (isMoving)
        ControlPlayer();
    else if (rb)
        rb->SetVelocity(Vector3::zero());
}

void JoyStickControls::ControlPlayer() {
    Vector3 move = MoveFor({variableJoystick->Horizontal(), variableJoystick->Vertical()}, CameraYaw(cameraTransform.get()));
    // The multipliers stack: boosted with the cutter out gives 1.5 * 0.75 = 1.125 times the base
    // speed.
    if (rb) rb->SetVelocity(move * (speed * speedMultiplier * speedMultiplierAnimation * engine::Time::deltaTime()));
    if (move.sqrMagnitude() < kAtRest) return;  // released: keep the heading
    engine::Transform* t = transform();
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(move, Vector3::up()),
                                     speedRot * engine::Time::deltaTime()));
}

float JoyStickControls::CameraYaw(const engine::Transform* camera) {
    if (camera == nullptr) return 0;
    Vector3 forward = camera->forward();
    // Dropping y leaves only the heading, so the camera's pitch does not affect the walk.
    return Vector3::SignedAngle(Vector3::forward(), {forward.x, 0, forward.z}, Vector3::up());
}

Vector3 JoyStickControls::MoveFor(engine::Vector2 axes, float yawDegrees) {
    // Stick up, (0, 1), at yaw 90 becomes (1, 0, 0) on the ground.
    return Quaternion::AngleAxis(yawDegrees, Vector3::up()) * Vector3{axes.x, 0, axes.y};
}

engine::Vector2 JoyStickControls::AxesToward(engine::Vector2 direction, float yawDegrees) {
    Vector3 axes = Quaternion::AngleAxis(-yawDegrees, Vector3::up()) * Vector3{direction.x, 0, direction.y};
    return {axes.x, axes.z};
}

void JoyStickControls::CheckUpgrade() {
    UpgradesManager* upgrades = UpgradesManager::instance.get();
    if (upgrades == nullptr) {
        engine::Log::Error("JoyStickControls: no UpgradesManager to read the PlayerSpeed upgrade from");
        return;
    }
    newSpeed = upgrades->GetUpgradeValue(UpgradeName::PlayerSpeed);
    // An empty list keeps the current _animSpeed; clamping against it would give an upper bound of
    // -1.
    if (!animatorSpeed.empty()) {
        // A speed level beyond the authored list runs at the fastest listed animation speed.
        auto index = static_cast<size_t>(std::clamp(upgrades->GetUpgradeIndex(UpgradeName::PlayerSpeed), 0,
                                                    static_cast<int32_t>(animatorSpeed.size()) - 1));
        _animSpeed = animatorSpeed[index];
    }
    ApplyAnimatorSpeed();
    speed = newSpeed;
}

// No rigidbody counts as stopped. Vertical velocity counts as movement too.
bool JoyStickControls::IsStopped() const { return !rb || rb->velocity().sqrMagnitude() < kAtRest; }

void JoyStickControls::ApplyAnimatorSpeed() {
    engine::Animator* animator = nullptr;
    if (_playerController && _playerController->animatorController)
        animator = _playerController->animatorController->animator.get();
    if (animator == nullptr) animator = GetComponentInChildren<engine::Animator>(true);
    if (animator != nullptr) animator->speed = GetAnimatorSpeed();
}
