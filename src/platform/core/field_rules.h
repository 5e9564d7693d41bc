#pragma once
// What authored data must satisfy, said where the field is declared, and the names enums are
// authored by. Both are plain declarations: the scene loader reads them, the copy visitor ignores
// them, and game code can use them without depending on the loader.
//
// Rules are trailing options of Describe's Field:
//
//   v.Field("maxLevel", &LevelManager::maxLevel, AtLeast(1));
//   v.Field("slots", &DropArea::slots, MinSize(3));          // the code indexes slots[0..2]
//   v.Field("trough", &CowPen::trough, NotNull());
//   v.Field("groundMask", &Mover::groundMask, LayerMaskField()); // authored as ["Ground", "Water"]
//
// A broken rule is a load error naming the file, the JSON path and the rule.
//
// Enum names: specialise EnumNames for the enum, inside namespace engine, with a `values` array of
// {name, value} pairs; files then say "grass" instead of 1, and dumps print the name.
//
//   namespace engine {
//   template <> struct EnumNames<ProductType> {
//       static constexpr EnumName<ProductType> values[] = {{"none", ProductType::none}, {"grass", ProductType::grass}};
//   };
//   }
//
// An enum without names is authored and dumped as its number.
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

// A number (or every number in a list) must be at least / at most this.
struct AtLeast {
    double value;
    constexpr explicit AtLeast(double v) : value(v) {}
};
struct AtMost {
    double value;
    constexpr explicit AtMost(double v) : value(v) {}
};
// A list, array or string must have at least this many elements.
struct MinSize {
    std::size_t count;
    constexpr explicit MinSize(std::size_t n) : count(n) {}
};
// A reference must point at something (every element, for a list of references).
struct NotNull {};
// An int that holds a bit per layer; authored as a list of layer names or as the number.
struct LayerMaskField {};

template <class E> struct EnumName {
    const char* name;
    E value;
};

// Specialise per enum (see above). The primary template has no `values`, meaning "no names".
template <class E> struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

// The member name of `value`, or null when the enum has no names or the value has none.
template <class E> const char* EnumToName(E value) {
    if constexpr (NamedEnum<E>) {
        for (const auto& entry : EnumNames<E>::values)
            if (entry.value == value) return entry.name;
    }
    return nullptr;
}

// Sets `out` to the member called `name`; false when there is none.
template <class E> bool EnumFromName(std::string_view name, E& out) {
    if constexpr (NamedEnum<E>) {
        for (const auto& entry : EnumNames<E>::values)
            if (name == entry.name) {
                out = entry.value;
                return true;
            }
    }
    return false;
}

}  // namespace engine
