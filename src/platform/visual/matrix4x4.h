#pragma once
// A 4x4 transform matrix, column-major (m[column * 4 + row]) as GL wants it. A default matrix is
// all zeros, which draws nothing: unused entries of an instance array stay invisible.
#include "platform/core/math.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {};

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4x4 identity();
    // Scale, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 GetPosition() const { return {at(0, 3), at(1, 3), at(2, 3)}; }
    // The point transformed by the rotation, scale and translation (no projection).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4& o) const;
};

}  // namespace engine
