/*
 * Keeps a tree of local poses and works out world poses only when they are read. The setters write
 * local values, then mark the subtree dirty; the world getters go through UpdateWorld, which
 * refreshes the ancestors first and caches the result. Both rely on one rule: everything below a
 * dirty transform is dirty too, so a clean one has clean ancestors. World-space setters convert
 * through the parent and end in the local setters, while SetParent writes the local fields itself.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

void Transform::MarkDirty() {
    // A dirty transform's whole subtree is dirty already, so the walk stops there.
    if (dirty_) return;
    // Set before the watchers are told, so one that reads the pose at once gets it recomputed
    // instead of the stale cache.
    dirty_ = true;
    TellWatchers(WatchedMoves::WorldPose);
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_ == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        parent_->UpdateWorld();
        // Scale, then rotate, then move: with an unrotated parent at x = 10 and scale 2, a local x
        // of 3 lands at 10 + 2 * 3 = 16.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    }
    dirty_ = false;
}

// An empty or newly set slot has `moves` at None, which no caller passes, so its null watcher is
// not touched. SetWatcher resets `moves`, so SetWatchedMoves has to come after it.
void Transform::TellWatchers(WatchedMoves moves) const {
    for (const Watch& w : watches_)
        if (w.moves == moves) w.watcher->Moved(w.tag);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    TellWatchers(WatchedMoves::OwnPosition);
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

namespace {
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    // An axis of zero scale has no inverse; 0 keeps infinities and NaN out of the local values.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

void Transform::SetPosition(Vector3 p) {
    if (parent_ == nullptr) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(parent_->InverseTransformPoint(p));
}

void Transform::SetRotation(Quaternion q) {
    if (parent_ == nullptr) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(Quaternion::Inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    UpdateWorld();
    return SafeDivide(Quaternion::Inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 direction = worldPoint - position();
    // A squared length: points closer than 1e-6 give no usable direction, so the rotation stays.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

// Counts a transform as its own child, which is how SetParent also refuses `this` as the new
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // Read before detaching, while the old ancestors still define the world pose.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        // A child takes the scene of its new parent.
        GameObject* go = gameObject();
        SceneMembership m = newParent->gameObject()->membership();
        if (go->membership_ != m) {
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->membership_ = m;
                for (Transform* c : t->children_) stack.push_back(c);
            }
        }
    }
    // MarkDirty stops at a set flag, so it must be clear for the watchers to hear of the move.
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        if (parent_) {
            parent_->UpdateWorld();
            localPosition_ = parent_->InverseTransformPoint(p);
            localRotation_ = (Quaternion::Inverse(parent_->worldRotation_) * r).normalized();
            localScale_ = SafeDivide(s, parent_->worldScale_);
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
        // A watcher told by the first MarkDirty may have read the pose and cached it from the old
        // local values; this drops that cache. Otherwise the flag is still set and nothing
        // happens.
        MarkDirty();
    }
    TellWatchersOfNewParent();
    Engine::Get().RecomputeActive(gameObject());
}

// Unlike MarkDirty this walks the whole subtree whatever the flags say, and it ignores `moves`, so
// empty slots need the null test.
void Transform::TellWatchersOfNewParent() const {
    for (const Watch& w : watches_)
        if (w.watcher) w.watcher->Reparented(w.tag);
    for (Transform* child : children_) child->TellWatchersOfNewParent();
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts places after the removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // SetAsLastSibling would pass 3 there, clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes the first child matching each part and does not back up: with two children named Gate,
// "Gate/Latch" looks only in the first. A trailing slash asks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current != nullptr && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

std::string Transform::Path() const {
    std::string path = gameObject()->name();
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace engine
