#pragma once
// A rigid body moves its object and the colliders under it (down to the next body). Dynamic
// bodies fall under gravity, land on the ground plane and are pushed out of solid colliders;
// kinematic bodies move only where code puts them (transform, MovePosition) and push dynamic ones
// aside without being moved themselves. There are no rotation dynamics: a body turns only by its
// angular velocity or by code.
//
// The body is simulated while it is enabled and its object active. Impulses and velocity changes
// act at once (velocity() reads the new value); forces and accelerations act over the next step.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/math.h"

namespace engine {

enum class ForceMode : int32_t {
    Force = 0,           // mass x distance / s^2, over the next step
    Impulse = 1,         // mass x distance / s, at once
    VelocityChange = 2,  // distance / s, at once, mass ignored
    Acceleration = 5,    // distance / s^2, over the next step, mass ignored
};

// Bits of Rigidbody::constraints.
struct RigidbodyConstraints {
    static constexpr int32_t None = 0;
    static constexpr int32_t FreezePositionX = 1 << 1;
    static constexpr int32_t FreezePositionY = 1 << 2;
    static constexpr int32_t FreezePositionZ = 1 << 3;
    static constexpr int32_t FreezeRotationX = 1 << 4;
    static constexpr int32_t FreezeRotationY = 1 << 5;
    static constexpr int32_t FreezeRotationZ = 1 << 6;
    static constexpr int32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int32_t FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody final : public Component {
public:
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 value);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 value);

    float mass() const { return mass_; }
    void SetMass(float value);
    // Linear damping per second: the velocity is divided by (1 + drag x step) every step.
    float drag() const { return drag_; }
    void SetDrag(float value) { drag_ = value < 0 ? 0 : value; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value) { angularDrag_ = value < 0 ? 0 : value; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    int32_t constraints() const { return constraints_; }
    void SetConstraints(int32_t value) { constraints_ = value; }
    // Sliding friction on supporting contacts (the ground, tops of solids): the speed along the
    // surface drops by friction x the speed the contact takes away. 0 slides forever.
    float friction() const { return friction_; }
    void SetFriction(float value) { friction_ = value < 0 ? 0 : value; }
    // Kinetic energy per unit mass below which a supported body falls asleep.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float value) { sleepThreshold_ = value < 0 ? 0 : value; }

    // The object's pose; setting it teleports the body.
    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    // Moves the body to the target during the next step; a kinematic body reports the motion as
    // its velocity for that step.
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // A body at rest on a support sleeps: it is not simulated until something wakes it (a
    // velocity, force or move, a teleport, or a solid beside it changing).
    bool IsSleeping() const { return sleeping_; }
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("mass", &Rigidbody::mass_, AtLeast(0));
        v.Field("drag", &Rigidbody::drag_, AtLeast(0));
        v.Field("angularDrag", &Rigidbody::angularDrag_, AtLeast(0));
        v.Field("useGravity", &Rigidbody::useGravity_);
        v.Field("isKinematic", &Rigidbody::isKinematic_);
        v.Field("constraints", &Rigidbody::constraints_);
        v.Field("friction", &Rigidbody::friction_, AtLeast(0));
        v.Field("sleepThreshold", &Rigidbody::sleepThreshold_, AtLeast(0));
        v.State("velocity", &Rigidbody::velocity_);
        v.State("angularVelocity", &Rigidbody::angularVelocity_);
        v.State("sleeping", &Rigidbody::sleeping_);
    }

private:
    friend class PhysicsWorld;
    static constexpr float kMinMass = 1e-7f;
    float inverseMass() const { return 1.0f / (mass_ > kMinMass ? mass_ : kMinMass); }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int32_t constraints_ = RigidbodyConstraints::None;
    float friction_ = 0.6f;
    float sleepThreshold_ = 0.005f;

    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Vector3 pendingAcceleration_{};  // forces and accelerations for the next step
    bool hasMoveTarget_ = false;
    Vector3 moveTarget_{};
    bool hasRotationTarget_ = false;
    Quaternion rotationTarget_{};
    bool sleeping_ = false;
    bool supported_ = false;  // stood on something in its last step: bodies above may rest on it
    int restSteps_ = 0;
    // Registration with the physics world.
    uint32_t body_ = UINT32_MAX;
    uint32_t bodyGeneration_ = 0;
};

}  // namespace engine
