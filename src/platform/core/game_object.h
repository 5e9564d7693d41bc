#pragma once
// Scene objects: a name, tag, layer, own active flag, a transform and components, in a tree.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

// Where an object lives. Templates are authored objects that are only ever copied: they are never
// stepped and never found by scene searches.
enum class SceneMembership { Scene, Persistent, Template };

class GameObject final : public Object {
public:
    // Creates an empty object in the loaded scene (or under `parent`), active.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name, or with this '/'-separated path from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // A view, so a literal tag is compared where it lies instead of copied into a string first.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    SceneMembership membership() const { return membership_; }
    bool destroyPending() const { return destroyPending_; }

    Transform* transform() const { return transform_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T> T* AddComponent() {
        T* component = new T();
        Attach(component, TypeOf<T>());
        return component;
    }
    Component* AddComponent(const ComponentType& type);

    // First component of class (or interface) T in component order.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (T* t = Cast<T>(c.get())) found.push_back(t);
        return found;
    }
    // Depth-first from this object; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !VisibleToSearch()) return nullptr;
        return FindInChildren<T>(includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        if (includeInactive || VisibleToSearch()) CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object, then each ancestor in turn.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t != nullptr; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Every phase (kPhase... bits) that one of its components' classes has: physics skips an
    // object none of whose components handles a trigger event without looking at them.
    uint32_t componentPhases() const { return componentPhases_; }
    // Bumped whenever any object's componentPhases() changes, so a copy kept elsewhere knows it is current.
    static uint64_t componentPhasesVersion() { return componentPhasesVersion_; }

    template <class V> static void Describe(V&) {}

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    GameObject() = default;

    template <class T> static T* Cast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            // A final class is matched by its type record: one pointer compare, where comparing
            // type_info of two different classes compares their names.
            if constexpr (std::is_final_v<T>)
                return &c->type() == &TypeOf<T>() ? static_cast<T*>(c) : nullptr;
            else
                return CastRemembered<T>(c);
        } else {
            return CastRemembered<T>(c);
        }
    }
    // Whether a class is a T, and where its T part lies, never changes (no component class
    // inherits virtually), so both are remembered per class: a cast to an interface walks the
    // class's whole tree of bases, comparing their type names, and the physics asks it of every
    // object a carrier stands in, every step.
    template <class T> static T* CastRemembered(Component* c) {
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotA = PTRDIFF_MIN + 1;
        static std::vector<std::ptrdiff_t> offsets;  // by ComponentType::index
        const uint32_t index = c->type().index;
        if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[index];
        if (offset == kUnknown) {
            T* cast = dynamic_cast<T*>(c);
            offset = cast == nullptr ? kNotA : reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c);
        }
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    // Inside a template the root's own flag decides; in a scene, the whole chain of ancestors.
    bool VisibleToSearch() const { return membership_ == SceneMembership::Template ? activeSelf_ : activeInHierarchy_; }
    template <class T> T* FindInChildren(bool includeInactive) const {
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            GameObject* go = child->gameObject();
            if (!includeInactive && !go->activeSelf()) continue;
            if (T* t = go->FindInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        for (const auto& c : components_)
            if (T* t = Cast<T>(c.get())) found.push_back(t);
        for (Transform* child : transform_->children()) {
            GameObject* go = child->gameObject();
            if (includeInactive || go->activeSelf()) go->CollectInChildren<T>(found, includeInactive);
        }
    }
    void Attach(Component* component, const ComponentType& type);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    SceneMembership membership_ = SceneMembership::Scene;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    uint32_t componentPhases_ = 0;
    static inline uint64_t componentPhasesVersion_ = 1;
    size_t registryIndex_ = 0;
    size_t nameSlot_ = 0;  // where it stands in the engine's list of objects with its name
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
