#pragma once
// Reading authored values from JSON into fields. Each class's Describe drives it: the load visitor
// reads the keys a file gives and leaves every other field at its code default (or, for a template
// override, at the template's value). The value kinds and how files write them are listed in
// docs/scene-format.md.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/event_list.h"
#include "platform/core/field_rules.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/data/data_error.h"
#include "platform/data/json_path.h"

namespace engine {

class ComponentRegistry;
struct OperationInfo;
// Keys keep their file order, so dumps read like the files and errors name the first bad key.
using Json = nlohmann::ordered_json;

// Finds what reference texts name while a file is read.
class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    // The object at a '/'-separated path of names from a root of the file (of the live scene, for
    // scripts), inactive ones included; null when there is none.
    virtual GameObject* FindObject(std::string_view path) const = 0;
    // The root of a template, loaded on first use; null when there is no such template. A template
    // that exists but is broken throws its own DataError.
    virtual GameObject* FindTemplate(std::string_view name) = 0;
};

// A scope in which no reference resolves (settings files).
ReferenceScope& EmptyReferenceScope();

struct ReadContext {
    std::string file;  // as errors name it: "assets/scenes/farm0.json"
    const ComponentRegistry& registry;
    ReferenceScope& scope;

    [[noreturn]] void Fail(const JsonPath& at, const std::string& problem) const;
};

namespace json_read {

[[noreturn]] void FailExpected(const ReadContext& ctx, const JsonPath& at, std::string_view expected, const Json& got);
// "a string", "a number", "an object", ... for messages.
std::string KindOf(const Json& value);

bool Bool(const Json& v, const ReadContext& ctx, const JsonPath& at);
std::int64_t Integer(const Json& v, const ReadContext& ctx, const JsonPath& at, std::int64_t min, std::int64_t max);
double Number(const Json& v, const ReadContext& ctx, const JsonPath& at);
const std::string& String(const Json& v, const ReadContext& ctx, const JsonPath& at);
Vector2 Vector2Value(const Json& v, const ReadContext& ctx, const JsonPath& at);
Vector3 Vector3Value(const Json& v, const ReadContext& ctx, const JsonPath& at);
Quaternion Rotation(const Json& v, const ReadContext& ctx, const JsonPath& at);  // Euler degrees
Color ColorValue(const Json& v, const ReadContext& ctx, const JsonPath& at);
int Layer(const Json& v, const ReadContext& ctx, const JsonPath& at);
std::int32_t LayerMask(const Json& v, const ReadContext& ctx, const JsonPath& at);

// What a reference text names: nothing (null), an object, or one component of it.
struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string text;
};
Target Reference(const Json& v, const ReadContext& ctx, const JsonPath& at);
// The argument of a call to `op`, in the form the operation takes (an object argument by reference).
EventArgument CallArgument(const OperationInfo& op, const Json& v, const ReadContext& ctx, const JsonPath& at);
// Authored calls (an event list, or the calls of one): targets resolved, operations and argument
// kinds checked against the registry.
void Calls(std::vector<EventCall>& out, const Json& v, const ReadContext& ctx, const JsonPath& at);

// "unknown field 'x' of T" or "'x' is run-time state of T, not an authored field".
[[noreturn]] void FailUnknownKey(const ReadContext& ctx, const JsonPath& at, std::string_view key,
                                 std::string_view typeName, bool isState);

template <class T> std::string NameOf() { return ShortTypeName(typeid(T)); }

template <class T> Ref<T> ToRef(const Target& target, const ReadContext& ctx, const JsonPath& at) {
    if (target.object == nullptr) return {};
    if constexpr (std::is_same_v<T, GameObject>) {
        if (target.component) ctx.Fail(at, "expected a reference to an object, got one to a component ('" + target.text + "')");
        return target.object;
    } else if constexpr (std::is_same_v<T, Object>) {
        if (target.component) return static_cast<Object*>(target.component);
        return static_cast<Object*>(target.object);
    } else if constexpr (std::is_same_v<T, Transform>) {
        return target.object->transform();
    } else {
        if (target.component) {
            if (T* cast = dynamic_cast<T*>(target.component)) return cast;
            ctx.Fail(at, "'" + target.text + "' is a " + target.component->type().name + ", not a " + NameOf<T>());
        }
        if (T* found = target.object->GetComponent<T>()) return found;
        ctx.Fail(at, "'" + target.text + "' has no " + NameOf<T>());
    }
}

