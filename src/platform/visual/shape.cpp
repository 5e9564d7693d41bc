/*
 * Works out a shape's local bounding box from its size, rotation and offset, and its draw colour
 * from its own colour and a mesh renderer's material.
 */
#include "platform/visual/shape.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/visual/renderer.h"

namespace engine {

Bounds Shape::localBounds() const {
    // The corners of the sized unit box, turned: their box holds the turned shape.
    const Quaternion turn = Quaternion::Euler(rotation);
    // Negative sizes mirror the shape, but half extents must be positive. Size (2, 1, 4) gives (1,
    // 0.5, 2); turned 90 degrees about Y, the box reaches about 2 in x and 1 in z.
    const Vector3 half = Vector3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f;
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
        const Vector3 p = turn * local;
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    return Bounds::FromMinMax(lo + offset, hi + offset);
}

Color Shape::DrawColor() const {
    const Renderer* renderer = GetComponent<MeshRenderer>();
    if (renderer == nullptr) renderer = GetComponent<SkinnedMeshRenderer>();
    const Material* material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (material == nullptr) return color;
    const Color tint = material->color();
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace engine
