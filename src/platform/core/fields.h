#pragma once
// One describe-fields function per class lists its fields once; the same list serves copying an
// object tree, loading authored data and dumping state:
//
//   template <class V> static void Describe(V& v) {
//       Component::Describe(v);
//       v.Field("speed", &PlayerController::speed);       // authored: copied, loaded, dumped
//       v.State("_isMoving", &PlayerController::_isMoving); // run-time state: dumped only
//   }
//
// Records (plain structs inside components, e.g. rows of a table) describe themselves the same way.
// Extra arguments after the member are options for visitors that understand them (e.g. bounds the
// loader checks); visitors that do not simply ignore them.
#include <array>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"

namespace engine {

template <class T, class = void> struct IsRecord : std::false_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type { using Element = T; };

// Maps objects of a copied tree to their copies, so references inside the copy point at the copy.
class CopyMap {
public:
    void Add(const Object* original, Object* copy) { map_[original->id().index] = {original->id(), copy}; }
    // The copy of `original`, or null when it lies outside the copied tree.
    Object* Find(ObjectId original) const {
        auto it = map_.find(original.index);
        return it != map_.end() && it->second.original == original ? it->second.copy : nullptr;
    }

private:
    struct Entry {
        ObjectId original;
        Object* copy;
    };
    std::unordered_map<uint32_t, Entry> map_;
};

template <class F> void RemapReferences(F& value, const CopyMap& map);

// Walks a record's fields to remap the references inside it.
template <class R> struct RecordRemapVisitor {
    R* record;
    const CopyMap& map;
    template <class C, class F, class... Options> void Field(const char*, F C::*member, Options&&...) {
        RemapReferences(record->*member, map);
    }
    template <class C, class F, class... Options> void State(const char*, F C::*, Options&&...) {}
};

template <class T> struct IsRecord<T, std::void_t<decltype(&T::template Describe<RecordRemapVisitor<T>>)>> : std::true_type {};

template <class F> void RemapReferences(F& value, const CopyMap& map) {
    if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::Target;
        if (Object* copy = map.Find(value.id())) {
            if constexpr (std::is_base_of_v<Object, Target>)
                value = static_cast<Target*>(copy);
            else
                value = dynamic_cast<Target*>(copy);
        }
    } else if constexpr (IsVector<F>::value || IsStdArray<F>::value) {
        for (auto& element : value) RemapReferences(element, map);
    } else if constexpr (IsRecord<F>::value) {
        RecordRemapVisitor<F> visitor{&value, map};
        F::Describe(visitor);
    }
}

// Copies the authored fields of `source` into `target` (a fresh object of the same class), leaving
// run-time state at its code defaults.
template <class T> struct CopyVisitor {
    T* target;
    const T* source;
    const CopyMap& map;
    template <class C, class F, class... Options> void Field(const char*, F C::*member, Options&&...) {
        static_assert(std::is_base_of_v<C, T>);
        F& field = static_cast<C*>(target)->*member;
        field = static_cast<const C*>(source)->*member;
        RemapReferences(field, map);
    }
    template <class C, class F, class... Options> void State(const char*, F C::*, Options&&...) {}
};

}  // namespace engine