template <class E> void Enum(E& out, const Json& v, const ReadContext& ctx, const JsonPath& at) {
    using Underlying = std::underlying_type_t<E>;
    if constexpr (NamedEnum<E>) {
        if (v.is_string()) {
            const std::string& name = v.template get_ref<const std::string&>();
            if (EnumFromName(name, out)) return;
            std::string known;
            for (const auto& entry : EnumNames<E>::values) known += std::string(known.empty() ? "" : ", ") + entry.name;
            ctx.Fail(at, "unknown " + NameOf<E>() + " '" + name + "' (expected one of: " + known + ")");
        }
        if (!v.is_number_integer()) FailExpected(ctx, at, "a " + NameOf<E>() + " name", v);
        auto number = static_cast<Underlying>(Integer(v, ctx, at, std::numeric_limits<Underlying>::min(),
                                                      static_cast<std::int64_t>(std::numeric_limits<Underlying>::max())));
        if (EnumToName(static_cast<E>(number)) == nullptr)
            ctx.Fail(at, "no " + NameOf<E>() + " has the number " + std::to_string(number));
        out = static_cast<E>(number);
    } else {
        out = static_cast<E>(Integer(v, ctx, at, std::numeric_limits<Underlying>::min(),
                                     static_cast<std::int64_t>(std::numeric_limits<Underlying>::max())));
    }
}

template <class> inline constexpr bool kUnsupported = false;

}  // namespace json_read

template <class T> void LoadFields(T& target, const Json& object, const ReadContext& ctx, const JsonPath& at,
                                   std::string_view typeName, std::string_view skipKey = {});

// Reads one value of any authorable kind into `out`. `layerMask`: an int authored by layer names.
template <class F> void ReadValue(F& out, const Json& v, const ReadContext& ctx, const JsonPath& at, bool layerMask = false) {
    using namespace json_read;
    if constexpr (std::is_same_v<F, bool>) {
        out = Bool(v, ctx, at);
    } else if constexpr (std::is_integral_v<F>) {
        if (layerMask) {
            out = static_cast<F>(LayerMask(v, ctx, at));
        } else {
            constexpr std::uint64_t kMax = std::numeric_limits<F>::max();
            constexpr std::int64_t kLimit = kMax > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                                ? std::numeric_limits<std::int64_t>::max()
                                                : static_cast<std::int64_t>(kMax);
            out = static_cast<F>(Integer(v, ctx, at, static_cast<std::int64_t>(std::numeric_limits<F>::min()), kLimit));
        }
    } else if constexpr (std::is_floating_point_v<F>) {
        out = static_cast<F>(Number(v, ctx, at));
    } else if constexpr (std::is_same_v<F, std::string>) {
        out = String(v, ctx, at);
    } else if constexpr (std::is_enum_v<F>) {
        Enum(out, v, ctx, at);
    } else if constexpr (std::is_same_v<F, Vector2>) {
        out = Vector2Value(v, ctx, at);
    } else if constexpr (std::is_same_v<F, Vector3>) {
        out = Vector3Value(v, ctx, at);
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        out = Rotation(v, ctx, at);
    } else if constexpr (std::is_same_v<F, Color>) {
        out = ColorValue(v, ctx, at);
    } else if constexpr (IsRef<F>::value) {
        out = ToRef<typename IsRef<F>::Target>(Reference(v, ctx, at), ctx, at);
    } else if constexpr (std::is_same_v<F, EventList>) {
        Calls(out.calls, v, ctx, at);
    } else if constexpr (std::is_same_v<F, std::vector<EventCall>>) {
        Calls(out, v, ctx, at);
    } else if constexpr (IsVector<F>::value) {
        if (!v.is_array()) FailExpected(ctx, at, "a list", v);
        F read;
        read.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            JsonPath element(at, i);
            typename F::value_type value{};
            ReadValue(value, v[i], ctx, element, layerMask);
            read.push_back(std::move(value));
        }
        out = std::move(read);
    } else if constexpr (IsStdArray<F>::value) {
        if (!v.is_array() || v.size() != out.size())
            FailExpected(ctx, at, "a list of " + std::to_string(out.size()) + " elements", v);
        for (std::size_t i = 0; i < out.size(); ++i) {
            JsonPath element(at, i);
            ReadValue(out[i], v[i], ctx, element, layerMask);
        }
    } else if constexpr (IsRecord<F>::value) {
        LoadFields(out, v, ctx, at, json_read::NameOf<F>());
    } else {
        static_assert(json_read::kUnsupported<F>, "this field type cannot be authored");
    }
}

