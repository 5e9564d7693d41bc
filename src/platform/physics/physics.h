#pragma once
// Physics: queries and settings. The simulation runs once per 0.02 s physics step, after every
// FixedUpdate of that step:
//   1. bodies' colliders take up their objects' current poses (kinematic motion, teleports,
//      MovePosition targets);
//   2. dynamic bodies integrate (gravity, forces, drag), land on the ground plane at y = 0 and
//      are pushed out of solid colliders (static ones, kinematic ones, and each other);
//   3. trigger events: all exits, then all enters, then all stays.
//
// Trigger events. A pair of colliders meets when one of them is a trigger, at least one of them
// belongs to a Rigidbody (not the same one), and the layer matrix lets their layers meet. The
// calls go to every component of each collider's object and, when the collider's body sits on an
// object higher up, to every component of the body's object too; disabled components are called
// as well. The argument is always the other collider.
//   - Enter on the first step the two overlap; Stay on every step they overlap, that first step
//     included; Exit on the step they part.
//   - Switching a collider (or its object) off, destroying it, or changing what it is (its trigger
//     flag, its body) ends its pairs silently: no exit. If it is back on and still overlapping on
//     a later step, that pair starts again with an enter. Events of this step that are still to
//     be delivered are dropped for a collider that is switched off by an earlier handler.
//
// Static colliders (no body) cost nothing per step unless a body comes near them or they move.
// Their pose is taken when they are enabled or reshaped; a static collider that code moves (or
// whose parent moves) is noticed at the next step, or at once after SyncTransforms(): its
// transform tells the world. A collider given a new parent finds its body again the same way.
// Queries between steps see the poses of the last step.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/shapes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction : int32_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How candidate pairs are found: the grid (normal use) or every pair (a reference for checks).
enum class Broadphase { Grid, AllPairs };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int32_t kIgnoreRaycastLayer = 2;
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int32_t kAllLayers = ~0;
    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

    // The nearest collider along the ray on a layer in `layerMask`; rays starting inside a
    // collider do not hit it. `direction` need not be unit length (zero hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching the sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    // Whether queries hit trigger volumes when they say UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // The layer matrix: ignored layer pairs neither block each other nor meet as triggers.
    static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);
    // Solids of these layers pass through each other (neither pushes nor stops the other), while
    // their trigger volumes still meet: loose items under carriers' feet that are picked up by touch.
    static void PassLayersThrough(int32_t layer1, int32_t layer2, bool pass = true);
    static bool GetPassLayersThrough(int32_t layer1, int32_t layer2);
    // The ground plane at y = 0 that dynamic bodies land on (on by default). It blocks bodies
    // only; ray casts see colliders alone.
    static bool groundPlane();
    static void SetGroundPlane(bool enabled);

    // Takes up the poses of colliders moved since the last step now instead of at the next step.
    static void SyncTransforms();

    // Tuning: grid cell edge (default 2 units) and the broadphase.
    static float cellSize();
    static void SetCellSize(float value);
    static Broadphase broadphase();
    static void SetBroadphase(Broadphase value);

    // Static solid colliders (enabled, not triggers, no body): what navigation walks around. The
    // version changes whenever that set or one of its shapes changes.
    static uint64_t staticSolidsVersion();
    // Where static solids changed since the last call; false when unknown or nothing changed.
    static bool TakeStaticSolidChanges(Aabb* where);
    static std::vector<WorldShape> StaticSolids();
};

}  // namespace engine
