#pragma once
// The physics world: every enabled collider and body, the broadphase grid, the simulation and
// the trigger pairs. Components register here when enabled; Physics (physics.h) is the public face.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/spatial_grid.h"
#include "platform/physics/trigger_pairs.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld final : public EngineSystem, private TransformWatcher {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;

    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void ColliderChanged(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    Rigidbody* BodyOf(const Collider* collider) const;

    void PhysicsStep(float dt) override;
    void Reset() override;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);
    void OverlapSphere(Vector3 center, float radius, int32_t layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& found);
    void SyncTransforms();

    struct Settings {
        Vector3 gravity = Physics::kDefaultGravity;
        bool queriesHitTriggers = true;
        bool groundPlane = true;
        float cellSize = 2.0f;
        Broadphase broadphase = Broadphase::Grid;
        uint32_t ignoredLayers[32] = {};  // bit j of entry i: layers i and j do not meet
        uint32_t passingLayers[32] = {};  // bit j of entry i: solids of layers i and j pass through each other
    };
    const Settings& settings() const { return settings_; }
    Settings& mutableSettings() { return settings_; }
    void SetCellSize(float value);
    // Layer pairs changed: every body collider looks at its pairs again next step.
    void LayerMatrixChanged();
    // Gravity or the ground changed: no body may stay asleep on what was.
    void WakeAllBodies();

    uint64_t staticSolidsVersion() const { return staticSolidsVersion_; }
    // Where static solids changed since the last call (a union of boxes), so navigation redoes only
    // that ground; false when nothing is known to have changed or the change has no bounds (a reset).
    bool TakeStaticSolidChanges(Aabb* where);
    void StaticSolids(std::vector<WorldShape>& out) const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    struct Slot {
        Collider* collider = nullptr;  // null: free
        GameObject* object = nullptr;
        ObjectId objectId;
        uint32_t generation = 0;
        uint32_t body = kNone;
        uint32_t indexInBody = kNone;
        uint32_t activeRound = 0;
        uint32_t watch = kNone;
        bool trigger = false;
        bool inGrid = false;
        bool large = false;
        bool posed = false;
        Pose pose;
        WorldShape shape;
        CellRange cells;
    };
    // What every query and every trigger event reads of each slot, kept apart so that they touch
    // little memory: the bounds, and the generation while the slot is in use (0 when it is free).
    struct Hot {
        Aabb box;
        uint32_t queryStamp = 0;
        uint32_t generation = 0;
    };
    // The trigger phases that the slot's object and its body's object handle between them, as of
    // version `version` of the objects' component phases (0: not known).
    struct Receivers {
        uint64_t version = 0;
        uint32_t phases = 0;
    };
    struct Body {
        Rigidbody* rb = nullptr;  // null: free
        GameObject* object = nullptr;
        Transform* transform = nullptr;
        uint32_t generation = 0;
        std::vector<uint32_t> colliders;
    };
    // A transform holding enabled colliders. It tells us when it is re-parented (a collider's body
    // may change) and, while one of its colliders is static, when it moves; bodies' colliders are
    // read every step anyway.
    struct Watch {
        Transform* transform = nullptr;  // null: free
        ObjectId transformId;
        std::vector<uint32_t> slots;
        bool moves = false;        // told of moves (a slot is static)
        bool pending = false;      // in pendingWatches_
        bool checkOwners = false;  // re-parented since last looked at
    };
    enum class EventKind : uint8_t { Exit, Enter, Stay };
    struct Event {
        EventKind kind;
        uint32_t a, generationA;
        uint32_t b, generationB;
    };

    PhysicsWorld();

    // Registration plumbing.
    uint32_t SlotOf(const Collider* collider) const;
    uint32_t BodyIndexOf(const Rigidbody* body) const;
    static bool SwitchingOff(const Collider* collider);
    uint32_t FindOwner(const Collider* collider) const;
    void SetOwner(uint32_t slot, uint32_t body);
    void AttachToBody(uint32_t slot);
    void DetachFromBody(uint32_t slot);
    void Restart(uint32_t slot);
    void ReResolveOwners(Rigidbody* body);
    bool IsStaticSolid(const Slot& s) const { return s.collider && s.body == kNone && !s.trigger; }
    uint32_t OwnerRegisteringOneOnItsWay(const Collider* collider);
    void StaticSolidsChanged(const Aabb& where);
    void WakeBodiesNear(const Aabb& where);
    bool Valid(uint32_t slot, uint32_t generation) const {
        return slot < hot_.size() && hot_[slot].generation == generation;
    }
    void SetGeneration(uint32_t slot, uint32_t generation);
    uint32_t ReceiverPhases(uint32_t slot);
    uint32_t NextGeneration() { return ++generationCounter_; }

    // Watched transforms.
    void Moved(uint32_t watch) override;
    void Reparented(uint32_t watch) override;
    void MarkPending(uint32_t watch);
    void StartWatching(uint32_t slot);
    void StopWatching(uint32_t slot);
    void WatchMovesIfStatic(uint32_t watch);
    void SyncWatched();
    void SyncWatchedSlot(uint32_t slot, bool checkOwner);
    void ForgetWatches();

    // Poses and the grid.
    bool RefreshPose(uint32_t slot, bool force);
    void PlaceInGrid(uint32_t slot);
    void RemoveFromGrid(uint32_t slot);
    void MarkActive(uint32_t slot);
    void Candidates(const Aabb& box, std::vector<uint32_t>& out);
    bool LayersMeet(const Slot& a, const Slot& b) const;
    // Whether two solids block each other: their layers meet and do not pass through each other.
    bool SolidsBlock(const Slot& a, const Slot& b) const;

    // The step.
    void SyncBodies(float dt);
    void Simulate(float dt);
    void Integrate(uint32_t body, float dt);
    void ResolveContacts(uint32_t body, Vector3& offset, Vector3& velocity, bool& supported);
    void PushBody(uint32_t body, Vector3 offset);
    void UpdateTriggers();
    // Whether two colliders make a trigger pair now: one a trigger, not of one body, overlapping,
    // their layers meeting.
    bool TriggerPairMeets(const Slot& a, const Slot& b) const;
    void DispatchEvents();
    // A trigger call and the phase bit of the classes that handle it.
    struct Handler {
        void (Component::*call)(Collider*);
        uint32_t phase;
    };
    void Deliver(uint32_t self, uint32_t selfGeneration, uint32_t other, uint32_t otherGeneration, Handler handler);
    void DeliverTo(GameObject* receiver, ObjectId receiverId, uint32_t self, uint32_t selfGeneration, uint32_t other,
                   uint32_t otherGeneration, Handler handler);

    // Rays.
    bool RayHitsSlot(uint32_t slot, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                     bool hitTriggers, RaycastHit* hit);
    template <class F> void WalkRay(Vector3 origin, Vector3 direction, float maxDistance, F&& visit);

    Settings settings_;
    std::vector<Slot> slots_;
    std::vector<Hot> hot_;              // parallel to slots_
    std::vector<Receivers> receivers_;  // parallel to slots_
    std::vector<uint32_t> freeSlots_;
    std::vector<Body> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<uint32_t> large_;  // colliders too big for the grid, looked at by every query
    SpatialGrid grid_;
    TriggerPairs pairs_;
    std::vector<uint32_t> active_;  // colliders whose pairs are looked at in the next round
    uint32_t round_ = 1;
    uint32_t queryStamp_ = 0;
    uint32_t generationCounter_ = 0;
    std::vector<Watch> watches_;
    std::vector<uint32_t> freeWatches_;
    std::vector<uint32_t> pendingWatches_;
    bool hasWorldBox_ = false;
    Aabb worldBox_;  // grows to hold every collider ever placed; bounds ray walks
    uint64_t staticSolidsVersion_ = 0;
    Aabb staticChanges_{};
    bool hasStaticChanges_ = false;
    bool staticChangesUnbounded_ = true;  // nothing is known before the first call
    std::vector<Event> events_;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> contactScratch_;
};

}  // namespace engine
