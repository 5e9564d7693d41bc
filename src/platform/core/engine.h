#pragma once
// The engine: owns every scene object and steps the components in a fixed order each frame.
//
// Frame order: main-thread queue -> systems' BeginFrame (input) -> Start of new components ->
// 0..n physics steps of 0.02 s from an accumulator fed with scaled time (each: FixedUpdate, the
// systems' PhysicsStep (simulation, trigger exits, enters, stays), routines waiting for the step) ->
// Start of components made during the steps -> Update -> routines waiting for a frame or a time ->
// systems' AfterRoutines (tweens) -> delayed calls -> LateUpdate -> systems' AfterLateUpdate ->
// end of frame (deferred destroys, then end-of-frame requests such as a scene switch) -> systems'
// AfterEndOfFrame (the store saves the frame's changes).
//
// Lifecycle: Awake once when first active in the hierarchy, OnEnable whenever it becomes enabled
// and active (both at once, inside the call that activated, copied or added it), Start once before
// its first Update, OnDisable when it stops being enabled and active, OnDestroy when destroyed
// after Awake. Within one phase components run in the order they first woke.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {

// A service beside the object tree (physics, tweens, input, camera ...) that the frame calls at
// fixed points. Lower priority runs first within a hook; the usual places are below.
enum SystemPriority : int {
    kInputSystem = 0,
    kPhysicsSystem = 10,
    kNavigationSystem = 20,
    kTweenSystem = 30,
    kAnimationSystem = 40,
    kCameraSystem = 50,
    kUiSystem = 60,
    kAudioSystem = 70,
    kPrefsSystem = 90,
};
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float) {}
    virtual void AfterRoutines() {}
    virtual void AfterLateUpdate() {}
    // After the end of the frame (destroys, scene switch): the frame's work is complete.
    virtual void AfterEndOfFrame() {}
    // Drop all state: the engine is being reset (tests) or shut down.
    virtual void Reset() {}
};

class Engine {
public:
    static Engine& Get();

    // One frame of `realDeltaSeconds` real time (capped at 1/3 s, like a stalled device).
    void Step(float realDeltaSeconds);
    void StepFrames(int frames, float realDeltaSeconds = kHeadlessFrame);
    // Steps fixed headless frames until `gameSeconds` of game time have passed.
    void StepSeconds(float gameSeconds);
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    void AddSystem(EngineSystem* system, int priority);
    void RemoveSystem(EngineSystem* system);

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent, SceneMembership membership, bool active = true);
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void MarkPersistent(GameObject* object);
    // Every live object in creation order (templates included; callers filter).
    template <class F> void ForEachObject(F&& f) const {
        for (const auto& o : objects_)
            if (o) f(o.get());
    }
    std::vector<GameObject*> Roots(SceneMembership membership) const;
    // Every object with this name, templates and inactive ones included, in no particular order.
    const std::vector<GameObject*>& ObjectsNamed(const std::string& name) const;
    size_t ObjectCount() const { return objectCount_; }

    // Runs `request` at the end of the frame, after the deferred destroys (e.g. a scene switch).
    void AtEndOfFrame(std::function<void()> request);
    // Destroys every object of the loaded scene now (persistent objects and templates stay).
    void UnloadSceneObjects();
    // Destroys everything, stops every routine and resets time and systems: a fresh process.
    void Reset();

    void SendApplicationPause(bool paused);
    // Tells every active component, then the quitting() subscribers.
    void SendApplicationQuit();
    // The application's quit notification, for code that outlives the component that subscribed.
    Event<>& quitting() { return quitting_; }

    // Delayed calls (owner may be null for engine-level calls).
    void Invoke(Component* owner, std::function<void()> call, float delay, float repeat, std::string name);
    void CancelInvoke(const Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    Engine() = default;

    struct Entry {
        ObjectId id;
        Component* component;
        Component* get() const { return ObjectTable::Lookup(id) ? component : nullptr; }
    };
    struct DelayedCall {
        double due;
        uint64_t order;
        ObjectId owner;
        bool hasOwner;
        std::function<void()> call;
        float repeat;  // <= 0: once
        std::string name;
        uint64_t id;
    };

    // Lifecycle plumbing.
    void Activate(GameObject* root);
    void Deactivate(GameObject* root);
    void WakeAndEnable(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AttachComponent(GameObject* owner, Component* c, const ComponentType& type);
    void RecomputeActive(GameObject* root);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void FreeObject(GameObject* object);
    // The objects by name, so a search by name does not walk every object.
    void ListName(GameObject* object);
    void UnlistName(GameObject* object);
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    GameObject* Copy(const GameObject* original, Transform* parent, const Pose* pose);
    GameObject* CopyTree(const GameObject* original, Transform* parent, CopyMap& map,
                         std::vector<std::pair<const Component*, Component*>>& pairs);

    // Frame plumbing.
    void RunStarts();
    void RunPhase(std::vector<Entry>& list, void (Component::*method)());
    void RunPhysicsSteps();
    void RunDelayedCalls();
    void EndOfFrame();
    void Compact(std::vector<Entry>& list);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<GameObject*>> named_;
    size_t objectCount_ = 0;
    std::vector<Entry> fixedUpdate_, update_, lateUpdate_, startQueue_;
    std::vector<Entry> destroyComponents_;
    std::vector<ObjectId> destroyObjects_;
    std::vector<std::function<void()>> endOfFrame_;
    template <class Hook> void ForEachSystem(Hook hook);
    std::vector<std::pair<int, EngineSystem*>> systems_;
    std::vector<std::pair<int, EngineSystem*>> addedSystems_;  // registered during a hook
    int systemsDispatching_ = 0;
    std::vector<DelayedCall> delayed_;  // a heap on (due, order)
    Event<> quitting_;
    uint64_t delayedOrder_ = 0;
    bool deadEntries_ = false;
};

// Shorthands with the engine's usual names.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* object, float delaySeconds = 0) { Engine::Get().Destroy(object, delaySeconds); }
inline void Destroy(Component* component) { Engine::Get().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Get().MarkPersistent(object); }

// Every active and enabled component of class T in the loaded scene and the persistent objects.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    Engine::Get().ForEachObject([&](GameObject* o) {
        if (o->membership() == SceneMembership::Template || o->destroyPending()) return;
        if (!includeInactive && !o->activeInHierarchy()) return;
        for (T* c : o->GetComponents<T>()) {
            const Component* component;
            if constexpr (std::is_base_of_v<Component, T>)
                component = c;
            else
                component = dynamic_cast<const Component*>(c);
            if (includeInactive || component->enabled()) found.push_back(c);
        }
    });
    return found;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
