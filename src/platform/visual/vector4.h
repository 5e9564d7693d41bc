#pragma once
// A four-component vector: shader vectors ("_Trample" = centre xyz and radius w) and colours as the
// shader sees them.
#include "platform/core/math.h"

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr explicit Vector4(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}

    static constexpr Vector4 zero() { return {}; }
    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Color color() const { return {x, y, z, w}; }
    constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace engine
