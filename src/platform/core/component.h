#pragma once
// Components: the game's classes attached to scene objects. The engine calls their lifecycle
// methods in a fixed order (see engine.h); a class overrides only what it needs, and the engine
// steps only the phases a class overrides, so idle components cost nothing per frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Component;
class Routine;
struct RoutineHandle;

enum Phase : uint32_t {
    kPhaseFixedUpdate = 1u << 0,
    kPhaseUpdate = 1u << 1,
    kPhaseLateUpdate = 1u << 2,
    // Trigger handlers: physics calls only the components whose class handles the event.
    kPhaseTriggerEnter = 1u << 3,
    kPhaseTriggerStay = 1u << 4,
    kPhaseTriggerExit = 1u << 5,
};

// What the engine knows of a component class: its name, which per-frame phases it overrides,
// how to make a fresh one and how to copy its authored fields.
struct ComponentType {
    std::string name;
    uint32_t phases = 0;
    Component* (*create)() = nullptr;
    void (*copyFields)(Component* target, const Component* source, const CopyMap& map) = nullptr;
    uint32_t index = NextIndex();  // 0, 1, 2 ... in the order the classes are first used

    static uint32_t NextIndex() {
        static uint32_t next = 0;
        return next++;
    }
};

// Class name without namespaces, from the compiler's type information ("engine::BoxCollider" -> "BoxCollider").
std::string ShortTypeName(const std::type_info& type);

class Component : public Object {
public:
    ~Component() override;

    // Lifecycle, in engine order. Public so the engine can tell which ones a class overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    // A designer's edit (the inspector, a scenario's `set`) has just set one of its fields while it
    // runs: a component that took what it shows from its fields at start-up shows the new value.
    virtual void OnValidate() {}

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // Its Start has run (the frame after it woke, for a component of a loaded scene).
    bool started() const { return started_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines run on this component; they stop when its object is deactivated or destroyed
    // (not when the component is merely disabled).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed and repeating calls. A name lets them be cancelled or queried by name.
    void Invoke(std::function<void()> call, float delaySeconds, std::string name = {});
    void InvokeRepeating(std::function<void()> call, float delaySeconds, float repeatSeconds, std::string name = {});
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    template <class V> static void Describe(V& v) { v.Field("enabled", &Component::enabled_); }

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool inStartQueue_ = false;
    bool destroyPending_ = false;
    friend class RoutineScheduler;
    std::vector<uint32_t> routines_;  // indices of the routines running on this component
};

namespace detail {
template <class T, class Method> constexpr bool Overrides(Method) { return !std::is_same_v<Method, void (Component::*)()>; }

template <class T, class Method> constexpr bool OverridesHandler(Method) {
    return !std::is_same_v<Method, void (Component::*)(Collider*)>;
}

template <class T> uint32_t PhasesOf() {
    uint32_t phases = 0;
    if (Overrides<T>(&T::FixedUpdate)) phases |= kPhaseFixedUpdate;
    if (Overrides<T>(&T::Update)) phases |= kPhaseUpdate;
    if (Overrides<T>(&T::LateUpdate)) phases |= kPhaseLateUpdate;
    if (OverridesHandler<T>(&T::OnTriggerEnter)) phases |= kPhaseTriggerEnter;
    if (OverridesHandler<T>(&T::OnTriggerStay)) phases |= kPhaseTriggerStay;
    if (OverridesHandler<T>(&T::OnTriggerExit)) phases |= kPhaseTriggerExit;
    return phases;
}
}  // namespace detail

// The type record of class T, made on first use.
template <class T> const ComponentType& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type{
        ShortTypeName(typeid(T)), detail::PhasesOf<T>(), []() -> Component* { return new T(); },
        [](Component* target, const Component* source, const CopyMap& map) {
            CopyVisitor<T> visitor{static_cast<T*>(target), static_cast<const T*>(source), map};
            T::Describe(visitor);
        }};
    return type;
}

}  // namespace engine
