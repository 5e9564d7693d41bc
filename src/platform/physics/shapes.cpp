/*
 * Answers overlap, penetration, ray and distance questions about spheres, capsules and boxes
 * placed in the world. Spheres and capsules are both a core segment with a radius, a sphere's
 * segment having no length, so three pair tests cover every combination. The public functions at
 * the end pick the test by asking each shape whether it is rounded. Contact normals point from the
 * second shape towards the first, and the depth is how far the first must travel along the normal
 * to come free. Nothing is kept between calls.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Compared with squared lengths, so it stands for a length of 1e-6.
constexpr float kTinySq = 1e-12f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

// Projecting on the axes undoes the rotation only while they are perpendicular and of unit length,
// which a unit quaternion in WorldShape::Box gives.
Vector3 ToBoxLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Dot(d, box.axes[0]), Dot(d, box.axes[1]), Dot(d, box.axes[2])};
}

Vector3 FromBoxLocal(const WorldShape& box, Vector3 l) {
    return box.center + box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}

float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vector3 ClampToBox(const WorldShape& box, Vector3 local) {
    return {Mathf::Clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
            Mathf::Clamp(local.y, -box.halfExtents.y, box.halfExtents.y),
            Mathf::Clamp(local.z, -box.halfExtents.z, box.halfExtents.z)};
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A sphere's core has no length; returning its one point avoids dividing by zero.
    if (len2 <= kTinySq) return a;
    return a + ab * Mathf::Clamp01(Dot(p - a, ab) / len2);
}

// Closest points of the segments p1-q1 and p2-q2; returns their squared distance.
float ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3* c1, Vector3* c2) {
    // Points are p1 + d1 * s and p2 + d2 * t, with s and t kept in 0..1. Segments without length
    // are handled first because a and e are divisors below.
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTinySq && e <= kTinySq) {
        s = t = 0;
    } else if (a <= kTinySq) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= kTinySq) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Nearly parallel segments have no single best s, so it starts from 0 and the code
            // below corrects it. For (0,0)-(4,0) and (6,1)-(10,1), s = 0 gives t = -1.5; t becomes
            // 0, s is worked out again as 24/16 and clamped to 1, and the squared distance is 5.
            s = denom > kTinySq ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so the best s for that end must be
            // found again. Clamping t alone would leave a pair that is not the closest.
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    *c1 = p1 + d1 * s;
    *c2 = p2 + d2 * t;
    return (*c1 - *c2).sqrMagnitude();
}

// Both points are in world space. They coincide, apart from rounding, when the segment reaches
// into the box.
struct SegmentBoxClosest {
    float distanceSq;
    Vector3 segmentPoint;
    Vector3 boxPoint;
};

// The squared distance to the box is a sum of per-axis terms, each zero inside the slab and
// quadratic outside it, so between the points where the segment crosses a slab face it is one
// quadratic: minimise each piece exactly.
SegmentBoxClosest ClosestSegmentBox(const WorldShape& box, Vector3 a, Vector3 b) {
    Vector3 la = ToBoxLocal(box, a);
    Vector3 ld = ToBoxLocal(box, b) - la;
    float o[3] = {la.x, la.y, la.z}, d[3] = {ld.x, ld.y, ld.z};
    float e[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    auto eval = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float x = std::fabs(o[i] + t * d[i]) - e[i];
            if (x > 0) sum += x * x;
        }
        return sum;
    };
    // Room for the two ends and at most two face crossings on each of three axes.
    float breaks[8];
    int n = 0;
    breaks[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces never crosses them, and the division below
        // would blow up.
        if (std::fabs(d[i]) <= 1e-12f) continue;
        for (float side : {-1.0f, 1.0f}) {
            float t = (side * e[i] - o[i]) / d[i];
            if (t > 0 && t < 1) breaks[n++] = t;
        }
    }
    breaks[n++] = 1;
    for (int i = 1; i < n; ++i)  // a handful of values: insertion sort
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
    float bestT = 0, best = eval(0);
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = breaks[k], t1 = breaks[k + 1];
        // No face is crossed within a piece, so its midpoint tells for the whole piece which side
        // of each slab the segment is on.
        float mid = 0.5f * (t0 + t1);
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float x = o[i] + mid * d[i];
            float side = x > e[i] ? 1.0f : (x < -e[i] ? -1.0f : 0.0f);
            if (side == 0) continue;
            // Adds up the terms of qa * t^2 + qb * t, whose lowest point is at -qb / (2 * qa).
            // With half extent 1, start 3 and direction -1, qa is 1 and qb is -4, so the minimum
            // at 2 is clamped to the segment's end at 1.
            qa += d[i] * d[i];
            qb += 2 * d[i] * (o[i] - side * e[i]);
        }
        // With qa at 0 the distance is constant over the piece, so either end will do.
        float t = qa > 0 ? Mathf::Clamp(-qb / (2 * qa), t0, t1) : t1;
        float f = eval(t);
        if (f < best) {
            best = f;
            bestT = t;
        }
    }
    Vector3 local = la + ld * bestT;
    return {best, FromBoxLocal(box, local), FromBoxLocal(box, ClampToBox(box, local))};
}

bool RoundedRounded(const WorldShape& a, const WorldShape& b, Contact* contact) {
    Vector3 ca, cb;
    float distSq = ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, &ca, &cb);
    float reach = a.radius + b.radius;
    if (distSq > reach * reach) return false;
    // Callers that pass no contact only want a yes or no, and shapes that just touch count as yes.
    // With a contact the depth must be above 0, so the same touch gives false.
    if (contact == nullptr) return true;
    float dist = std::sqrt(distSq);
    if (dist > 1e-6f) {
        contact->normal = (ca - cb) / dist;
    } else {
        // The cores cross or coincide and give no direction, so the centres are used, and straight
        // up when those coincide as well.
        Vector3 between = a.center - b.center;
        contact->normal = between.sqrMagnitude() > kTinySq ? between.normalized() : Vector3::up();
    }
    contact->depth = reach - dist;
    return contact->depth > 0;
}

// A rounded shape whose core segment reaches into the box: push it out along the box face axis
// that needs the least travel.
void RoundedDeepInBox(const WorldShape& r, const WorldShape& box, Contact* contact) {
    Vector3 l0 = ToBoxLocal(box, r.p0), l1 = ToBoxLocal(box, r.p1);
    float bestDepth = kInfinity;
    for (int i = 0; i < 3; ++i) {
        float e = Component(box.halfExtents, i);
        float lo = std::min(Component(l0, i), Component(l1, i)) - r.radius;
        float hi = std::max(Component(l0, i), Component(l1, i)) + r.radius;
        // The travel needed to clear the positive and the negative face. A sphere of radius 0.5 at
        // 0.8 in a box of half extent 1 spans 0.3 to 1.3: it needs 0.7 towards the positive side
        // or 2.3 towards the negative, so it leaves by the positive face.
        float outPositive = e - lo, outNegative = hi + e;
        if (outPositive < bestDepth) {
            bestDepth = outPositive;
            contact->normal = box.axes[i];
        }
        if (outNegative < bestDepth) {
            bestDepth = outNegative;
            contact->normal = -box.axes[i];
        }
    }
    contact->depth = bestDepth;
}

bool RoundedBox(const WorldShape& r, const WorldShape& box, Contact* contact) {
    SegmentBoxClosest closest = ClosestSegmentBox(box, r.p0, r.p1);
    if (closest.distanceSq > r.radius * r.radius) return false;
    if (contact == nullptr) return true;
    // At almost no distance the two closest points coincide and their difference has no usable
    // direction, so the box faces must supply the normal.
    if (closest.distanceSq > kTinySq) {
        float dist = std::sqrt(closest.distanceSq);
        contact->normal = (closest.segmentPoint - closest.boxPoint) / dist;
        contact->depth = r.radius - dist;
    } else {
        RoundedDeepInBox(r, box, contact);
    }
    return contact->depth > 0;
}

// Two boxes are apart exactly when a gap shows on one of 15 axes: three face normals of each box
// and nine cross products of their edges. The first gap ends the search; otherwise the axis with
// the lowest score becomes the normal.
bool BoxBox(const WorldShape& a, const WorldShape& b, Contact* contact) {
    Vector3 between = b.center - a.center;
    float bestScore = kInfinity, bestDepth = 0;
    Vector3 bestNormal = Vector3::up();
    auto separatedOn = [&](Vector3 axis, float preference) {
        float len2 = axis.sqrMagnitude();
        if (len2 < 1e-8f) return false;  // parallel edges: a face axis covers it
        axis = axis / std::sqrt(len2);
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += Component(a.halfExtents, i) * std::fabs(Dot(a.axes[i], axis));
            rb += Component(b.halfExtents, i) * std::fabs(Dot(b.axes[i], axis));
        }
        float dist = Dot(between, axis);
        float overlap = ra + rb - std::fabs(dist);
        if (overlap < 0) return true;
        // The score only chooses the axis, and the depth kept is the plain overlap. An edge
        // overlap of 0.50 scores 0.525 and so loses to a face overlap of 0.52.
        if (overlap * preference < bestScore) {
            bestScore = overlap * preference;
            bestDepth = overlap;
            // The vector between runs from a to b, so the sign is turned to make the normal push a
            // away from b.
            bestNormal = dist > 0 ? -axis : axis;
        }
        return false;
    };
    for (int i = 0; i < 3; ++i)
        if (separatedOn(a.axes[i], 1.0f) || separatedOn(b.axes[i], 1.0f)) return false;
    // Edge axes only win clearly: face normals give steadier pushes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separatedOn(Vector3::Cross(a.axes[i], b.axes[j]), 1.05f)) return false;
    if (contact == nullptr) return true;
    contact->normal = bestNormal;
    contact->depth = bestDepth;
    return bestDepth > 0;
}

// Needs a direction of unit length, since the quadratic is solved with its leading factor taken as
// 1. From 5 away, straight at a sphere of radius 1, b is -5, c is 24 and disc is 1, so the hit is
// at 4. An origin inside or on the sphere gives no hit.
bool RaySphere(Vector3 origin, Vector3 dir, Vector3 center, float radius, float maxDistance, float* t, Vector3* normal) {
    Vector3 m = origin - center;
    float c = Dot(m, m) - radius * radius;
    if (c <= 0) return false;
    float b = Dot(m, dir);
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit > maxDistance) return false;
    *t = std::max(hit, 0.0f);
    *normal = (origin + dir * *t - center) / radius;
    return true;
}

bool RayRounded(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float* t, Vector3* normal) {
    Vector3 axis = s.p1 - s.p0;
    float length = axis.magnitude();
    if (length <= 1e-6f) return RaySphere(origin, dir, s.p0, s.radius, maxDistance, t, normal);
    // Tested against the whole capsule first: from inside it but outside an end sphere, the ray
    // could otherwise report that sphere's hidden inner surface.
    if ((origin - ClosestOnSegment(s.p0, s.p1, origin)).sqrMagnitude() <= s.radius * s.radius) return false;
    Vector3 u = axis / length;
    float best = kInfinity;
    Vector3 bestNormal;
    Vector3 m = origin - s.p0;
    float md = Dot(m, u), dd = Dot(dir, u);
    // Removing the part along the axis turns the side wall into a circle test in the plane across
    // it.
    Vector3 mp = m - u * md, dp = dir - u * dd;
    float a = Dot(dp, dp);
    // When the ray runs along the axis it can't enter through the side wall, so only the end
    // spheres matter.
    if (a > 1e-12f) {
        float b = Dot(mp, dp), c = Dot(mp, mp) - s.radius * s.radius;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float hit = (-b - std::sqrt(disc)) / a;
            float along = md + hit * dd;
            // The formula treats the wall as endless, so a hit beyond either end of the core is
            // dropped and left to the end spheres.
            if (hit >= 0 && along >= 0 && along <= length) {
                best = hit;
                bestNormal = (origin + dir * hit - (s.p0 + u * along)) / s.radius;
            }
        }
    }
    for (Vector3 end : {s.p0, s.p1}) {
        float hit;
        Vector3 n;
        if (RaySphere(origin, dir, end, s.radius, kInfinity, &hit, &n) && hit < best) {
            best = hit;
            bestNormal = n;
        }
    }
    if (best > maxDistance) return false;
    *t = best;
    *normal = bestNormal;
    return true;
}

// Narrows the ray to the stretch lying between all three pairs of faces. The last pair to be
// entered is where the ray meets the box, and it gives the normal.
bool RayBox(const WorldShape& box, Vector3 origin, Vector3 dir, float maxDistance, float* t, Vector3* normal) {
    Vector3 lo = ToBoxLocal(box, origin);
    Vector3 ld{Dot(dir, box.axes[0]), Dot(dir, box.axes[1]), Dot(dir, box.axes[2])};
    float tmin = 0, tmax = maxDistance;
    int entryAxis = -1;
    float entrySign = 1;
    for (int i = 0; i < 3; ++i) {
        float o = Component(lo, i), d = Component(ld, i), e = Component(box.halfExtents, i);
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(o) > e) return false;
            continue;
        }
        // From -5 towards a box of half extent 1, entry is at 4 and exit at 6, and the normal
        // faces back along the negative axis. A ray coming from the other side gets them in
        // reverse, hence the swap and the change of sign.
        float t1 = (-e - o) / d, t2 = (e - o) / d;
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            entryAxis = i;
            entrySign = sign;
        }
        // A box behind the origin is rejected here: its exit is negative, below the 0 that tmin
        // starts from.
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (entryAxis < 0) return false;  // the origin is inside
    *t = tmin;
    *normal = box.axes[entryAxis] * entrySign;
    return true;
}

}  // namespace

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = ColliderShapeKind::Sphere;
    // Both core ends sit on the centre, which lets the segment tests serve spheres too.
    s.center = s.p0 = s.p1 = center;
    s.radius = radius;
    return s;
}

// The points a and b are the centres of the round ends, so the capsule reaches a further radius
// beyond each.
WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.p0 = a;
    s.p1 = b;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center;
    s.axes[0] = rotation * Vector3::right();
    s.axes[1] = rotation * Vector3::up();
    s.axes[2] = rotation * Vector3::forward();
    s.halfExtents = halfExtents;
    return s;
}

Aabb WorldShape::Bounds() const {
    if (rounded()) {
        Vector3 r{radius, radius, radius};
        return {Vector3::Min(p0, p1) - r, Vector3::Max(p0, p1) + r};
    }
    Vector3 reach;
    for (int i = 0; i < 3; ++i) {
        // Each turned half edge adds its absolute size per world axis. A cube of half extent 1
        // turned 45 degrees about y reaches about 1.414 in x and z.
        Vector3 a = axes[i] * Component(halfExtents, i);
        reach += Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
    return {center - reach, center + reach};
}

WorldShape WorldShape::Translated(Vector3 offset) const {
    WorldShape s = *this;
    s.center += offset;
    s.p0 += offset;
    s.p1 += offset;
    return s;
}

float WorldShape::Thickness() const {
    if (rounded()) return radius;
    return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.rounded() && b.rounded()) return RoundedRounded(a, b, nullptr);
    if (a.rounded()) return RoundedBox(a, b, nullptr);
    if (b.rounded()) return RoundedBox(b, a, nullptr);
    return BoxBox(a, b, nullptr);
}

bool Penetration(const WorldShape& a, const WorldShape& b, Contact* contact) {
    if (a.rounded() && b.rounded()) return RoundedRounded(a, b, contact);
    if (a.rounded()) return RoundedBox(a, b, contact);
    if (b.rounded()) {
        if (!RoundedBox(b, a, contact)) return false;
        // The shapes were passed in reverse, so the normal points from a to b and must be flipped
        // to keep pushing a out.
        contact->normal = -contact->normal;
        return true;
    }
    return BoxBox(a, b, contact);
}

// A start inside the shape reports no hit, whichever kind it is. The direction must have unit
// length for the rounded shapes.
bool RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float* distance,
                  Vector3* normal) {
    if (shape.rounded()) return RayRounded(shape, origin, direction, maxDistance, distance, normal);
    return RayBox(shape, origin, direction, maxDistance, distance, normal);
}

float SegmentDistance(const WorldShape& shape, Vector3 a, Vector3 b) {
    if (shape.rounded()) {
        Vector3 ca, cb;
        float distSq = ClosestSegmentSegment(a, b, shape.p0, shape.p1, &ca, &cb);
        // The core distance less the radius goes negative once the segment enters the shape, and
        // is reported as 0.
        return std::max(0.0f, std::sqrt(distSq) - shape.radius);
    }
    return std::sqrt(ClosestSegmentBox(shape, a, b).distanceSq);
}

Vector3 ClosestPoint(const WorldShape& shape, Vector3 p) {
    if (shape.rounded()) {
        Vector3 core = ClosestOnSegment(shape.p0, shape.p1, p);
        Vector3 out = p - core;
        float dist = out.magnitude();
        // A point inside is its own closest point. The division happens only when dist exceeds the
        // radius, so never by zero; for radius 1 and a point 4 from the core, the offset is scaled
        // by 0.25.
        return dist <= shape.radius ? p : core + out * (shape.radius / dist);
    }
    return FromBoxLocal(shape, ClampToBox(shape, ToBoxLocal(shape, p)));
}

}  // namespace engine
