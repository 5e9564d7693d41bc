/*
 * Forwards the static Physics calls to the single PhysicsWorld and keeps no state of its own.
 * Plain settings are written straight into the world's settings, and a change that can set a
 * resting body moving is followed by a call that tells the world. Layer numbers are checked before
 * they index a matrix: setters log an error and change nothing, while getters answer false.
 */
#include "platform/physics/physics.h"

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Get(); }
// Layers serve both as array index and as shift count below, so both uses depend on this range.
bool ValidLayer(int32_t layer) { return layer >= 0 && layer < 32; }

// Sets or clears the pair in a symmetric layer matrix.
void SetPair(uint32_t (&matrix)[32], int32_t layer1, int32_t layer2, bool on) {
    // Both rows are written, so a getter needs to read only one. For layers 3 and 5, row 3 gets
    // bit 5 (value 32) and row 5 gets bit 3 (value 8). With equal layers both writes touch the
    // same bit, which does no harm.
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (on) {
        matrix[layer1] |= bit2;
        matrix[layer2] |= bit1;
    } else {
        matrix[layer1] &= ~bit2;
        matrix[layer2] &= ~bit1;
    }
}
}  // namespace

// The body is looked up at the time of the call, not stored with the hit, so it can differ from
// the one at the time of the query. Null means no collider or a static one.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, RaycastHit* hit,
                      QueryTriggerInteraction triggers) {
    // `hit` is null by default, for callers that want only the yes or no.
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    World().OverlapSphere(center, radius, layerMask, triggers, found);
    return found;
}

Vector3 Physics::gravity() { return World().settings().gravity; }
void Physics::SetGravity(Vector3 value) {
    World().mutableSettings().gravity = value;
    // Bodies at rest are woken so that the new gravity acts on them too.
    World().WakeAllBodies();
}
bool Physics::queriesHitTriggers() { return World().settings().queriesHitTriggers; }
// No body needs waking here, since the flag matters only to queries that say UseGlobal.
void Physics::SetQueriesHitTriggers(bool value) { World().mutableSettings().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics::IgnoreLayerCollision: layers must lie in 0..31, not ", layer1, " and ", layer2);
        return;
    }
    SetPair(World().mutableSettings().ignoredLayers, layer1, layer2, ignore);
    // Ignored pairs also stop meeting as triggers, so the world is told that the matrix changed
    // rather than only asked to wake bodies.
    World().LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) {
    // An invalid layer reads the same as a pair that is not ignored, and nothing is logged.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    // With layers 3 and 5 ignored, row 3 holds 32, and 32 >> 5 leaves 1.
    return ((World().settings().ignoredLayers[layer1] >> layer2) & 1u) != 0;
}

void Physics::PassLayersThrough(int32_t layer1, int32_t layer2, bool pass) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics::PassLayersThrough: layers must lie in 0..31, not ", layer1, " and ", layer2);
        return;
    }
    SetPair(World().mutableSettings().passingLayers, layer1, layer2, pass);
    World().WakeAllBodies();  // a body resting on what it now passes through falls
}

bool Physics::GetPassLayersThrough(int32_t layer1, int32_t layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return ((World().settings().passingLayers[layer1] >> layer2) & 1u) != 0;
}

bool Physics::groundPlane() { return World().settings().groundPlane; }
void Physics::SetGroundPlane(bool enabled) {
    World().mutableSettings().groundPlane = enabled;
    // A body lying on the plane has to start falling once it is switched off.
    World().WakeAllBodies();
}

void Physics::SyncTransforms() { World().SyncTransforms(); }

float Physics::cellSize() { return World().settings().cellSize; }
// The cell size goes through the world's own setter instead of being written into the settings
// like the broadphase below.
void Physics::SetCellSize(float value) { World().SetCellSize(value); }
Broadphase Physics::broadphase() { return World().settings().broadphase; }
void Physics::SetBroadphase(Broadphase value) { World().mutableSettings().broadphase = value; }

uint64_t Physics::staticSolidsVersion() { return World().staticSolidsVersion(); }
// Each call starts a new span of changes, so two independent callers would each see only part of
// them. On false, comparing staticSolidsVersion with an earlier value tells an unknown place from
// no change.
bool Physics::TakeStaticSolidChanges(Aabb* where) { return World().TakeStaticSolidChanges(where); }

std::vector<WorldShape> Physics::StaticSolids() {
    std::vector<WorldShape> shapes;
    // The caller gets its own list, which does not follow later changes; the version shows when to
    // fetch it again.
    World().StaticSolids(shapes);
    return shapes;
}

}  // namespace engine
