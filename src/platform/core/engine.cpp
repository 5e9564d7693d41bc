/*
 * Runs the object tree and its frame: Step advances the clock, then hands control in turn to
 * systems, components, routines and delayed calls, with destruction left to the end. Waking a
 * component enters it in the phase lists and the start queue, which pair each pointer with an id,
 * so entries of freed components are skipped until EndOfFrame compacts the phase lists. Destroy
 * only marks and queues, while DestroyNow and DestroyComponentNow run the callbacks and free
 * memory. Creating, copying and switching objects all go through RecomputeActive, so component
 * callbacks can run inside those calls.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/routine/scheduler.h"

namespace engine {

namespace {
// Bounds the catch-up work of one frame: at time scale 1 a stall of 5 s counts as 1/3 s, so 16 or
// 17 physics steps of 0.02 s run rather than 250.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
// Heap order for delayed calls: earliest due first, then the order they were made.
bool LaterCall(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
}  // namespace

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent, SceneMembership membership, bool active) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = object.get();
    go->name_ = name;
    go->activeSelf_ = active;
    // A child takes its parent's membership whatever the caller asked for; the argument counts
    // only for a root.
    go->membership_ = parent ? parent->gameObject()->membership_ : membership;
    // The slot in objects_ through which FreeObject later finds the owning pointer. EndOfFrame
    // renumbers the slots whenever it closes gaps.
    go->registryIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    ListName(go);
    ++objectCount_;
    auto* transform = new Transform();
    go->transform_ = transform;
    // The transform goes in first and so sits at components_[0]; CopyTree relies on that when it
    // starts copying at index 1.
    AttachComponent(go, transform, TypeOf<Transform>());
    if (parent) {
        transform->parent_ = parent;
        parent->children_.push_back(transform);
    }
    // Comes after the parent link is set, because the result depends on the parent's state. An
    // active object's transform wakes here, and components added later wake inside
    // AttachComponent.
    RecomputeActive(go);
    return go;
}

// Takes ownership of the component. Owner and type are filled in before the wake, since
// WakeAndEnable reads both. On an inactive object the component just waits in the list until
// Activate reaches it.
void Engine::AttachComponent(GameObject* owner, Component* c, const ComponentType& type) {
    c->owner_ = owner;
    c->type_ = &type;
    owner->components_.emplace_back(c);
    owner->componentPhases_ |= type.phases;
    ++GameObject::componentPhasesVersion_;
    if (owner->activeInHierarchy_) WakeAndEnable(c);
}

void GameObject::Attach(Component* component, const ComponentType& type) {
    Engine::Get().AttachComponent(this, component, type);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    Component* c = type.create();
    Attach(c, type);
    return c;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Get().CreateObject(name, parent, SceneMembership::Scene);
}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    Engine& engine = Engine::Get();
    // Must precede the rename: UnlistName finds the list through the current name_, and with the
    // new name it would look in the wrong one.
    engine.UnlistName(this);
    name_ = std::move(name);
    engine.ListName(this);
}

void Engine::ListName(GameObject* object) {
    std::vector<GameObject*>& list = named_[object->name_];
    object->nameSlot_ = list.size();
    list.push_back(object);
}

// Removes in constant time by moving the last entry into the gap, so the list keeps no order. From
// [A, B, C], removing A puts C in slot 0, records that slot in C, and pops the tail. Removing the
// last entry just overwrites it with itself first. An emptied list leaves the map, so unused names
// do not pile up.
void Engine::UnlistName(GameObject* object) {
    auto it = named_.find(object->name_);
    if (it == named_.end()) return;
    std::vector<GameObject*>& list = it->second;
    list[object->nameSlot_] = list.back();
    list[object->nameSlot_]->nameSlot_ = object->nameSlot_;
    list.pop_back();
    if (list.empty()) named_.erase(it);
}

const std::vector<GameObject*>& Engine::ObjectsNamed(const std::string& name) const {
    // Static, so that a miss can return a reference that outlives the call.
    static const std::vector<GameObject*> none;
    auto it = named_.find(name);
    return it == named_.end() ? none : it->second;
}

// A plain name matches an active object at any depth, while anything with a slash is a path
// starting at a root. "/A/B/C" looks up the objects named "A", keeps those without a parent, and
// asks each transform for "B/C"; "A/B" is treated the same way, and "/A" finds only a root.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    const bool rooted = nameOrPath.starts_with('/');
    const std::string rest = rooted ? nameOrPath.substr(1) : nameOrPath;
    const size_t slash = rest.find('/');
    const bool isPath = rooted || slash != std::string::npos;
    // The one a walk over every object in registry order would meet first: for a path, the first
    // active root of the path's first name that holds the rest of it.
    GameObject* found = nullptr;
    size_t foundAt = 0;
    for (GameObject* o : Engine::Get().ObjectsNamed(isPath ? rest.substr(0, slash) : nameOrPath)) {
        // The name list has no order, so the lowest registry index is tracked by hand: a candidate
        // behind the best one found so far is dropped before its path is searched.
        if (!o->activeInHierarchy_ || o->destroyPending_ || (found && foundAt < o->registryIndex_)) continue;
        if (isPath && o->transform_->parent_ != nullptr) continue;
        Transform* t = !isPath || slash == std::string::npos ? o->transform_ : o->transform_->Find(rest.substr(slash + 1));
        // The end of the path must be active too. If it is not, the search goes on with the next
        // root of the same name.
        if (t && t->gameObject()->activeInHierarchy_) {
            found = t->gameObject();
            foundAt = o->registryIndex_;
        }
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    Engine::Get().ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) found.push_back(o);
    });
    return found;
}

void Engine::MarkPersistent(GameObject* object) {
    // Only whole trees move between scenes: a child is re-rooted first, as engines of this kind do.
    if (object->transform_->parent_) object->transform_->SetParent(nullptr, true);
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Inactive children are included, because unloading a scene goes by membership and not by
        // whether an object is active.
        o->membership_ = SceneMembership::Persistent;
        for (Transform* child : o->transform_->children_) stack.push_back(child->gameObject());
    }
}

std::vector<GameObject*> Engine::Roots(SceneMembership membership) const {
    std::vector<GameObject*> roots;
    // Null slots belong to objects freed since the last compaction in EndOfFrame.
    for (const auto& o : objects_)
        if (o && o->membership_ == membership && o->transform_->parent_ == nullptr) roots.push_back(o.get());
    return roots;
}

// ---------------------------------------------------------------- lifecycle

void Engine::RecomputeActive(GameObject* root) {
    bool parentActive = true;
    if (Transform* p = root->transform_->parent_) parentActive = p->gameObject()->activeInHierarchy_;
    bool now = root->activeSelf_ && parentActive && root->membership_ != SceneMembership::Template;
    if (now == root->activeInHierarchy_) return;
    if (now)
        Activate(root);
    else
        Deactivate(root);
}

void Engine::Activate(GameObject* root) {
    // Depth first, parents before children, each object's components in order.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An object may already be active because an earlier callback switched it on itself, and
        // one whose own switch is off keeps its whole subtree asleep.
        if (o->activeInHierarchy_ || !o->activeSelf_) continue;
        Transform* p = o->transform_->parent_;
        if (p && !p->gameObject()->activeInHierarchy_) continue;  // a callback switched an ancestor off
        // Set before the components wake, since WakeAndEnable calls OnEnable only on an object
        // that is active in the hierarchy.
        o->activeInHierarchy_ = true;
        ObjectId id = o->id();
        // Indexed with the size read afresh, because an Awake may add components and move the
        // array. Such a component was already woken by AttachComponent, and the second visit does
        // nothing thanks to awoken_ and enableCalled_.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!ObjectTable::Lookup(id) || !o->activeInHierarchy_) break;
            WakeAndEnable(o->components_[i].get());
        }
        if (!ObjectTable::Lookup(id) || !o->activeInHierarchy_) continue;
        const auto& children = o->transform_->children_;
        // Pushed in reverse so that the first child is popped first: for children X and Y, X and
        // its whole subtree wake before Y.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
}

void Engine::Deactivate(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        // Cleared first, so OnDisable already sees the object as inactive. Routines stop here,
        // though disabling a single component leaves them running, and delayed calls survive both.
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            DisableComponent(c);
            Routines().StopAll(c);
        }
        const auto& children = o->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
}

void Engine::WakeAndEnable(Component* c) {
    if (c->destroyPending_) return;
    if (!c->awoken_) {
        // Set before Awake runs, so a callback that leads back here cannot wake the component
        // twice.
        c->awoken_ = true;
        // Listed before Awake, which makes the order within a phase the order of waking. The entry
        // stays while the component is disabled; RunPhase does the filtering.
        Entry entry{c->id(), c};
        uint32_t phases = c->type_->phases;
        if (phases & kPhaseFixedUpdate) fixedUpdate_.push_back(entry);
        if (phases & kPhaseUpdate) update_.push_back(entry);
        if (phases & kPhaseLateUpdate) lateUpdate_.push_back(entry);
        c->Awake();
        // Tests the id saved in the entry, because the component itself cannot be read if Awake
        // freed it.
        if (!ObjectTable::Lookup(entry.id)) return;
    }
    // Checked after Awake, which may have disabled the component or switched its object off.
    if (c->enabled_ && c->owner_->activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    // Guards against double entries when a component is toggled before its first Start. RunStarts
    // clears inStartQueue_ even when it skips a component, so enabling it again queues it anew.
    if (!c->started_ && !c->inStartQueue_) {
        c->inStartQueue_ = true;
        startQueue_.push_back({c->id(), c});
    }
    c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
    // enableCalled_ pairs the callbacks: OnDisable runs only after an OnEnable that has not been
    // answered yet.
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Engine::Get().RecomputeActive(this);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On a sleeping component only the flag is stored, and WakeAndEnable reads it later.
    if (!owner_->activeInHierarchy_ || !awoken_) return;
    if (value)
        Engine::Get().EnableComponent(this);
    else
        Engine::Get().DisableComponent(this);
}

// ---------------------------------------------------------------- copying

GameObject* Engine::CopyTree(const GameObject* original, Transform* parent, CopyMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    // Built switched off; the caller wakes the whole tree once its references are set.
    GameObject* copy = CreateObject(original->name_, parent, SceneMembership::Scene, false);
    copy->tag_ = original->tag_;
    copy->layer_ = original->layer_;
    map.Add(original, copy);
    // The map links each original object and component to its copy, for copyFields to use once the
    // tree is complete.
    map.Add(original->transform_, copy->transform_);
    pairs.emplace_back(original->transform_, copy->transform_);
    for (size_t i = 1; i < original->components_.size(); ++i) {
        const Component* source = original->components_[i].get();
        Component* target = source->type_->create();
        target->owner_ = copy;
        target->type_ = source->type_;
        copy->components_.emplace_back(target);
        copy->componentPhases_ |= source->type_->phases;
        ++GameObject::componentPhasesVersion_;
        map.Add(source, target);
        pairs.emplace_back(source, target);
    }
    for (Transform* child : original->transform_->children_)
        CopyTree(child->gameObject(), copy->transform_, map, pairs);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
    return Copy(original, parent, nullptr);
}

GameObject* Engine::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    Pose pose{position, rotation};
    return Copy(original, parent, &pose);
}

// Copies in stages, and their order matters: build the tree switched off, fill the fields, name
// and place the root, restore the flags, then wake. The copy belongs to the scene unless a parent
// decides otherwise, so a template's copy can be active although the template cannot.
GameObject* Engine::Copy(const GameObject* original, Transform* parent, const Pose* pose) {
    if (original == nullptr) {
        Log::Error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CopyTree(original, parent, map, pairs);
    // Waits for the whole tree, because a field may refer to an object further along whose copy
    // must already be in the map.
    for (auto& [source, target] : pairs) source->type_->copyFields(target, source, map);
    root->SetName(root->name_ + "(Clone)");
    // Placed before it wakes, so Awake and OnEnable see where it stands.
    if (pose) root->transform_->SetPositionAndRotation(pose->position, pose->rotation);
    root->transform_->MarkDirty();
    // Restore the active flags, then wake the whole tree in one pass.
    std::vector<std::pair<const GameObject*, GameObject*>> stack{{original, root}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        // Written directly rather than through SetActive, so no callback runs until
        // RecomputeActive below.
        to->activeSelf_ = from->activeSelf_;
        const auto& fromChildren = from->transform_->children_;
        const auto& toChildren = to->transform_->children_;
        // Pairs the children by index, which holds because CopyTree adds them in the original's
        // order.
        for (size_t i = 0; i < fromChildren.size(); ++i)
            stack.emplace_back(fromChildren[i]->gameObject(), toChildren[i]->gameObject());
    }
    RecomputeActive(root);
    return root;
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (object == nullptr) return;
    if (delaySeconds > 0) {
        Ref<GameObject> target(object);
        // Queued without an owner, so a component cancelling its own calls cannot drop it. When
        // due, it runs this function again with no delay, and the object goes at the end of that
        // same frame.
        Invoke(nullptr, [this, target] { Destroy(target.get()); }, delaySeconds, 0, {});
        return;
    }
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    destroyObjects_.push_back(object->id());
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->destroyPending_) return;
    // The transform is refused because the object's place in the tree, its activation and its
    // destruction all work through it.
    if (component == component->owner_->transform_) {
        Log::Error("Destroy: a transform goes only with its object ('", component->owner_->name_, "')");
        return;
    }
    component->destroyPending_ = true;
    destroyComponents_.push_back({component->id(), component});
}

void Engine::DestroyNow(GameObject* object) {
    // Children first, so no callback of a child sees its parent half gone.
    while (!object->transform_->children_.empty()) DestroyNow(object->transform_->children_.back()->gameObject());
    object->destroyPending_ = true;
    bool wasActive = object->activeInHierarchy_;
    // Cleared before the callbacks, so enabling a component from one of them triggers no OnEnable.
    // wasActive remembers whether OnDisable is still owed.
    object->activeInHierarchy_ = false;
    // Runs backwards, so the transform at index 0 is torn down last.
    for (size_t i = object->components_.size(); i-- > 0;) {
        Component* c = object->components_[i].get();
        c->destroyPending_ = true;
        Routines().StopAll(c);
        CancelInvoke(c, nullptr);
        if (wasActive) DisableComponent(c);
        if (c->awoken_) c->OnDestroy();
    }
    object->transform_->DetachFromParent();
    FreeObject(object);
}

void Engine::FreeObject(GameObject* object) {
    size_t index = object->registryIndex_;
    UnlistName(object);
    deadEntries_ = true;
    --objectCount_;
    // Leaves a null slot instead of erasing, so the other objects keep their registryIndex_ until
    // EndOfFrame closes the gaps.
    objects_[index].reset();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* owner = c->owner_;
    Routines().StopAll(c);
    CancelInvoke(c, nullptr);
    DisableComponent(c);
    if (c->awoken_) c->OnDestroy();
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    // Rebuilt from the remaining components, because another one may need the same phase; clearing
    // only this component's bits would lose it.
    owner->componentPhases_ = 0;
    for (const auto& rest : list) owner->componentPhases_ |= rest->type_->phases;
    ++GameObject::componentPhasesVersion_;
    deadEntries_ = true;
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component* owner, std::function<void()> call, float delay, float repeat, std::string name) {
    static uint64_t nextId = 1;
    // Negative delays count as zero, and the order number settles ties in favour of the earlier
    // call. At time 10, a delay of 2 with a repeat of 0.5 falls due at 12, 12.5, 13 and so on.
    // hasOwner distinguishes an engine-level call from one whose owner has since been freed.
    DelayedCall dc{Time::timeAsDouble() + std::max(0.0f, delay), delayedOrder_++, owner ? owner->id() : ObjectId{},
                   owner != nullptr, std::move(call), repeat, std::move(name), nextId++};
    delayed_.push_back(std::move(dc));
    std::push_heap(delayed_.begin(), delayed_.end(), [](const auto& a, const auto& b) { return LaterCall(a, b); });
}

void Engine::CancelInvoke(const Component* owner, const std::string* name) {
    ObjectId id = owner ? owner->id() : ObjectId{};
    auto matches = [&](const DelayedCall& dc) {
        return dc.hasOwner == (owner != nullptr) && dc.owner == id && (name == nullptr || dc.name == *name);
    };
    auto end = std::remove_if(delayed_.begin(), delayed_.end(), matches);
    if (end == delayed_.end()) return;
    delayed_.erase(end, delayed_.end());
    // Removing entries breaks the heap order, so it is rebuilt; the early return above spares that
    // work when nothing matched.
    std::make_heap(delayed_.begin(), delayed_.end(), [](const auto& a, const auto& b) { return LaterCall(a, b); });
}

bool Engine::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& dc) { return dc.hasOwner && dc.owner == owner->id() && dc.name == name; });
}

void Engine::RunDelayedCalls() {
    auto later = [](const auto& a, const auto& b) { return LaterCall(a, b); };
    double now = Time::timeAsDouble();
    uint64_t passStart = delayedOrder_;  // calls made during this pass wait for the next frame
    // Due calls are moved out before any runs, since a call may add to or cancel from delayed_
    // while this pass goes on.
    std::vector<DelayedCall> due;
    while (!delayed_.empty() && delayed_.front().due <= now && delayed_.front().order < passStart) {
        std::pop_heap(delayed_.begin(), delayed_.end(), later);
        due.push_back(std::move(delayed_.back()));
        delayed_.pop_back();
    }
    for (DelayedCall& dc : due) {
        // A freed owner drops the call and its repeats. An owner that is merely disabled or
        // inactive still gets it.
        if (dc.hasOwner && ObjectTable::Lookup(dc.owner) == nullptr) continue;
        if (dc.repeat > 0) {
            DelayedCall next = dc;
            // Counts from the due time and not from now, so late frames cause no drift: a call due
            // at 1.0 with a repeat of 0.5 is next due at 1.5 even if it ran at 1.013. It runs at
            // most once a pass, and it is queued before the call so that the call can cancel its
            // own repetition.
            next.due = dc.due + dc.repeat;
            next.order = delayedOrder_++;
            delayed_.push_back(std::move(next));
            std::push_heap(delayed_.begin(), delayed_.end(), later);
        }
        dc.call();
    }
}

void Component::Invoke(std::function<void()> call, float delaySeconds, std::string name) {
    Engine::Get().Invoke(this, std::move(call), delaySeconds, 0, std::move(name));
}
void Component::InvokeRepeating(std::function<void()> call, float delaySeconds, float repeatSeconds, std::string name) {
    Engine::Get().Invoke(this, std::move(call), delaySeconds, repeatSeconds, std::move(name));
}
void Component::CancelInvoke() { Engine::Get().CancelInvoke(this, nullptr); }
void Component::CancelInvoke(const std::string& name) { Engine::Get().CancelInvoke(this, &name); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Get().IsInvoking(this, name); }

// ---------------------------------------------------------------- frame

void Engine::AddSystem(EngineSystem* system, int priority) {
    // Registering again replaces the old entry, so a system can change priority without being
    // called twice. The stable sort keeps registration order among equal priorities.
    RemoveSystem(system);
    if (systemsDispatching_ > 0) {
        // A system may register from inside a hook (say, on first use in a tween callback): it joins
        // once the hook has gone round, so the list being walked never changes under it.
        addedSystems_.emplace_back(priority, system);
        return;
    }
    systems_.emplace_back(priority, system);
    std::stable_sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase_if(addedSystems_, [system](const auto& s) { return s.second == system; });
    // Blanked in place, because a hook may be walking the list; the empty entries are erased once
    // no hook is running.
    for (auto& entry : systems_)
        if (entry.second == system) entry.second = nullptr;
    if (systemsDispatching_ == 0) std::erase_if(systems_, [](const auto& s) { return s.second == nullptr; });
}

template <class Hook> void Engine::ForEachSystem(Hook hook) {
    ++systemsDispatching_;
    for (size_t i = 0; i < systems_.size(); ++i)
        if (EngineSystem* system = systems_[i].second) hook(*system);
    // Hooks can nest, so only the outermost one tidies the list and lets waiting systems in.
    if (--systemsDispatching_ > 0) return;
    std::erase_if(systems_, [](const auto& s) { return s.second == nullptr; });
    if (addedSystems_.empty()) return;
    std::vector<std::pair<int, EngineSystem*>> added;
    // Moved to a local list first, since AddSystem calls RemoveSystem, which edits addedSystems_.
    added.swap(addedSystems_);
    for (auto& [priority, system] : added) AddSystem(system, priority);
}

void Engine::RunStarts() {
    // Starts may create components whose Start then runs in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (c == nullptr) continue;
        // Cleared before the checks: a component skipped because it is disabled loses its place
        // but not its Start, as enabling it queues it again.
        c->inStartQueue_ = false;
        if (c->started_ || c->destroyPending_ || c->owner_->destroyPending_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void Engine::RunPhase(std::vector<Entry>& list, void (Component::*method)()) {
    // Indexing up to a fixed count also tolerates the list growing and moving in memory during a
    // callback.
    size_t count = list.size();  // components woken during the phase wait for their Start
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i].get();
        if (c == nullptr) {
            deadEntries_ = true;
            continue;
        }
        // A component waiting for destruction still runs: one destroyed in Update gets its
        // LateUpdate in the same frame, though a Start still pending is dropped.
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) (c->*method)();
    }
}

// Spends scaled time in fixed steps and carries the rest over. With nothing carried, a frame of
// 0.05 s runs two steps of 0.02 and keeps 0.01; a following frame of 0.015 s makes 0.025, runs one
// step and keeps 0.005. With a time scale of 0 nothing runs, whatever is left over.
void Engine::RunPhysicsSteps() {
    TimeState& t = Time::s_;
    t.accumulator += t.deltaTime;
    // Float drift must not drop a step that is due.
    constexpr double kSlack = 1e-7;
    while (t.accumulator + kSlack >= Time::kFixedDeltaTime && t.deltaTime > 0) {
        t.accumulator -= Time::kFixedDeltaTime;
        t.fixedTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        RunPhase(fixedUpdate_, &Component::FixedUpdate);
        ForEachSystem([](EngineSystem& system) { system.PhysicsStep(Time::kFixedDeltaTime); });
        Routines().ResumeAfterPhysicsStep();
        t.inFixedStep = false;
    }
    // The slack can let a step start slightly early and leave a tiny negative remainder.
    if (t.accumulator < 0) t.accumulator = 0;
}

void Engine::Step(float realDeltaSeconds) {
    TimeState& t = Time::s_;
    // Negative input becomes 0, so the clocks never run backwards through it.
    float real = std::clamp(realDeltaSeconds, 0.0f, kMaxFrameSeconds);
    t.frameCount++;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.deltaTime = real * t.timeScale;
    t.time += t.deltaTime;

    MainThreadQueue::Drain();
    ForEachSystem([](EngineSystem& system) { system.BeginFrame(); });
    RunStarts();
    RunPhysicsSteps();
    // Without this second pass, components made during the physics steps would miss this frame's
    // Update, because RunPhase skips whatever has not started.
    RunStarts();
    RunPhase(update_, &Component::Update);
    Routines().ResumeFramePass();
    ForEachSystem([](EngineSystem& system) { system.AfterRoutines(); });
    RunDelayedCalls();
    RunPhase(lateUpdate_, &Component::LateUpdate);
    ForEachSystem([](EngineSystem& system) { system.AfterLateUpdate(); });
    EndOfFrame();
    ForEachSystem([](EngineSystem& system) { system.AfterEndOfFrame(); });
}

void Engine::StepFrames(int frames, float realDeltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(realDeltaSeconds);
}

void Engine::StepSeconds(float gameSeconds) {
    // The small tolerance keeps rounding from costing an extra frame. Frames are whole, so time
    // may overshoot: at time scale 1, asking for 0.02 s takes two frames of 1/60 s. Zero or less
    // runs none.
    double end = Time::timeAsDouble() + gameSeconds - 1e-9;
    while (Time::timeAsDouble() < end) {
        // Checked before each frame, since game code may stop time halfway and the loop would then
        // never end.
        if (Time::timeScale() <= 0) {
            Log::Warning("StepSeconds: the time scale is 0, so game time cannot advance");
            return;
        }
        Step(kHeadlessFrame);
    }
}

void Engine::AtEndOfFrame(std::function<void()> request) { endOfFrame_.push_back(std::move(request)); }

void Engine::EndOfFrame() {
    // Destroys may destroy more; keep going until the queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Entry> components;
        // Swapped out so that callbacks can queue more without disturbing the walk; the outer loop
        // picks those up.
        components.swap(destroyComponents_);
        for (const Entry& e : components)
            if (Component* c = e.get()) DestroyComponentNow(c);
        std::vector<ObjectId> objects;
        objects.swap(destroyObjects_);
        // Looked up by id because an object may already have gone together with its parent.
        for (ObjectId id : objects)
            if (auto* o = static_cast<GameObject*>(ObjectTable::Lookup(id))) DestroyNow(o);
    }
    std::vector<std::function<void()>> requests;
    // A request made by another request lands in the emptied list and waits for the next frame.
    requests.swap(endOfFrame_);
    for (auto& request : requests) request();
    // Comes after the requests, so whatever a scene switch destroyed is compacted in the same
    // frame.
    if (deadEntries_) {
        Compact(fixedUpdate_);
        Compact(update_);
        Compact(lateUpdate_);
        std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
        // Erasing shifts the slots: [A, null, C] becomes [A, C], and C must change from 2 to 1 or
        // FreeObject would release the wrong slot.
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->registryIndex_ = i;
        deadEntries_ = false;
    }
}

void Engine::Compact(std::vector<Entry>& list) {
    std::erase_if(list, [](const Entry& e) { return e.get() == nullptr; });
}

void Engine::UnloadSceneObjects() {
    for (GameObject* root : Roots(SceneMembership::Scene))
        if (ObjectTable::Lookup(root->id())) DestroyNow(root);
}

void Engine::Reset() {
    // Systems drop their state while the objects still exist, and they stay registered afterwards.
    ForEachSystem([](EngineSystem& system) { system.Reset(); });
    for (SceneMembership m : {SceneMembership::Scene, SceneMembership::Persistent, SceneMembership::Template})
        for (GameObject* root : Roots(m))
            if (ObjectTable::Lookup(root->id())) DestroyNow(root);
    // The lists are cleared after the destroys, because OnDisable and OnDestroy may still queue
    // calls or create objects. Anything created that late goes without callbacks of its own.
    objects_.clear();
    named_.clear();
    objectCount_ = 0;
    fixedUpdate_.clear();
    update_.clear();
    lateUpdate_.clear();
    startQueue_.clear();
    destroyComponents_.clear();
    destroyObjects_.clear();
    endOfFrame_.clear();
    delayed_.clear();
    Routines().Reset();
    MainThreadQueue::Clear();
    quitting_.Clear();
    Time::s_ = {};
    deadEntries_ = false;
}

void Engine::SendApplicationPause(bool paused) {
    // Targets are gathered before any is called, as a callback may change the object list, and
    // each handle is tested again before use. Disabled components on active objects are told as
    // well.
    std::vector<Ref<Component>> targets;
    ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy())
            for (const auto& c : o->components()) targets.emplace_back(c.get());
    });
    for (auto& c : targets)
        if (c) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    std::vector<Ref<Component>> targets;
    ForEachObject([&](GameObject* o) {
        if (o->activeInHierarchy())
            for (const auto& c : o->components()) targets.emplace_back(c.get());
    });
    for (auto& c : targets)
        if (c) c->OnApplicationQuit();
    // Subscribers come last, after the components have had their own quit callback.
    quitting_.Invoke();
}

}  // namespace engine