template <class O> constexpr bool IsLayerMaskOption = std::is_same_v<std::decay_t<O>, LayerMaskField>;

// Reads the keys an object gives into the matching fields of `target`.
template <class T> class JsonLoadVisitor {
public:
    // `skipKey` names the class in the file, so it is never read as a field of the same name.
    JsonLoadVisitor(T& target, const Json& object, const ReadContext& ctx, const JsonPath& at, std::string_view skipKey)
        : target_(target), object_(object), ctx_(ctx), at_(at), skipKey_(skipKey) {}

    template <class C, class F, class... O> void Field(const char* name, F C::*member, const O&...) {
        if (name == skipKey_) return;
        auto it = object_.find(name);
        if (it == object_.end()) return;
        ++matched_;
        JsonPath here(at_, std::string_view(name));
        ReadValue(static_cast<C&>(target_).*member, *it, ctx_, here, (IsLayerMaskOption<O> || ...));
    }
    template <class C, class F, class... O> void State(const char*, F C::*, const O&...) {}

    std::size_t matched() const { return matched_; }

private:
    T& target_;
    const Json& object_;
    const ReadContext& ctx_;
    const JsonPath& at_;
    std::string_view skipKey_;
    std::size_t matched_ = 0;
};

// Collects the declared names, to tell an unknown key from a run-time state one.
struct FieldNameVisitor {
    std::vector<std::string_view> fields, states;
    template <class C, class F, class... O> void Field(const char* name, F C::*, const O&...) { fields.push_back(name); }
    template <class C, class F, class... O> void State(const char* name, F C::*, const O&...) { states.push_back(name); }
    bool IsField(std::string_view key) const;
    bool IsState(std::string_view key) const;
};

template <class T> void LoadFields(T& target, const Json& object, const ReadContext& ctx, const JsonPath& at,
                                   std::string_view typeName, std::string_view skipKey) {
    if (!object.is_object()) json_read::FailExpected(ctx, at, "an object", object);
    JsonLoadVisitor<T> visitor(target, object, ctx, at, skipKey);
    T::Describe(visitor);
    std::size_t skipped = !skipKey.empty() && object.contains(skipKey) ? 1 : 0;
    if (visitor.matched() + skipped == object.size()) return;
    FieldNameVisitor names;
    T::Describe(names);
    for (const auto& [key, value] : object.items()) {
        if (key == skipKey || names.IsField(key)) continue;
        JsonPath here(at, key);
        json_read::FailUnknownKey(ctx, here, key, typeName, names.IsState(key));
    }
}

// Reads one named field. `fieldAt` is where an unknown name is reported, `valueAt` the value's place.
template <class T> class SingleFieldVisitor {
public:
    SingleFieldVisitor(T& target, std::string_view name, const Json& value, const ReadContext& ctx, const JsonPath& at)
        : target_(target), name_(name), value_(value), ctx_(ctx), at_(at) {}
    template <class C, class F, class... O> void Field(const char* name, F C::*member, const O&...) {
        if (found_ || name_ != name) return;
        found_ = true;
        ReadValue(static_cast<C&>(target_).*member, value_, ctx_, at_, (IsLayerMaskOption<O> || ...));
    }
    template <class C, class F, class... O> void State(const char* name, F C::*, const O&...) {
        if (name_ == name) isState_ = true;
    }
    bool found() const { return found_; }
    bool isState() const { return isState_; }

private:
    T& target_;
    std::string_view name_;
    const Json& value_;
    const ReadContext& ctx_;
    const JsonPath& at_;
    bool found_ = false, isState_ = false;
};

template <class T> void LoadField(T& target, std::string_view field, const Json& value, const ReadContext& ctx,
                                  const JsonPath& fieldAt, const JsonPath& valueAt, std::string_view typeName) {
    SingleFieldVisitor<T> visitor(target, field, value, ctx, valueAt);
    T::Describe(visitor);
    if (!visitor.found()) json_read::FailUnknownKey(ctx, fieldAt, field, typeName, visitor.isState());
}

}  // namespace engine
