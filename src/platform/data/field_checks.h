/*
 * Walks the fields an object describes and throws a DataError at the first value that breaks a
 * rule. CheckFields and CheckField hand a RuleCheckVisitor to T::Describe; its Field applies each
 * option through CheckRule and then goes down through CheckNested, which comes back to CheckFields
 * for records. The JsonPath grows by one name or index per step, so the error points at the exact
 * element. The object under check is only read.
 */
#pragma once
// Checks the rules a class declares on its fields (field_rules.h: AtLeast, AtMost, MinSize,
// NotNull) once a file has been read, so a count of 0 or a list too short for the indexes the code
// uses stops the load with the field's place in the file instead of misbehaving later.
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/field_rules.h"
#include "platform/core/fields.h"
#include "platform/data/data_error.h"
#include "platform/data/json_path.h"

namespace engine {

struct CheckContext {
    std::string file;
    [[noreturn]] void Fail(const JsonPath& at, const std::string& problem) const { throw DataError(file, at.Text(), problem); }
};

namespace field_checks {

// Depends on the template parameter, so a static_assert on it fires only when its branch is
// instantiated for a wrong field type.
template <class> inline constexpr bool kWrongField = false;

// A stream drops trailing zeros, so a limit of 1 reads "1" where std::to_string would give
// "1.000000".
inline std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class F> constexpr bool IsList = IsVector<F>::value || IsStdArray<F>::value;

// Numbers, or every number in a list.
template <class F, class Compare>
void CheckNumbers(const F& value, const CheckContext& ctx, const JsonPath& at, Compare fails, const char* rule,
                  double limit) {
    // bool counts as arithmetic in C++; it is excluded here so that a limit on a bool field ends
    // at the static_assert below.
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
        // `fails` tests for the broken rule, so a value equal to the limit passes. With AtLeast 1
        // a value of 0 gives 0 < 1 and the text "must be at least 1, is 0".
        if (fails(static_cast<double>(value), limit))
            ctx.Fail(at, std::string("must be ") + rule + " " + NumberText(limit) + ", is " +
                             NumberText(static_cast<double>(value)));
    } else if constexpr (IsList<F>) {
        std::size_t i = 0;
        for (const auto& element : value) {
            // The old value of i goes into the path, so the first element is reported at index 0.
            // Lists within lists add one index per level.
            JsonPath here(at, i++);
            CheckNumbers(element, ctx, here, fails, rule, limit);
        }
    } else {
        static_assert(kWrongField<F>, "AtLeast / AtMost apply to numbers and lists of numbers");
    }
}

template <class F> void CheckNotNull(const F& value, const CheckContext& ctx, const JsonPath& at) {
    if constexpr (IsRef<F>::value) {
        if (!value) ctx.Fail(at, "must refer to an object, is empty");
    } else if constexpr (IsList<F>) {
        // An empty list passes, as there is no element to refuse; demanding elements is the work
        // of MinSize.
        std::size_t i = 0;
        for (const auto& element : value) {
            JsonPath here(at, i++);
            CheckNotNull(element, ctx, here);
        }
    } else {
        static_assert(kWrongField<F>, "NotNull applies to references and lists of references");
    }
}

// The branch is chosen at compile time by the option's type, so a rule put on an unsuitable field
// stops the build, not the load.
template <class F, class O> void CheckRule(const F& value, const O& option, const CheckContext& ctx, const JsonPath& at) {
    if constexpr (std::is_same_v<O, AtLeast>) {
        CheckNumbers(value, ctx, at, [](double v, double limit) { return v < limit; }, "at least", option.value);
    } else if constexpr (std::is_same_v<O, AtMost>) {
        CheckNumbers(value, ctx, at, [](double v, double limit) { return v > limit; }, "at most", option.value);
    } else if constexpr (std::is_same_v<O, MinSize>) {
        // A std::array is refused too: its size is fixed by its type.
        static_assert(IsVector<F>::value || std::is_same_v<F, std::string>, "MinSize applies to lists and strings");
        // MinSize 2 on a list of one element gives "needs at least 2 elements, has 1".
        if (value.size() < option.count)
            ctx.Fail(at, "needs at least " + std::to_string(option.count) +
                             (std::is_same_v<F, std::string> ? " characters" : " elements") + ", has " +
                             std::to_string(value.size()));
    } else if constexpr (std::is_same_v<O, NotNull>) {
        CheckNotNull(value, ctx, at);
    }
    // Other options belong to other visitors.
}

}  // namespace field_checks

// Declared ahead because CheckNested and CheckFields call each other.
template <class T> void CheckFields(const T& source, const CheckContext& ctx, const JsonPath& at);

// Records and lists of records carry rules of their own.
template <class F> void CheckNested(const F& value, const CheckContext& ctx, const JsonPath& at) {
    if constexpr (IsVector<F>::value || IsStdArray<F>::value) {
        using Element = typename std::decay_t<F>::value_type;
        // Lists of plain values are not walked again: their elements have no rules of their own,
        // and CheckRule has already applied the list's rules to them.
        if constexpr (IsRecord<Element>::value || IsVector<Element>::value || IsStdArray<Element>::value) {
            std::size_t i = 0;
            for (const auto& element : value) {
                JsonPath here(at, i++);
                CheckNested(element, ctx, here);
            }
        }
    } else if constexpr (IsRecord<F>::value) {
        CheckFields(value, ctx, at);
    }
}

template <class T> class RuleCheckVisitor {
public:
    // An empty `only` means every field. The object, context and path are held by reference and
    // must outlive the visitor.
    RuleCheckVisitor(const T& source, const CheckContext& ctx, const JsonPath& at, std::string_view only = {})
        : source_(source), ctx_(ctx), at_(at), only_(only) {}

    template <class C, class F, class... O> void Field(const char* name, F C::*member, const O&... options) {
        if (!only_.empty() && only_ != name) return;
        // The member may be declared in a base class C of T, hence the cast before the member
        // pointer is applied.
        const F& value = static_cast<const C&>(source_).*member;
        // Checking one field: `at` is the field's own place.
        JsonPath here(at_, std::string_view(name));
        // With CheckFields at /objects/3, the field "capacity" is reported at /objects/3/capacity.
        // CheckField already passes the full place, and adding the name again would double it.
        const JsonPath& place = only_.empty() ? here : at_;
        (field_checks::CheckRule(value, options, ctx_, place), ...);
        // Runs after the field's own rules, so a list that is too short is reported before a fault
        // inside one of its elements.
        CheckNested(value, ctx_, place);
    }
    template <class C, class F, class... O> void State(const char*, F C::*, const O&...) {}

private:
    const T& source_;
    const CheckContext& ctx_;
    const JsonPath& at_;
    std::string_view only_;
};

template <class T> void CheckFields(const T& source, const CheckContext& ctx, const JsonPath& at) {
    RuleCheckVisitor<T> visitor(source, ctx, at);
    T::Describe(visitor);
}

// Checks one field; `at` is where its value was authored.
template <class T> void CheckField(const T& source, std::string_view name, const CheckContext& ctx, const JsonPath& at) {
    RuleCheckVisitor<T> visitor(source, ctx, at, name);
    T::Describe(visitor);
}

}  // namespace engine
