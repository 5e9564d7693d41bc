#pragma once
// The look of a scene object for the renderer: a simple solid (box, cylinder, sphere, capsule,
// cone, plane, torus) with a flat colour, sized and placed relative to the object's transform.
// Each kind's unit mesh fits a 1x1x1 box centred on the origin (the plane lies flat in XZ, the
// torus is a flat ring); `size` scales it, `rotation` turns it, `offset` moves its centre, all in
// the object's local space before the object's own transform.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/math.h"
#include "platform/visual/bounds.h"

namespace engine {

// Authored data stores the name; the numbers follow the renderer's mesh list.
enum class ShapeKind : int32_t { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Cone = 4, Plane = 5, Torus = 6 };

template <> struct EnumNames<ShapeKind> {
    // "ring" is read as a torus (zone markers); dumps write "torus".
    static constexpr EnumName<ShapeKind> values[] = {
        {"box", ShapeKind::Box},     {"cylinder", ShapeKind::Cylinder}, {"sphere", ShapeKind::Sphere},
        {"capsule", ShapeKind::Capsule}, {"cone", ShapeKind::Cone},     {"plane", ShapeKind::Plane},
        {"torus", ShapeKind::Torus}, {"ring", ShapeKind::Torus}};
};

class Shape final : public Component {
public:
    ShapeKind kind = ShapeKind::Box;
    Color color = Color::white();  // alpha below 1 draws see-through
    Vector3 size = Vector3::one();
    Vector3 offset;
    Vector3 rotation;  // Euler degrees

    // The box around the shape in the object's local space.
    Bounds localBounds() const;
    // The colour to draw: `color`, tinted by the main colour of the material of a mesh renderer on
    // the same object when there is one (a field's shared grass material colours all its patches).
    Color DrawColor() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("kind", &Shape::kind);
        v.Field("color", &Shape::color);
        v.Field("size", &Shape::size);
        v.Field("offset", &Shape::offset);
        v.Field("rotation", &Shape::rotation);
    }
};

// The sun: one light for the whole scene, with the ambient light that fills the shadows.
class DirectionalLight final : public Component {
public:
    Vector3 direction{0.3f, -1.0f, 0.4f};  // where the light travels, world space
    Color color = Color::white();
    Color ambient{0.45f, 0.47f, 0.52f, 1};

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("direction", &DirectionalLight::direction);
        v.Field("color", &DirectionalLight::color);
        v.Field("ambient", &DirectionalLight::ambient);
    }
};

}  // namespace engine
