#pragma once
// Collision shapes in world space and the geometry between them: overlap for trigger volumes,
// penetration for pushing dynamic bodies out of solids, ray hits, and distances that the
// navigation grid uses to mark blocked cells.
//
// Spheres and capsules are one family: a segment with a radius (a sphere's segment has no length).
// Boxes are oriented: a centre, three unit axes and half extents.
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    Aabb Expanded(float margin) const {
        Vector3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    static Aabb Union(const Aabb& a, const Aabb& b) { return {Vector3::Min(a.min, b.min), Vector3::Max(a.max, b.max)}; }
};

enum class ColliderShapeKind : uint8_t { Sphere, Capsule, Box };

struct WorldShape {
    ColliderShapeKind kind = ColliderShapeKind::Sphere;
    Vector3 center;                                               // every kind
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};          // box
    Vector3 halfExtents;                                          // box
    Vector3 p0, p1;                                               // sphere and capsule core segment
    float radius = 0;                                             // sphere and capsule

    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius);
    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);

    bool rounded() const { return kind != ColliderShapeKind::Box; }
    Aabb Bounds() const;
    WorldShape Translated(Vector3 offset) const;
    // Smallest distance from the shape's core to its surface: how far it may move per step
    // without passing through a thin wall.
    float Thickness() const;
};

// How to move `a` out of `b`: along `normal` (unit) by `depth`.
struct Contact {
    Vector3 normal;
    float depth = 0;
};

bool Overlap(const WorldShape& a, const WorldShape& b);
bool Penetration(const WorldShape& a, const WorldShape& b, Contact* contact);

// A ray from outside the shape (a ray that starts inside does not hit it, as in the engines this
// mirrors). `direction` must be unit length.
bool RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
                  Vector3* normal);

// Distance from the segment a-b to the shape's surface; 0 where they touch or overlap.
float SegmentDistance(const WorldShape& shape, Vector3 a, Vector3 b);
// The point of the shape (surface or inside) closest to `p`.
Vector3 ClosestPoint(const WorldShape& shape, Vector3 p);

}  // namespace engine
