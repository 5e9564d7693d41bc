/*
 * Keeps colliders in numbered slots and rigid bodies in a second table, moves the bodies at each
 * step, pushes them out of solids, and turns trigger overlaps into events. PhysicsStep sets the
 * order: pending body targets, then watched static transforms, then simulation, then trigger
 * pairs, then handlers, so that handlers run after the step's own work is done. Slots whose pose
 * or setup changed gather in active_, and the trigger pass starts from those. Contacts, trigger
 * tests and sphere queries find their neighbours through Candidates, while rays walk the same grid
 * cell by cell. Slot numbers get reused, so a number kept for later is paired with a generation
 * and checked before use.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// A collider covering more cells than this is looked at by every query instead of being listed
// in each cell (a ground slab, a huge zone).
constexpr int64_t kLargeCells = 256;
constexpr int kSolverPasses = 3;
constexpr int kMaxSubsteps = 8;
constexpr int kStepsToSleep = 10;
// Contacts whose normal points up at least this much hold a body up (ground, tops of solids).
constexpr float kSupportNormalY = 0.7f;
constexpr float kGroundY = 0.0f;
constexpr int kMaxRayCells = 1 << 20;

// Exact comparison on purpose: RefreshPose uses it to tell whether a transform was changed at all,
// so a tolerance would let slow drift go unnoticed.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Zeroes the axes whose bits are set, starting at `xBit` for x.
Vector3 Frozen(Vector3 v, int32_t constraints, int32_t xBit) {
    // The y and z bits must follow the x bit directly. Callers pass FreezePositionX for movement
    // and FreezeRotationX for spin, so both groups of constraint bits need this x, y, z order.
    if (constraints & xBit) v.x = 0;
    if (constraints & (xBit << 1)) v.y = 0;
    if (constraints & (xBit << 2)) v.z = 0;
    return v;
}

// Takes away the velocity into a surface with normal `n`; on a supporting surface, friction then
// slows the sliding by `friction` times what the contact took away.
void StopAgainst(Vector3& v, Vector3 n, float friction) {
    // Negative means moving into the surface. With v = (3, -2, 0), normal (0, 1, 0) and friction
    // 0.5, into is -2, v becomes (3, 0, 0), drop is 1, and the sliding speed falls from 3 to 2.
    float into = Vector3::Dot(v, n);
    if (into >= 0) return;
    v -= n * into;
    // A normal y of 0.7 is a slope of about 45.6 degrees; steeper surfaces and walls stop the
    // inward speed but give no friction.
    if (n.y <= kSupportNormalY || friction <= 0) return;
    Vector3 sliding = v - n * Vector3::Dot(v, n);
    float speed = sliding.magnitude();
    float drop = friction * -into;
    // When friction could take more than the sliding speed, the body stops instead of being driven
    // backwards. This branch also catches a speed of zero, which would otherwise be divided by.
    v -= speed <= drop ? sliding : sliding * (drop / speed);
}

// Clips the ray to a box; false when it misses.
bool ClipToBox(const Aabb& box, Vector3 origin, Vector3 dir, float& t0, float& t1) {
    // Narrows t0 and t1 axis by axis to the stretch inside both faces. They come in holding the
    // range of interest and may already be changed when the result is false.
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two faces, so dividing would give infinities or NaN. It
        // either lies between them all the way or misses the box.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() {
    // The grid needs its cell size before the first collider is placed, and registering with the
    // engine comes after that.
    grid_.Clear(settings_.cellSize);
    Engine::Get().AddSystem(this, kPhysicsSystem);
}

PhysicsWorld::~PhysicsWorld() { Engine::Get().RemoveSystem(this); }

void PhysicsWorld::Reset() {
    // Components still holding a slot number are told apart by the generations, which never repeat.
    ForgetWatches();
    slots_.clear();
    hot_.clear();
    receivers_.clear();
    freeSlots_.clear();
    bodies_.clear();
    freeBodies_.clear();
    large_.clear();
    pairs_.Clear();
    active_.clear();
    events_.clear();
    settings_ = Settings{};
    grid_.Clear(settings_.cellSize);
    hasWorldBox_ = false;
    ++staticSolidsVersion_;
    // After a reset the changed region cannot be given as a box, so the next
    // TakeStaticSolidChanges answers false although the version has moved on.
    staticChangesUnbounded_ = true;
    LayerMask::ResetNames();
}

// ---------------------------------------------------------------- registration

uint32_t PhysicsWorld::SlotOf(const Collider* collider) const {
    uint32_t s = collider->slot_;
    // All three checks are needed. Reset does not touch the components, so a collider may hold a
    // number that is now out of range or belongs to another collider, or to itself from an earlier
    // registration.
    if (s < slots_.size() && slots_[s].collider == collider && slots_[s].generation == collider->slotGeneration_) return s;
    return kNone;
}

uint32_t PhysicsWorld::BodyIndexOf(const Rigidbody* body) const {
    uint32_t b = body->body_;
    if (b < bodies_.size() && bodies_[b].rb == body && bodies_[b].generation == body->bodyGeneration_) return b;
    return kNone;
}

void PhysicsWorld::AddCollider(Collider* collider) {
    if (SlotOf(collider) != kNone) return;
    // Before the slot exists: registering a body re-resolves the owners of its colliders.
    uint32_t owner = OwnerRegisteringOneOnItsWay(collider);
    uint32_t s;
    if (!freeSlots_.empty()) {
        s = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        s = static_cast<uint32_t>(slots_.size());
        // slots_, hot_ and receivers_ grow together because one slot number indexes all three.
        slots_.emplace_back();
        hot_.emplace_back();
        receivers_.emplace_back();
    }
    Slot& slot = slots_[s];
    // The round stays: the slot may already sit in this round's active list.
    Slot fresh;
    fresh.activeRound = slot.activeRound;
    slot = fresh;
    // The collider must be set before SetGeneration, which writes the new generation into the
    // component through this pointer.
    slot.collider = collider;
    slot.object = collider->gameObject();
    slot.objectId = slot.object->id();
    SetGeneration(s, NextGeneration());
    slot.trigger = collider->isTrigger();
    collider->slot_ = s;
    // The owner has to be known before the calls below: AttachToBody lists the slot under it, and
    // StartWatching asks for move notices only for slots without a body.
    slot.body = owner;
    AttachToBody(s);
    RefreshPose(s, true);
    MarkActive(s);
    StartWatching(s);
    if (IsStaticSolid(slot)) StaticSolidsChanged(hot_[s].box);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    uint32_t s = SlotOf(collider);
    if (s == kNone) return;
    Slot& slot = slots_[s];
    // Read before the slot is taken apart, since the answer depends on the fields cleared below.
    bool wasStaticSolid = IsStaticSolid(slot);
    pairs_.RemoveAll(s);
    RemoveFromGrid(s);
    DetachFromBody(s);
    StopWatching(s);
    slot.collider = nullptr;
    slot.object = nullptr;
    hot_[s].generation = 0;
    collider->slot_ = kNone;
    freeSlots_.push_back(s);
    // The freed slot still holds its last box, as it is not overwritten until reuse. That box
    // tells where something solid has gone, so bodies that rested there are woken.
    if (wasStaticSolid) StaticSolidsChanged(hot_[s].box);
}

void PhysicsWorld::ColliderChanged(Collider* collider) {
    uint32_t s = SlotOf(collider);
    if (s == kNone) return;
    Slot& slot = slots_[s];
    bool wasStaticSolid = IsStaticSolid(slot);
    // The old box is kept so that the reported region covers both the place the collider left and
    // the one it now fills.
    Aabb before = hot_[s].box;
    if (slot.trigger != collider->isTrigger()) {
        slot.trigger = collider->isTrigger();
        // A collider that turns from solid to trigger or back has its pairs judged by other rules,
        // so they are dropped and events already tied to the old generation no longer match.
        Restart(s);
    }
    // Forced, because the collider's own size or offset may have changed while its transform
    // stayed the same.
    RefreshPose(s, true);
    MarkActive(s);
    if (wasStaticSolid || IsStaticSolid(slot)) StaticSolidsChanged(Aabb::Union(before, hot_[s].box));
}

void PhysicsWorld::AddBody(Rigidbody* body) {
    if (BodyIndexOf(body) != kNone) return;
    uint32_t b;
    if (!freeBodies_.empty()) {
        b = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        b = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    Body& rec = bodies_[b];
    rec.rb = body;
    rec.object = body->gameObject();
    rec.transform = body->transform();
    rec.generation = NextGeneration();
    rec.colliders.clear();
    body->body_ = b;
    body->bodyGeneration_ = rec.generation;
    // Colliders below this object may have been static or owned by a body higher up; the ones
    // already registered move over to the nearest body now.
    ReResolveOwners(body);
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    uint32_t b = BodyIndexOf(body);
    if (b == kNone) return;
    // A copy, because both RemoveCollider and SetOwner take slots out of the body's list while
    // this loop runs.
    std::vector<uint32_t> owned = bodies_[b].colliders;
    // Cleared before the loop so that BodyIndexOf no longer finds this body and FindOwner goes on
    // to one further up, or to none.
    bodies_[b].rb = nullptr;
    body->body_ = kNone;
    for (uint32_t s : owned) {
        Collider* collider = slots_[s].collider;
        if (collider == nullptr) continue;
        // A collider going off with its body (their object is being switched off) leaves with it:
        // left behind until its own OnDisable, it would count as a static solid for a moment and
        // rebuild the navigation ground twice for nothing.
        if (SwitchingOff(collider)) {
            RemoveCollider(collider);
        } else {
            SetOwner(s, FindOwner(collider));
        }
    }
    bodies_[b].colliders.clear();
    freeBodies_.push_back(b);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* collider) const {
    uint32_t s = SlotOf(collider);
    if (s == kNone || slots_[s].body == kNone) return nullptr;
    return bodies_[slots_[s].body].rb;
}

// FindOwner for a collider being added. A collider switched on by a component that wakes before
// the body of the same object (say, in its OnEnable) would otherwise count as a static solid until
// the body's own OnEnable a moment later, and each such pair of changes rebuilds the navigation
// ground. So a body that is enabled on an active object joins the world here; its OnEnable then
// finds it registered.
uint32_t PhysicsWorld::OwnerRegisteringOneOnItsWay(const Collider* collider) {
    for (const Transform* t = collider->transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb == nullptr) continue;
        if (uint32_t b = BodyIndexOf(rb); b != kNone) return b;
        // A body that is disabled or on an inactive object is passed over, and the search goes on
        // to the parent.
        if (rb->isActiveAndEnabled()) {
            AddBody(rb);
            return BodyIndexOf(rb);
        }
    }
    return kNone;
}

// While an object is being switched off, its components are disabled one by one: the collider is
// still enabled, but it or an object above it is no longer active in the hierarchy.
bool PhysicsWorld::SwitchingOff(const Collider* collider) {
    if (!collider->enabled()) return true;
    for (const Transform* t = collider->transform(); t != nullptr; t = t->parent())
        if (!t->gameObject()->activeInHierarchy()) return true;
    return false;
}

// The nearest registered body wins, starting with the collider's own object. With no such body up
// to the root the result is kNone, and the collider counts as static.
uint32_t PhysicsWorld::FindOwner(const Collider* collider) const {
    for (const Transform* t = collider->transform(); t != nullptr; t = t->parent())
        if (const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (uint32_t b = BodyIndexOf(rb); b != kNone) return b;
    return kNone;
}

void PhysicsWorld::ReResolveOwners(Rigidbody* body) {
    for (Collider* c : body->GetComponentsInChildren<Collider>(true)) {
        uint32_t s = SlotOf(c);
        if (s == kNone) continue;
        uint32_t owner = FindOwner(c);
        if (owner != slots_[s].body) SetOwner(s, owner);
    }
}

void PhysicsWorld::SetOwner(uint32_t s, uint32_t body) {
    Slot& slot = slots_[s];
    if (slot.body == body) return;
    bool wasStaticSolid = IsStaticSolid(slot);
    // Detaching reads the old slot.body, so it must come before the new owner is written.
    DetachFromBody(s);
    slot.body = body;
    AttachToBody(s);
    WatchMovesIfStatic(slot.watch);
    // Pairs depend on the owner, since two colliders of one body never form a trigger pair. The
    // new generation also drops the cached receiver phases, which include the old body's object.
    Restart(s);
    if (wasStaticSolid != IsStaticSolid(slot)) StaticSolidsChanged(hot_[s].box);
}

void PhysicsWorld::AttachToBody(uint32_t s) {
    Slot& slot = slots_[s];
    if (slot.body == kNone) return;
    auto& list = bodies_[slot.body].colliders;
    slot.indexInBody = static_cast<uint32_t>(list.size());
    list.push_back(s);
}

void PhysicsWorld::DetachFromBody(uint32_t s) {
    Slot& slot = slots_[s];
    if (slot.body == kNone || slot.indexInBody == kNone) return;
    auto& list = bodies_[slot.body].colliders;
    uint32_t last = list.back();
    // Fills the gap with the last entry to avoid shifting the list. Removing slot 4 from [4, 7, 9]
    // gives [9, 7], and slot 9 must then learn its new index 0. If the slot is itself the last,
    // these writes change nothing and the pop removes it.
    list[slot.indexInBody] = last;
    slots_[last].indexInBody = slot.indexInBody;
    list.pop_back();
    slot.indexInBody = kNone;
}

void PhysicsWorld::Restart(uint32_t s) {
    pairs_.RemoveAll(s);
    SetGeneration(s, NextGeneration());
    MarkActive(s);
}

void PhysicsWorld::StaticSolidsChanged(const Aabb& where) {
    ++staticSolidsVersion_;
    // Changes add up into one box until someone takes them. Far apart changes therefore give a box
    // that also covers the untouched space between them.
    staticChanges_ = hasStaticChanges_ ? Aabb::Union(staticChanges_, where) : where;
    hasStaticChanges_ = true;
    WakeBodiesNear(where);
}

bool PhysicsWorld::TakeStaticSolidChanges(Aabb* where) {
    // False can mean two things: nothing changed, or the region is unknown after a reset. The
    // caller has to compare staticSolidsVersion_ to tell them apart. `where` is left alone on
    // false, and taking the changes clears them, so a second reader would miss them.
    const bool known = hasStaticChanges_ && !staticChangesUnbounded_;
    if (known) *where = staticChanges_;
    hasStaticChanges_ = false;
    staticChangesUnbounded_ = false;
    return known;
}

void PhysicsWorld::WakeBodiesNear(const Aabb& where) {
    std::vector<uint32_t> near;
    // The small margin catches bodies that rest against the box without overlapping it; a sleeping
    // body would otherwise stay in the air after its floor is gone.
    Candidates(where.Expanded(0.05f), near);
    for (uint32_t s : near)
        if (uint32_t b = slots_[s].body; b != kNone && bodies_[b].rb) bodies_[b].rb->WakeUp();
}

// Marking just the colliders that have a body is enough: a trigger pair needs a body on at least
// one side, so each pair is reached from there.
void PhysicsWorld::LayerMatrixChanged() {
    for (const Body& body : bodies_)
        if (body.rb)
            for (uint32_t s : body.colliders) MarkActive(s);
}

void PhysicsWorld::WakeAllBodies() {
    for (const Body& body : bodies_)
        if (body.rb) body.rb->WakeUp();
}

void PhysicsWorld::SetCellSize(float value) {
    // Written as a negation so that NaN is refused too.
    if (!(value > 0)) {
        Log::Error("Physics::SetCellSize: the cell size must be positive, not ", value);
        return;
    }
    settings_.cellSize = value;
    grid_.Clear(value);
    large_.clear();
    for (uint32_t s = 0; s < slots_.size(); ++s) {
        if (!slots_[s].collider) continue;
        // The grid was just emptied. If the flag stayed set, PlaceInGrid could find the same cell
        // range as before and return early, leaving the collider out of the new grid.
        slots_[s].inGrid = false;
        PlaceInGrid(s);
    }
}

void PhysicsWorld::StaticSolids(std::vector<WorldShape>& out) const {
    out.clear();
    for (const Slot& slot : slots_)
        if (IsStaticSolid(slot)) out.push_back(slot.shape);
}

// ---------------------------------------------------------------- watched transforms

void PhysicsWorld::Moved(uint32_t w) { MarkPending(w); }

void PhysicsWorld::Reparented(uint32_t w) {
    // Just a note for later: the search for the new owner waits until SyncWatched, so several
    // changes of parent between steps cost one search.
    watches_[w].checkOwners = true;
    MarkPending(w);
}

void PhysicsWorld::MarkPending(uint32_t w) {
    Watch& watch = watches_[w];
    if (watch.pending) return;
    watch.pending = true;
    pendingWatches_.push_back(w);
}

void PhysicsWorld::StartWatching(uint32_t s) {
    Transform* t = slots_[s].collider->transform();
    uint32_t w;
    // Colliders on the same object share one watch, and the tag kept by the transform is its index
    // in watches_.
    if (t->watcher(kPhysicsWatch) == this) {
        w = t->watchTag(kPhysicsWatch);
    } else {
        if (!freeWatches_.empty()) {
            w = freeWatches_.back();
            freeWatches_.pop_back();
        } else {
            w = static_cast<uint32_t>(watches_.size());
            watches_.emplace_back();
        }
        Watch& fresh = watches_[w];
        fresh.transform = t;
        fresh.transformId = t->id();
        fresh.moves = fresh.pending = fresh.checkOwners = false;
        fresh.slots.clear();
        t->SetWatcher(kPhysicsWatch, this, w);
    }
    watches_[w].slots.push_back(s);
    slots_[s].watch = w;
    WatchMovesIfStatic(w);
}

void PhysicsWorld::StopWatching(uint32_t s) {
    uint32_t w = slots_[s].watch;
    if (w == kNone) return;
    slots_[s].watch = kNone;
    Watch& watch = watches_[w];
    watch.slots.erase(std::find(watch.slots.begin(), watch.slots.end(), s));
    if (!watch.slots.empty()) {
        WatchMovesIfStatic(w);
        return;
    }
    watch.transform->ClearWatcher(kPhysicsWatch);
    watch.transform = nullptr;
    watch.pending = false;  // an entry left in pendingWatches_ is skipped
    // A reused watch can end up twice in pendingWatches_. The first entry does the work and clears
    // the pending flag, and the second is then skipped.
    freeWatches_.push_back(w);
}

void PhysicsWorld::WatchMovesIfStatic(uint32_t w) {
    if (w == kNone) return;
    Watch& watch = watches_[w];
    // Move notices are needed just for slots without a body, since SyncBodies reads the poses of
    // bodies' colliders at each step anyway.
    bool moves = std::any_of(watch.slots.begin(), watch.slots.end(), [&](uint32_t s) { return slots_[s].body == kNone; });
    if (moves == watch.moves) return;
    watch.moves = moves;
    watch.transform->SetWatchedMoves(kPhysicsWatch, moves ? WatchedMoves::WorldPose : WatchedMoves::None);
    // A move is told only while the pose is clean: read it at the next step to hear of the next.
    if (moves) MarkPending(w);
}

// The transforms that told of a change since the last step: static colliders take up their new
// poses, and colliders under a new parent find their body again. Nothing else is looked at.
void PhysicsWorld::SyncWatched() {
    // Goes by index because a change of owner can add entries to this list while it is walked;
    // those are handled in the same pass.
    for (size_t i = 0; i < pendingWatches_.size(); ++i) {
        uint32_t w = pendingWatches_[i];
        if (!watches_[w].pending) continue;
        bool checkOwners = watches_[w].checkOwners;
        // Cleared before the slots are handled, so a change noted meanwhile queues the watch again
        // instead of being lost.
        watches_[w].pending = watches_[w].checkOwners = false;
        for (size_t k = 0; k < watches_[w].slots.size(); ++k) SyncWatchedSlot(watches_[w].slots[k], checkOwners);
    }
    pendingWatches_.clear();
}

void PhysicsWorld::SyncWatchedSlot(uint32_t s, bool checkOwner) {
    Slot& slot = slots_[s];
    if (checkOwner)
        if (uint32_t owner = FindOwner(slot.collider); owner != slot.body) SetOwner(s, owner);
    if (slot.body != kNone) return;  // bodies' colliders are read every step
    bool wasStaticSolid = IsStaticSolid(slot);
    Aabb before = hot_[s].box;
    if (!RefreshPose(s, false)) return;
    MarkActive(s);
    if (wasStaticSolid) StaticSolidsChanged(Aabb::Union(before, hot_[s].box));
}

void PhysicsWorld::ForgetWatches() {
    // The object may have been destroyed since, leaving the pointer stale, so its id is looked up
    // before the pointer is used.
    for (Watch& watch : watches_)
        if (watch.transform && ObjectTable::Lookup(watch.transformId)) watch.transform->ClearWatcher(kPhysicsWatch);
    watches_.clear();
    freeWatches_.clear();
    pendingWatches_.clear();
}

// ---------------------------------------------------------------- poses and the grid

bool PhysicsWorld::RefreshPose(uint32_t s, bool force) {
    Slot& slot = slots_[s];
    const Transform* t = slot.collider->transform();
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    Vector3 scale = t->lossyScale();
    // Returning false tells the caller that nothing moved, which keeps resting colliders out of
    // the active list and out of the trigger pass.
    if (!force && slot.posed && Same(position, slot.pose.position) && Same(rotation, slot.pose.rotation) &&
        Same(scale, slot.pose.scale))
        return false;
    slot.pose = {position, rotation, scale};
    slot.posed = true;
    slot.shape = slot.collider->ShapeAt(position, rotation, scale);
    hot_[s].box = slot.shape.Bounds();
    // This box grows and does not shrink until a reset. Being too large costs a ray some empty
    // cells, but being too small would make WalkRay miss colliders.
    worldBox_ = hasWorldBox_ ? Aabb::Union(worldBox_, hot_[s].box) : hot_[s].box;
    hasWorldBox_ = true;
    PlaceInGrid(s);
    return true;
}

void PhysicsWorld::PlaceInGrid(uint32_t s) {
    Slot& slot = slots_[s];
    CellRange range = grid_.RangeOf(hot_[s].box);
    // 256 cells, say 16 by 16, are still listed one by one; 17 by 16 makes 272 and goes to large_.
    bool large = range.count() > kLargeCells;
    // A large collider stays where it is however its range changes, because large_ holds no cells.
    // A small one stays only while it covers exactly the same cells.
    if (slot.inGrid && large == slot.large && (large || range == slot.cells)) return;
    RemoveFromGrid(s);
    slot.inGrid = true;
    slot.large = large;
    // RemoveFromGrid later needs exactly these cells to find the entries again, so they change
    // only together with the grid.
    slot.cells = range;
    if (large)
        large_.push_back(s);
    else
        grid_.Insert(s, range);
}

void PhysicsWorld::RemoveFromGrid(uint32_t s) {
    Slot& slot = slots_[s];
    if (!slot.inGrid) return;
    if (slot.large) {
        auto it = std::find(large_.begin(), large_.end(), s);
        if (it != large_.end()) {
            *it = large_.back();
            large_.pop_back();
        }
    } else {
        grid_.Remove(s, slot.cells);
    }
    slot.inGrid = false;
}

void PhysicsWorld::MarkActive(uint32_t s) {
    Slot& slot = slots_[s];
    // The round number serves as a mark that the slot is already listed, so a collider that moves
    // several times in a step is tested once.
    if (slot.activeRound == round_) return;
    slot.activeRound = round_;
    active_.push_back(s);
}

void PhysicsWorld::Candidates(const Aabb& box, std::vector<uint32_t>& out) {
    out.clear();
    ++queryStamp_;
    CellRange range = grid_.RangeOf(box);
    // When the box spans more cells than there are slots, going through the slots is less work
    // than visiting the cells. This loop must skip freed slots itself, while the grid and large_
    // do not hold them.
    if (settings_.broadphase == Broadphase::AllPairs || range.count() > static_cast<int64_t>(slots_.size())) {
        for (uint32_t s = 0; s < slots_.size(); ++s)
            if (slots_[s].collider && hot_[s].box.Overlaps(box)) out.push_back(s);
        return;
    }
    // A collider listed in several cells comes by several times; the stamp lets it through once.
    // The test is on boxes only, so callers still have to compare the shapes.
    auto consider = [&](uint32_t s) {
        Hot& hot = hot_[s];
        if (hot.queryStamp == queryStamp_) return;
        hot.queryStamp = queryStamp_;
        if (hot.box.Overlaps(box)) out.push_back(s);
    };
    grid_.ForEachInRange(range, consider);
    for (uint32_t s : large_) consider(s);
    // Slot order, as testing every pair would give: events and pushes do not depend on the grid.
    std::sort(out.begin(), out.end());
}

bool PhysicsWorld::LayersMeet(const Slot& a, const Slot& b) const {
    int32_t la = a.object->layer(), lb = b.object->layer();
    // Layers outside 0 to 31 have no row or bit in the matrix, and shifting by them would be
    // undefined, so they meet everything.
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return true;
    // Reads bit lb of row la and not the mirrored entry, so both rows must be set alike for the
    // order of the pair not to matter.
    return ((settings_.ignoredLayers[la] >> lb) & 1u) == 0;
}

bool PhysicsWorld::SolidsBlock(const Slot& a, const Slot& b) const {
    // passingLayers adds to ignoredLayers for solids only: two layers can pass through each other
    // and still raise trigger events, since TriggerPairMeets asks LayersMeet alone.
    if (!LayersMeet(a, b)) return false;
    int32_t la = a.object->layer(), lb = b.object->layer();
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32) return true;
    return ((settings_.passingLayers[la] >> lb) & 1u) == 0;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::PhysicsStep(float dt) {
    SyncBodies(dt);
    SyncWatched();
    Simulate(dt);
    UpdateTriggers();
    DispatchEvents();
}

void PhysicsWorld::SyncBodies(float dt) {
    for (Body& body : bodies_) {
        Rigidbody* rb = body.rb;
        if (rb == nullptr) continue;
        if (rb->hasMoveTarget_) {
            Vector3 from = body.transform->position();
            body.transform->SetPosition(rb->moveTarget_);
            // A kinematic body takes its velocity from the move it was told to make: 0.1 units in
            // a step of 0.02 gives 5 per second. A dynamic body is placed at the target and keeps
            // the velocity it had.
            if (rb->isKinematic_) rb->velocity_ = (rb->moveTarget_ - from) / dt;
            rb->hasMoveTarget_ = false;
        } else if (rb->isKinematic_) {
            rb->velocity_ = Vector3{};
        }
        if (rb->hasRotationTarget_) {
            body.transform->SetRotation(rb->rotationTarget_);
            rb->hasRotationTarget_ = false;
        }
        for (uint32_t s : body.colliders) {
            // This also notices transforms that were set directly since the last step, and wakes a
            // sleeping body that was moved that way.
            if (RefreshPose(s, false)) {
                MarkActive(s);
                if (!rb->isKinematic_ && rb->sleeping_) rb->WakeUp();
            }
        }
    }
}

// Queries read the stored shapes and not the transforms, so a transform moved between steps is
// seen by them after this call or after the next step. Move targets are left waiting and nothing
// is simulated.
void PhysicsWorld::SyncTransforms() {
    SyncWatched();
    for (const Body& body : bodies_)
        if (body.rb)
            for (uint32_t s : body.colliders)
                if (RefreshPose(s, false)) MarkActive(s);
}

void PhysicsWorld::Simulate(float dt) {
    for (uint32_t b = 0; b < bodies_.size(); ++b) {
        Rigidbody* rb = bodies_[b].rb;
        // Bodies move one after another, so each meets the earlier ones at their new places. The
        // sleeping flag is read when the loop gets there, so a body woken by a contact may still
        // move in this step.
        if (rb && !rb->isKinematic_ && !rb->sleeping_) Integrate(b, dt);
    }
}

void PhysicsWorld::Integrate(uint32_t b, float dt) {
    Body& body = bodies_[b];
    Rigidbody* rb = body.rb;
    Vector3 v = rb->velocity_;
    // Velocity is updated first and then used for the movement, which keeps falling and stacking
    // steadier than moving by the old velocity.
    if (rb->useGravity_) v += settings_.gravity * dt;
    v += rb->pendingAcceleration_ * dt;
    rb->pendingAcceleration_ = Vector3{};
    // The factor stays between 0 and 1 however large the drag or the step, so drag cannot reverse
    // the motion. Drag 2 with dt 0.5 halves the velocity.
    if (rb->drag_ > 0) v *= 1.0f / (1.0f + rb->drag_ * dt);
    v = Frozen(v, rb->constraints_, RigidbodyConstraints::FreezePositionX);

    // Fast bodies move in substeps so that a wall thinner than a step is still met.
    bool solid = false;
    float thickness = Physics::kInfinity;
    for (uint32_t s : body.colliders)
        if (!slots_[s].trigger) {
            solid = true;
            thickness = std::min(thickness, slots_[s].shape.Thickness());
        }
    int substeps = 1;
    if (solid && thickness > 1e-4f) {
        float travel = v.magnitude() * dt;
        // No substep should go further than half the body's thinnest solid collider. Thickness 0.2
        // at speed 20 and dt 0.02 means 0.4 of travel, so 4 substeps of 0.1. Beyond 8 the substeps
        // get longer again.
        substeps = std::clamp(static_cast<int>(std::ceil(travel / (0.5f * thickness))), 1, kMaxSubsteps);
    }
    Vector3 offset{};
    bool supported = false;
    for (int k = 0; k < substeps; ++k) {
        // Uses the velocity left by the previous substep's contacts, so a body stopped by a wall
        // does not keep pressing into it.
        offset += v * (dt / static_cast<float>(substeps));
        if (solid) ResolveContacts(b, offset, v, supported);
    }
    // Frozen a second time because contacts may have pushed along an axis that must not move.
    offset = Frozen(offset, rb->constraints_, RigidbodyConstraints::FreezePositionX);
    if (!Same(offset, Vector3{})) body.transform->SetPosition(body.transform->position() + offset);

    Vector3 w = Frozen(rb->angularVelocity_, rb->constraints_, RigidbodyConstraints::FreezeRotationX);
    if (rb->angularDrag_ > 0) w *= 1.0f / (1.0f + rb->angularDrag_ * dt);
    float speed = w.magnitude();
    // Skipped at zero speed, where the axis would be a division by zero. The turn is made after
    // the contacts, so an overlap it causes is pushed out at the next step.
    if (speed > 0)
        body.transform->SetRotation(Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) *
                                    body.transform->rotation());
    rb->velocity_ = v;
    rb->angularVelocity_ = w;
    // Kept for other bodies: ResolveContacts treats a supported body as firm ground for what lands
    // on it.
    rb->supported_ = supported;

    float energy = 0.5f * (v.sqrMagnitude() + w.sqrMagnitude());
    // Support is required because a body at the top of its flight is also slow for a moment. Ten
    // such steps in a row are needed, and one step that fails starts the count again.
    if (supported && energy < rb->sleepThreshold_) {
        if (++rb->restSteps_ >= kStepsToSleep) rb->Sleep();
    } else {
        rb->restSteps_ = 0;
    }
    // Last, once both position and rotation are written, so that the stored shapes match the
    // transform for the bodies that follow and for the trigger pass.
    for (uint32_t s : body.colliders)
        if (RefreshPose(s, false)) MarkActive(s);
}

void PhysicsWorld::ResolveContacts(uint32_t b, Vector3& offset, Vector3& v, bool& supported) {
    const Body& body = bodies_[b];
    Rigidbody* rb = body.rb;
    const float inverseMass = rb->inverseMass();
    // Being pushed out of one collider can press the body into another, so the contacts are gone
    // through again, up to three times or until a pass touches nothing.
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        bool touched = false;
        for (uint32_t s : body.colliders) {
            const Slot& mine = slots_[s];
            if (mine.trigger) continue;
            // The stored shape still stands at the pose from before the move; offset carries it to
            // where the body is now. The transform is not written until Integrate has finished its
            // substeps.
            WorldShape shape = mine.shape.Translated(offset);
            Candidates(shape.Bounds(), contactScratch_);
            for (uint32_t o : contactScratch_) {
                const Slot& other = slots_[o];
                // Colliders of the same body often overlap and must not push each other.
                if (other.trigger || other.body == b || !SolidsBlock(mine, other)) continue;
                Contact contact;
                if (!Penetration(shape, other.shape, &contact)) continue;
                touched = true;
                if (contact.normal.y > kSupportNormalY) supported = true;
                Rigidbody* otherRb = other.body == kNone ? nullptr : bodies_[other.body].rb;
                // A body that stands on something holds up what lands on it, like a solid.
                bool pile = otherRb && (otherRb->sleeping_ || otherRb->supported_) && contact.normal.y > kSupportNormalY;
                float share = 1;
                if (otherRb && !otherRb->isKinematic_ && !pile) {
                    // Two dynamic bodies: each moves by its share of the inverse mass, and the
                    // closing speed along the normal is taken out of both.
                    float otherInverse = otherRb->inverseMass();
                    // The lighter body yields more. With masses 1 and 3 the inverses are 1 and
                    // 1/3, so this body takes 0.75 of the depth and the other 0.25.
                    share = inverseMass / (inverseMass + otherInverse);
                    otherRb->WakeUp();
                    PushBody(other.body, contact.normal * (-contact.depth * (1 - share)));
                    // The working velocity v is used because rb->velocity_ is not written until
                    // Integrate ends.
                    float closing = Vector3::Dot(v - otherRb->velocity_, contact.normal);
                    if (closing < 0) {
                        // With masses 1 and 3 closing at 4, the impulse is 3: this body changes by
                        // 3 and the other by 1. Together that removes the closing speed exactly,
                        // so there is no bounce.
                        float impulse = -closing / (inverseMass + otherInverse);
                        v += contact.normal * (impulse * inverseMass);
                        otherRb->velocity_ -= contact.normal * (impulse * otherInverse);
                    }
                } else {
                    StopAgainst(v, contact.normal, rb->friction_);
                }
                Vector3 push = contact.normal * (contact.depth * share);
                offset += push;
                // Later candidates are tested from the pushed position, so one push is not counted
                // again for a neighbour lying flush with the first. Something the push newly
                // reaches, outside the candidate list, is left to a later look-up.
                shape = shape.Translated(push);
            }
        }
        if (settings_.groundPlane) {
            float lowest = Physics::kInfinity;
            // The boxes are those of the stored pose, so the offset has to be added. With a lowest
            // point at -0.3 the whole body is raised by 0.3 and counts as supported.
            for (uint32_t s : body.colliders)
                if (!slots_[s].trigger) lowest = std::min(lowest, hot_[s].box.min.y + offset.y);
            if (lowest < kGroundY) {
                offset.y += kGroundY - lowest;
                StopAgainst(v, Vector3::up(), rb->friction_);
                supported = true;
                touched = true;
            }
        }
        if (!touched) break;
    }
}

void PhysicsWorld::PushBody(uint32_t b, Vector3 offset) {
    Body& body = bodies_[b];
    // Moved at once and not through an offset, so that the body being resolved meets the other at
    // its new place on the next pass.
    body.transform->SetPosition(body.transform->position() + offset);
    for (uint32_t s : body.colliders)
        if (RefreshPose(s, false)) MarkActive(s);
}

// ---------------------------------------------------------------- trigger events

bool PhysicsWorld::TriggerPairMeets(const Slot& a, const Slot& b) const {
    if (!a.trigger && !b.trigger) return false;
    if (a.body == kNone && b.body == kNone) return false;
    // Two colliders without a body have already been turned away above, so equal numbers here mean
    // one real body, whose parts raise no events among themselves.
    if (a.body == b.body) return false;
    // The shapes before the layers: the layers are read from the objects, away from the slots.
    return Overlap(a.shape, b.shape) && LayersMeet(a, b);
}

void PhysicsWorld::UpdateTriggers() {
    const uint32_t round = round_;
    // Starts only from slots that changed; a pair in which neither side did is not tested again.
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t s = active_[i];
        if (!slots_[s].collider) continue;
        pairs_.Recheck(s, round);
        Candidates(hot_[s].box, scratch_);
        for (uint32_t o : scratch_) {
            if (o == s) continue;
            const Slot& a = slots_[s];
            const Slot& b = slots_[o];
            // Two colliders that both moved: the lower slot looks at the pair.
            if (b.activeRound == round && o < s) continue;
            if (!TriggerPairMeets(a, b)) continue;
            // Lower slot first, so that a pair has a single form whichever side found it.
            pairs_.Confirm(std::min(s, o), std::max(s, o), round);
        }
    }
    active_.clear();
    // Moving on to a new round voids all the old marks at once; otherwise MarkActive would turn
    // away the slots listed in the round just ended. Zero is skipped when the counter wraps.
    if (++round_ == 0) round_ = 1;
    // Events are queued with both generations as they are now, because slots may be freed or
    // reused by the time the handlers run.
    auto record = [this](EventKind kind) {
        return [this, kind](uint32_t a, uint32_t b) {
            events_.push_back({kind, a, hot_[a].generation, b, hot_[b].generation});
        };
    };
    pairs_.Finish(record(EventKind::Exit), record(EventKind::Enter), record(EventKind::Stay));
}

void PhysicsWorld::DispatchEvents() {
    // Handlers may switch colliders off, add new ones or reset the engine: each call re-checks
    // that both colliders are still the ones the event was about.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A copy, since a handler that resets the world empties events_ while its event is being
        // delivered. The loop then ends because the size is zero.
        Event e = events_[i];
        const Handler handler = e.kind == EventKind::Exit    ? Handler{&Component::OnTriggerExit, kPhaseTriggerExit}
                                : e.kind == EventKind::Enter ? Handler{&Component::OnTriggerEnter, kPhaseTriggerEnter}
                                                             : Handler{&Component::OnTriggerStay, kPhaseTriggerStay};
        // Both sides are told, the lower slot first. If a handler of the first removes either
        // collider, the second delivery is dropped.
        Deliver(e.a, e.generationA, e.b, e.generationB, handler);
        Deliver(e.b, e.generationB, e.a, e.generationA, handler);
    }
    events_.clear();
}

void PhysicsWorld::Deliver(uint32_t self, uint32_t selfGeneration, uint32_t other, uint32_t otherGeneration,
                           Handler handler) {
    if (!Valid(self, selfGeneration) || !Valid(other, otherGeneration)) return;
    if ((ReceiverPhases(self) & handler.phase) == 0) return;
    const Slot& mine = slots_[self];
    GameObject* receiver = mine.object;
    ObjectId receiverId = mine.objectId;
    GameObject* bodyObject = nullptr;
    // The body's object hears of its colliders' events too. When collider and body sit on the same
    // object this stays null, so that the object is not told twice.
    if (mine.body != kNone && bodies_[mine.body].object != receiver) bodyObject = bodies_[mine.body].object;
    ObjectId bodyId = bodyObject ? bodyObject->id() : ObjectId{};
    if ((receiver->componentPhases() & handler.phase) != 0)
        DeliverTo(receiver, receiverId, self, selfGeneration, other, otherGeneration, handler);
    if (bodyObject && (bodyObject->componentPhases() & handler.phase) != 0)
        DeliverTo(bodyObject, bodyId, self, selfGeneration, other, otherGeneration, handler);
}

// The three copies must agree: SlotOf compares the slot's with the component's, and events take
// theirs from hot_. The slot must hold a collider when this is called.
void PhysicsWorld::SetGeneration(uint32_t s, uint32_t generation) {
    Slot& slot = slots_[s];
    slot.generation = generation;
    slot.collider->slotGeneration_ = generation;
    hot_[s].generation = generation;
    receivers_[s] = {};  // a new generation may have a new body
}

// Read from the objects only after some object's phases changed: most events go to objects that
// handle none of them, and this says so without reaching into those objects.
uint32_t PhysicsWorld::ReceiverPhases(uint32_t s) {
    Receivers& r = receivers_[s];
    const uint64_t version = GameObject::componentPhasesVersion();
    if (r.version != version) {
        const Slot& slot = slots_[s];
        r.phases = slot.object->componentPhases();
        // The body's object is a possible receiver as well, so its phases are added. Leaving them
        // out would lose events that only the body's components handle.
        if (slot.body != kNone) r.phases |= bodies_[slot.body].object->componentPhases();
        r.version = version;
    }
    return r.phases;
}

void PhysicsWorld::DeliverTo(GameObject* receiver, ObjectId receiverId, uint32_t self, uint32_t selfGeneration,
                             uint32_t other, uint32_t otherGeneration, Handler handler) {
    // Fixed before the first call, so components that a handler adds do not get this event.
    const size_t count = receiver->components().size();
    for (size_t i = 1; i < count; ++i) {  // [0] is the transform
        if (!Valid(self, selfGeneration) || !Valid(other, otherGeneration)) return;
        // A handler may destroy the receiver or remove components, so the id is looked up before
        // the pointer is followed and the index is checked against the current size.
        if (ObjectTable::Lookup(receiverId) != receiver || i >= receiver->components().size()) return;
        Component* component = receiver->components()[i].get();
        // A class without the handler would only run the empty default.
        if ((component->type().phases & handler.phase) == 0) continue;
        (component->*handler.call)(slots_[other].collider);
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::RayHitsSlot(uint32_t s, Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                               bool hitTriggers, RaycastHit* hit) {
    const Slot& slot = slots_[s];
    if (!slot.collider || (slot.trigger && !hitTriggers)) return false;
    int32_t layer = slot.object->layer();
    // Unlike LayersMeet, a query leaves out colliders whose layer is outside 0 to 31, as no bit of
    // the mask can name them.
    if (layer < 0 || layer >= 32 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) return false;
    float distance;
    Vector3 normal;
    if (!RaycastShape(slot.shape, origin, direction, maxDistance, &distance, &normal)) return false;
    // This is right only for a direction of length 1, which both callers make sure of.
    hit->point = origin + direction * distance;
    hit->normal = normal;
    hit->distance = distance;
    hit->collider = slot.collider;
    return true;
}

// Walks the grid in x and z, from one cell boundary to the next, and takes no account of height. A
// ray pointing straight down has no crossing at all and looks at a single column of cells.
template <class F> void PhysicsWorld::WalkRay(Vector3 origin, Vector3 dir, float maxDistance, F&& visit) {
    // `visit(slot)` sees each collider once and returns the distance beyond which nothing more
    // is wanted; the walk stops at the first cell that lies wholly beyond it.
    ++queryStamp_;
    float wanted = maxDistance;
    // The stamp is shared with Candidates, so `visit` must not start another query: colliders seen
    // before would then come round again.
    auto once = [&](uint32_t s) {
        Hot& hot = hot_[s];
        if (hot.queryStamp == queryStamp_) return;
        hot.queryStamp = queryStamp_;
        wanted = std::min(wanted, visit(s));
    };
    if (settings_.broadphase == Broadphase::AllPairs) {
        for (uint32_t s = 0; s < slots_.size(); ++s)
            if (slots_[s].collider) once(s);
        return;
    }
    // Large colliders go first because they are in no cell; a hit on one can also shorten the walk
    // that follows.
    for (size_t i = 0; i < large_.size(); ++i) once(large_[i]);
    float t0 = 0, t1 = maxDistance;
    // Jumps over the empty space before the first collider and ends the walk behind the last,
    // which also gives an endless ray an end.
    if (!hasWorldBox_ || !ClipToBox(worldBox_.Expanded(0.01f), origin, dir, t0, t1)) return;
    const float cell = grid_.cellSize();
    Vector3 start = origin + dir * t0;
    int32_t x = grid_.CellOf(start.x), z = grid_.CellOf(start.z);
    const int32_t stepX = dir.x > 0 ? 1 : -1, stepZ = dir.z > 0 ? 1 : -1;
    // Distance along the ray to the first boundary. With cells of 2, a ray from x = 3 in cell 1
    // meets x = 4 after 1 when going up and x = 2 after 1 when going down. It is measured from the
    // origin, not from `start`, so that it compares directly with hit distances.
    auto firstCrossing = [cell](int32_t c, float o, float d) {
        if (d == 0) return Physics::kInfinity;
        return (static_cast<float>(c + (d > 0 ? 1 : 0)) * cell - o) / d;
    };
    float nextX = firstCrossing(x, origin.x, dir.x), nextZ = firstCrossing(z, origin.z, dir.z);
    // Distance between two boundaries on this axis: cells of 2 and a direction x of 0.5 give 4. An
    // axis along which the ray does not move gets infinity and is never stepped.
    const float deltaX = dir.x != 0 ? cell / std::fabs(dir.x) : Physics::kInfinity;
    const float deltaZ = dir.z != 0 ? cell / std::fabs(dir.z) : Physics::kInfinity;
    for (int guard = 0; guard < kMaxRayCells; ++guard) {
        if (const std::vector<uint32_t>* items = grid_.Items(x, z))
            for (size_t i = 0; i < items->size(); ++i) once((*items)[i]);
        float leave = std::min(nextX, nextZ);
        // `leave` is where the ray leaves this cell. What is first met in later cells lies beyond
        // it, so a hit at or before that point cannot be beaten.
        if (leave >= t1 || leave >= wanted) return;
        if (nextX < nextZ) {
            x += stepX;
            nextX += deltaX;
        } else {
            z += stepZ;
            nextZ += deltaZ;
        }
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    float length = direction.magnitude();
    // A direction of zero length has no unit vector, and the negated tests turn NaN away as well.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    Vector3 dir = direction / length;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    RaycastHit best;
    bool found = false;
    WalkRay(origin, dir, maxDistance, [&](uint32_t s) {
        RaycastHit h;
        // The nearest hit so far becomes the limit for the next shape, and returning it below lets
        // WalkRay stop early. Of two hits at equal distance the first one found stays.
        float limit = found ? best.distance : maxDistance;
        if (RayHitsSlot(s, origin, dir, limit, layerMask, hitTriggers, &h) && (!found || h.distance < best.distance)) {
            best = h;
            found = true;
        }
        return found ? best.distance : maxDistance;
    });
    // `hit` may be null when just the answer matters, and it is left unchanged on a miss.
    if (found && hit) *hit = best;
    return found;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    float length = direction.magnitude();
    if (!(length > 0) || !(maxDistance > 0)) return;
    Vector3 dir = direction / length;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    WalkRay(origin, dir, maxDistance, [&](uint32_t s) {
        RaycastHit h;
        if (RayHitsSlot(s, origin, dir, maxDistance, layerMask, hitTriggers, &h)) hits.push_back(h);
        // Always the full length, so that a near hit does not cut the walk short.
        return maxDistance;
    });
    // The walk goes by cells and starts with the large colliders, so the hits come in no useful
    // order. Hits at equal distance may end up in either order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& found) {
    found.clear();
    // A radius of zero is allowed and asks what covers the point; a negative one or NaN finds
    // nothing.
    if (!(radius >= 0)) return;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
    WorldShape sphere = WorldShape::Sphere(center, radius);
    std::vector<uint32_t> near;
    // Finds what touches the sphere's bounding box, whose corners lie outside the sphere, so the
    // exact test below is still needed. The result comes in slot order, not by distance.
    Candidates(sphere.Bounds(), near);
    for (uint32_t s : near) {
        const Slot& slot = slots_[s];
        if (slot.trigger && !hitTriggers) continue;
        int32_t layer = slot.object->layer();
        if (layer < 0 || layer >= 32 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) continue;
        if (Overlap(sphere, slot.shape)) found.push_back(slot.collider);
    }
}

}  // namespace engine
