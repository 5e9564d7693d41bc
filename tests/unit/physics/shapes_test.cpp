// Geometry of world shapes: overlap, penetration, ray hits and distances, checked against tables
// of known cases and against brute-force sampling of random ones.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/shapes.h"

namespace {

using namespace engine;

// The last argument holds half extents, so the sides are 1 long and the faces lie 0.5 from the
// centre. With the default radius of 0.5 a ball touches a face at a centre distance of 1.0, which
// is why 0.95 and 1.05 stand on either side of it in the table.
WorldShape UnitBox(Vector3 c, Vector3 euler = {}) { return WorldShape::Box(c, Quaternion::Euler(euler), {0.5f, 0.5f, 0.5f}); }
WorldShape Ball(Vector3 c, float r = 0.5f) { return WorldShape::Sphere(c, r); }
WorldShape Pill(Vector3 a, Vector3 b, float r = 0.5f) { return WorldShape::Capsule(a, b, r); }

struct PairCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

// Most entries sit close to the touching distance, so a small error in the geometry flips one.
// Crossed capsules touch at 0.3 + 0.3 = 0.6 between axes, and are tried at 0.5 and 0.7. A box
// turned 45 degrees touches at 0.5 + 0.707 = 1.207, tried at 1.2 and 1.25. A ball at 0.75 on three
// axes is 0.25 * 1.732 = 0.43 from the corner, inside its radius.
const PairCase kPairs[] = {
    {"spheres apart", Ball({0, 0, 0}), Ball({1.1f, 0, 0}), false},
    {"spheres overlapping", Ball({0, 0, 0}), Ball({0.9f, 0, 0}), true},
    {"sphere beside a box face", Ball({1.05f, 0, 0}), UnitBox({}), false},
    {"sphere into a box face", Ball({0.95f, 0, 0}), UnitBox({}), true},
    {"sphere off a box corner", Ball({0.9f, 0.9f, 0.9f}), UnitBox({}), false},  // corner gap 0.69 > 0.5
    {"sphere at a box corner", Ball({0.75f, 0.75f, 0.75f}), UnitBox({}), true},
    {"capsule crossing a box", Pill({-3, 0, 0}, {3, 0, 0}, 0.1f), UnitBox({}), true},
    {"capsule passing over a box", Pill({-3, 1.2f, 0}, {3, 1.2f, 0}), UnitBox({}), false},
    {"capsule skimming a box edge", Pill({-3, 0.9f, 0}, {3, 0.9f, 0}), UnitBox({}), true},
    {"capsules crossed", Pill({-2, 0, 0}, {2, 0, 0}, 0.3f), Pill({0, 0.5f, -2}, {0, 0.5f, 2}, 0.3f), true},
    {"capsules crossed apart", Pill({-2, 0, 0}, {2, 0, 0}, 0.3f), Pill({0, 0.7f, -2}, {0, 0.7f, 2}, 0.3f), false},
    {"boxes apart", UnitBox({}), UnitBox({1.1f, 0, 0}), false},
    {"boxes overlapping", UnitBox({}), UnitBox({0.9f, 0.3f, 0}), true},
    {"box turned 45 reaching a face", UnitBox({}), UnitBox({1.2f, 0, 0}, {0, 45, 0}), true},    // reach 0.707
    {"box turned 45 short of a face", UnitBox({}), UnitBox({1.25f, 0, 0}, {0, 45, 0}), false},
    {"turned boxes corner to corner", UnitBox({}, {45, 0, 0}), UnitBox({1.05f, 1.05f, 0}, {0, 0, 45}), false},
    {"turned boxes interlocking", UnitBox({}, {45, 0, 0}), UnitBox({0.9f, 0.9f, 0}, {0, 0, 45}), true},
};

TEST(ShapesTest, OverlapMatchesKnownCasesEitherWayRound) {
    for (const PairCase& c : kPairs) {
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
        // Asked both ways round, because the answer must not depend on which kind of shape comes
        // first.
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// The contact belongs to the first shape: moving a along the normal by the depth must free it from
// b. Swapping the arguments would call for the opposite normal.
TEST(ShapesTest, PenetrationPushesTheFirstShapeClearOfTheSecond) {
    for (const PairCase& c : kPairs) {
        if (!c.overlap) continue;
        Contact contact;
        // Stops the test on failure, since the checks below would otherwise read a contact that
        // was not filled in.
        ASSERT_TRUE(Penetration(c.a, c.b, &contact)) << c.name;
        EXPECT_NEAR(contact.normal.magnitude(), 1.0f, 1e-4f) << c.name;
        EXPECT_GT(contact.depth, 0.0f) << c.name;
        // The extra 1e-3 takes the shapes past bare touching, where rounding could still report an
        // overlap.
        WorldShape moved = c.a.Translated(contact.normal * (contact.depth + 1e-3f));
        EXPECT_FALSE(Overlap(moved, c.b)) << c.name;
        // Half the depth must not be enough, which holds the reported depth below twice the
        // distance needed along that normal.
        WorldShape short_ = c.a.Translated(contact.normal * (contact.depth * 0.5f));
        EXPECT_TRUE(Overlap(short_, c.b)) << c.name << ": the depth is no larger than needed";
    }
}

TEST(ShapesTest, ASphereDeepInsideABoxLeavesByTheNearestFace) {
    Contact contact;
    ASSERT_TRUE(Penetration(Ball({0.3f, 0.1f, 0}, 0.2f), UnitBox({}), &contact));
    EXPECT_NEAR(contact.normal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(contact.depth, 0.4f, 1e-5f);
}

TEST(ShapesTest, RaysHitEachShapeFromOutsideOnly) {
    struct Case {
        const char* name;
        WorldShape shape;
        Vector3 origin, dir;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // For the turned box the centre is 5 * 1.41421 = 7.07107 away and the face 0.5 nearer. The ray
    // along the capsule's axis runs parallel to its side, so the cap alone can stop it: from -10
    // to 3 - 0.25 = 2.75 is 12.75. An origin inside a shape counts as no hit.
    const Case cases[] = {
        {"box face", UnitBox({5, 0, 0}), {0, 0, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"turned box face", UnitBox({5, 0, 5}, {0, 45, 0}), {0, 0, 0}, {1, 0, 1}, true, 7.07107f - 0.5f, {-0.70711f, 0, -0.70711f}},
        {"box missed", UnitBox({5, 2, 0}), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box behind", UnitBox({-5, 0, 0}), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"inside a box", UnitBox({0, 0, 0}), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"sphere", Ball({0, 0, 4}, 1), {0, 0, 0}, {0, 0, 1}, true, 3, {0, 0, -1}},
        {"inside a sphere", Ball({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"capsule side", Pill({3, -1, 0}, {3, 1, 0}), {0, 0, 0}, {1, 0, 0}, true, 2.5f, {-1, 0, 0}},
        {"capsule cap", Pill({0, 3, 0}, {0, 5, 0}), {0, 0, 0}, {0, 1, 0}, true, 2.5f, {0, -1, 0}},
        {"capsule along its axis from below", Pill({0, 3, 0}, {0, 5, 0}, 0.25f), {0, -10, 0}, {0, 1, 0}, true, 12.75f, {0, -1, 0}},
        {"inside a capsule", Pill({0, -1, 0}, {0, 1, 0}), {0, 0.5f, 0}, {1, 0, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        float distance = -1;
        Vector3 normal;
        // Directions such as (1, 0, 1) are normalized first, so the distance comes out in world
        // units and can be compared with the table.
        bool hit = RaycastShape(c.shape, c.origin, c.dir.normalized(), 100, &distance, &normal);
        ASSERT_EQ(hit, c.hits) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(normal.y, c.normal.y, 1e-4f) << c.name;
        EXPECT_NEAR(normal.z, c.normal.z, 1e-4f) << c.name;
        // The same ray cut 0.01 short of the surface must miss, so the maximum distance is
        // respected.
        EXPECT_FALSE(RaycastShape(c.shape, c.origin, c.dir.normalized(), c.distance - 0.01f, &distance, &normal)) << c.name;
    }
}

// Takes the smallest distance over samples + 1 points, both ends included. Looking at some points
// of the segment can overestimate the true minimum but not fall below it, apart from rounding. The
// number of samples must be above zero, as it divides.
float SampledDistance(const WorldShape& shape, Vector3 a, Vector3 b, int samples) {
    float best = 1e30f;
    for (int i = 0; i <= samples; ++i) {
        Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(i) / static_cast<float>(samples));
        best = std::min(best, (p - ClosestPoint(shape, p)).magnitude());
    }
    return best;
}

TEST(ShapesTest, SegmentDistanceAgreesWithSamplingOnRandomCases) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-3, 3), size(0.05f, 2), angle(0, 360);
    constexpr int kSamples = 4000;
    // Odd rounds test a box and even ones a capsule, 250 of each. The seed is fixed, so the index
    // in a failure message leads back to the same shape on the same build.
    for (int i = 0; i < 500; ++i) {
        WorldShape shape = i % 2 ? WorldShape::Box({u(rng), u(rng), u(rng)}, Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
                                                   {size(rng), size(rng), size(rng)})
                                 : WorldShape::Capsule({u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)}, size(rng));
        Vector3 a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)};
        float exact = SegmentDistance(shape, a, b);
        float sampled = SampledDistance(shape, a, b, kSamples);
        // Moving along the segment changes the distance by no more than the way moved, so the
        // sampled minimum lies within one spacing of the true one. The longest possible segment,
        // about 10.4, gives a spacing of 0.0026.
        float slack = (b - a).magnitude() / kSamples + 1e-4f;
        EXPECT_LE(exact, sampled + 1e-4f) << i;
        EXPECT_GE(exact, sampled - slack) << i;
    }
}

TEST(ShapesTest, BoundsHoldTheWholeShape) {
    WorldShape box = WorldShape::Box({1, 2, 3}, Quaternion::Euler(30, 60, 10), {0.5f, 1, 2});
    Aabb b = box.Bounds();
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                // The axes are scaled by the half extents 0.5, 1 and 2, so the signs run through
                // the eight corners. The box check asks that the bounds are large enough; the
                // capsule below also pins them as tight.
                Vector3 corner = box.center + box.axes[0] * (x * 0.5f) + box.axes[1] * y + box.axes[2] * (z * 2);
                EXPECT_TRUE(b.Expanded(1e-4f).Contains(corner));
            }
    Aabb c = Pill({0, 0, 0}, {0, 2, 0}, 0.5f).Bounds();
    EXPECT_EQ(c.min, (Vector3{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(c.max, (Vector3{0.5f, 2.5f, 0.5f}));
}

}  // namespace
