/*
 * Turns collider dimensions and an object's transform into world-space shapes, and keeps the
 * physics world informed. Setters store the value first and then call ShapeChanged, which hands
 * the collider to PhysicsWorld. Enabling and disabling add the collider to that world and remove
 * it. worldShape passes the transform's present pose to the subclass's ShapeAt, which uses only
 * its arguments and the collider's own fields and so works for other poses too.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float AxisOf(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
Vector3 UnitAxis(int axis) { return axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward()); }
}  // namespace

void Collider::SetIsTrigger(bool value) {
    // Setting the same value must not reach the world, because a real change of the flag ends the
    // collider's pairs without an exit.
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() { PhysicsWorld::Get().ColliderChanged(this); }

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::Get().BodyOf(this); }

WorldShape Collider::worldShape() const {
    const Transform* t = transform();
    return ShapeAt(t->position(), t->rotation(), t->lossyScale());
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }

void BoxCollider::SetSize(Vector3 value) {
    size_ = value;
    ShapeChanged();
}

WorldShape BoxCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    // A mirrored object has a negative scale, but half extents must not be negative: size (1, 2,
    // 1) at scale (-2, 1, 1) gives (1, 1, 0.5). The center keeps the sign, so it moves to the
    // mirrored side.
    return WorldShape::Box(WorldCenter(position, rotation, scale), rotation, Abs(Vector3::Scale(size_, scale)) * 0.5f);
}

void SphereCollider::SetRadius(float value) {
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}

WorldShape SphereCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    Vector3 s = Abs(scale);
    // A sphere stays a sphere under uneven scale by following the largest axis: radius 0.5 at
    // scale (1, 3, 2) becomes 1.5.
    return WorldShape::Sphere(WorldCenter(position, rotation, scale), radius_ * std::max({s.x, s.y, s.z}));
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
    direction_ = value;
    ShapeChanged();
}

WorldShape CapsuleCollider::ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const {
    // Clamping keeps a stored value outside the enum on a real axis.
    const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
    Vector3 s = Abs(scale);
    // The radius scales with the larger of the two cross axes, the length with the capsule's own.
    float crossScale = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) crossScale = std::max(crossScale, AxisOf(s, i));
    float radius = radius_ * crossScale;
    // Half the distance between the cap centers. Radius 0.5 and height 2 at scale 1 give 0.5; at a
    // cross scale of 2 the radius is 1, nothing is left, and both ends coincide as a sphere.
    float halfCore = std::max(0.0f, 0.5f * height_ * AxisOf(s, axis) - radius);
    Vector3 along = rotation * UnitAxis(axis) * halfCore;
    Vector3 c = WorldCenter(position, rotation, scale);
    return WorldShape::Capsule(c - along, c + along, radius);
}

}  // namespace engine
