#pragma once
// An axis-aligned box given by its centre and size.
#include "platform/core/math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Vector3 extents() const { return size * 0.5f; }
    constexpr Vector3 min() const { return center - extents(); }
    constexpr Vector3 max() const { return center + extents(); }
    static constexpr Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
