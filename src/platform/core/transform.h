#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values are derived
// and cached until the object or one of its ancestors moves.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Transform;

// Hears of changes to the transforms it watches, so it need not poll them: physics keeps its
// colliders' poses and bodies this way, the UI lays out only the rects that changed. `tag` is the
// watcher's own number for the transform.
class TransformWatcher {
public:
    // The transform moved, as its watch slot's `WatchedMoves` asks.
    virtual void Moved(uint32_t tag) = 0;
    // The transform or an ancestor was given a new parent.
    virtual void Reparented(uint32_t tag) = 0;

protected:
    ~TransformWatcher() = default;
};

enum class WatchedMoves : uint8_t {
    None,
    // Every time its own local position is set (by any means but a new parent).
    OwnPosition,
    // Its world pose may have changed (it or an ancestor moved, turned or scaled): told once
    // until the world pose is read again (position(), rotation() or lossyScale()).
    WorldPose,
};

// A transform has one watch slot per watching service.
enum TransformWatchSlot : int { kPhysicsWatch = 0, kUiWatch = 1, kTransformWatchSlots = 2 };

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Scale in world space, the product of the scales up the tree (exact without skewed parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }
    // Adds Euler angles in the object's own frame.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());
    void LookAt(const Transform* target, Vector3 up = Vector3::up()) { LookAt(target->position(), up); }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Re-parents, keeping the world pose unless `worldPositionStays` is false. Null makes it a root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by a '/'-separated path of names below this object; inactive ones included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;
    // The '/'-separated path of names from the root down to this object.
    std::string Path() const;

    // One watcher a slot; a new one replaces the old.
    void SetWatcher(TransformWatchSlot slot, TransformWatcher* watcher, uint32_t tag) { watches_[slot] = {watcher, tag}; }
    TransformWatcher* watcher(TransformWatchSlot slot) const { return watches_[slot].watcher; }
    uint32_t watchTag(TransformWatchSlot slot) const { return watches_[slot].tag; }
    void SetWatchedMoves(TransformWatchSlot slot, WatchedMoves moves) { watches_[slot].moves = moves; }
    void ClearWatcher(TransformWatchSlot slot) { watches_[slot] = {}; }

    template <class V> static void Describe(V& v) {
        v.Field("localPosition", &Transform::localPosition_);
        v.Field("localRotation", &Transform::localRotation_);
        v.Field("localScale", &Transform::localScale_);
    }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();
    void TellWatchers(WatchedMoves moves) const;
    void TellWatchersOfNewParent() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    struct Watch {
        TransformWatcher* watcher = nullptr;
        uint32_t tag = 0;
        WatchedMoves moves = WatchedMoves::None;
    };
    Watch watches_[kTransformWatchSlots];
    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
