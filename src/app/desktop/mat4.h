#pragma once
// Column-major 4x4 matrices for the renderer, in the engine's left-handed space (+Z forward).
#include <cmath>

#include "platform/core/math.h"

namespace desktop {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }

    static Mat4 TRS(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s) {
        Mat4 r;
        engine::Vector3 x = q * engine::Vector3{s.x, 0, 0};
        engine::Vector3 y = q * engine::Vector3{0, s.y, 0};
        engine::Vector3 z = q * engine::Vector3{0, 0, s.z};
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }

    // World to view: the inverse of a camera standing at `eye` with rotation `q`.
    static Mat4 View(engine::Vector3 eye, engine::Quaternion q) {
        engine::Quaternion inv = engine::Quaternion::Inverse(q);
        engine::Vector3 x = inv * engine::Vector3::right(), y = inv * engine::Vector3::up(), z = inv * engine::Vector3::forward();
        Mat4 r;
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        engine::Vector3 t = inv * (-eye);
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }

    // Perspective for a view looking along +Z; depth maps near..far to -1..1.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        float f = 1.0f / std::tan(fovYDegrees * engine::Mathf::Deg2Rad * 0.5f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
        r.at(3, 2) = 1.0f;
        r.at(3, 3) = 0.0f;
        return r;
    }

    // Orthographic for a view looking along +Z: `halfHeight` world units above and below the centre.
    static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 1.0f / (halfHeight * aspect);
        r.at(1, 1) = 1.0f / halfHeight;
        r.at(2, 2) = 2.0f / (farZ - nearZ);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }

    // Pixels with the origin at the top left, y down, for the UI.
    static Mat4 Ortho2D(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2.0f / width;
        r.at(1, 1) = -2.0f / height;
        r.at(0, 3) = -1.0f;
        r.at(1, 3) = 1.0f;
        return r;
    }
};

}  // namespace desktop
