#pragma once
// Every engine object (scene object or component) owns a slot in one handle table. A Ref<T> keeps
// the slot's index and generation, so a reference to a destroyed object reads as absent instead of
// dangling: "if the singleton exists" checks stay safe across scene changes.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class ObjectTable {
public:
    static ObjectId Acquire(Object* object);
    static void Release(ObjectId id);
    static Object* Lookup(ObjectId id) {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Every Ref's read goes through here: a table built before any code runs (no guard on each
    // read). Slot 0, added with the first object, stays empty so a zero id never resolves.
    // Checked to be constant-initialised where the standard library's vector allows it (the
    // browser build's library has no constexpr vector; there it is an empty vector all the same).
#if defined(__cpp_lib_constexpr_vector)
    static inline constinit std::vector<Slot> slots_;
#else
    static inline std::vector<Slot> slots_;
#endif
    static std::vector<uint32_t>& FreeList();
};

class Object {
public:
    Object() : id_(ObjectTable::Acquire(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::Release(id_); }

    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

// A reference that knows when its target is gone. T may be an engine class or an interface
// implemented by a component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    // An empty reference is absent without a look at the table.
    T* get() const { return target_ != nullptr && ObjectTable::Lookup(id_) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // The handle itself, alive or not; used when copying object trees.
    ObjectId id() const { return id_; }
    T* unchecked() const { return target_; }

private:
    void Assign(T* target) {
        target_ = target;
        if (target == nullptr) {
            id_ = {};
        } else if constexpr (std::is_base_of_v<Object, T>) {
            id_ = static_cast<const Object*>(target)->id();
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            id_ = object ? object->id() : ObjectId{};
        }
    }

    ObjectId id_{};
    T* target_ = nullptr;
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

}  // namespace engine
