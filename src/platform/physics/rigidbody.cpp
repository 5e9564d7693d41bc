/*
 * Holds the state of a body for PhysicsWorld, which it joins when enabled and leaves when
 * disabled. Poses go straight to the transform, while move targets and accelerations wait in
 * fields for the step. Whatever should set the body moving also wakes it.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace engine {

void Rigidbody::SetVelocity(Vector3 value) {
    velocity_ = value;
    // A zero velocity stops the body but leaves a sleeping one asleep.
    if (value.sqrMagnitude() > 0) WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    angularVelocity_ = value;
    if (value.sqrMagnitude() > 0) WakeUp();
}

void Rigidbody::SetMass(float value) { mass_ = value > kMinMass ? value : kMinMass; }

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (value) WakeUp();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    // Motion built up in one mode must not carry over into the other.
    velocity_ = angularVelocity_ = pendingAcceleration_ = Vector3{};
    WakeUp();
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::SetPosition(Vector3 value) {
    transform()->SetPosition(value);
    WakeUp();
}

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetRotation(Quaternion value) {
    transform()->SetRotation(value);
    WakeUp();
}

void Rigidbody::MovePosition(Vector3 target) {
    hasMoveTarget_ = true;
    moveTarget_ = target;
    WakeUp();
}

void Rigidbody::MoveRotation(Quaternion target) {
    hasRotationTarget_ = true;
    rotationTarget_ = target;
    WakeUp();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_ || force.sqrMagnitude() == 0) return;
    switch (mode) {
        // With mass 2, a force of 10 queues an acceleration of 5, while an impulse of 10 adds 5 to
        // the velocity now.
        case ForceMode::Force: pendingAcceleration_ += force * inverseMass(); break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force * inverseMass(); break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
    WakeUp();
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    // Queued acceleration goes too, or it would act after the next wake-up.
    velocity_ = angularVelocity_ = pendingAcceleration_ = Vector3{};
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    restSteps_ = 0;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

}  // namespace engine
