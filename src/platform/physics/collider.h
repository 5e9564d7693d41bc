#pragma once
// Colliders: the box, sphere and capsule volumes of scene objects. A collider with `isTrigger`
// set is a trigger volume: it blocks nothing and reports who meets it (see physics.h for when
// the calls come); a solid collider blocks dynamic bodies. A collider belongs to the nearest
// enabled Rigidbody at or above its object; without one it is static.
//
// The world shape follows the transform: position, rotation and lossy scale. Change the shape
// through the setters (so the physics hears of it); the fields are public to authored data only.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/math.h"
#include "platform/physics/shapes.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Local to the object, scaled with it.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space shape and its box, as the transform stands now.
    WorldShape worldShape() const;
    Aabb bounds() const { return worldShape().Bounds(); }
    Vector3 ClosestPoint(Vector3 point) const { return engine::ClosestPoint(worldShape(), point); }

    // The shape for a given pose of the object (lossy scale included).
    virtual WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("isTrigger", &Collider::isTrigger_);
        v.Field("center", &Collider::center_);
    }

protected:
    // Subclasses call this after changing a dimension.
    void ShapeChanged();
    Vector3 WorldCenter(Vector3 position, Quaternion rotation, Vector3 scale) const {
        return position + rotation * Vector3::Scale(scale, center_);
    }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_{};
    // Registration with the physics world: slot and the generation that proves it is ours.
    uint32_t slot_ = UINT32_MAX;
    uint32_t slotGeneration_ = 0;
};

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value);

    WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;

    template <class V> static void Describe(V& v) {
        Collider::Describe(v);
        v.Field("size", &BoxCollider::size_);
    }

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);

    WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;

    template <class V> static void Describe(V& v) {
        Collider::Describe(v);
        v.Field("radius", &SphereCollider::radius_, AtLeast(0));
    }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float value);
    // End to end, caps included; a height below twice the radius gives a sphere.
    float height() const { return height_; }
    void SetHeight(float value);
    Axis direction() const { return direction_; }
    void SetDirection(Axis value);

    WorldShape ShapeAt(Vector3 position, Quaternion rotation, Vector3 scale) const override;

    template <class V> static void Describe(V& v) {
        Collider::Describe(v);
        v.Field("radius", &CapsuleCollider::radius_, AtLeast(0));
        v.Field("height", &CapsuleCollider::height_, AtLeast(0));
        v.Field("direction", &CapsuleCollider::direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

template <> struct EnumNames<CapsuleCollider::Axis> {
    static constexpr EnumName<CapsuleCollider::Axis> values[] = {
        {"X", CapsuleCollider::Axis::X}, {"Y", CapsuleCollider::Axis::Y}, {"Z", CapsuleCollider::Axis::Z}};
};

}  // namespace engine
