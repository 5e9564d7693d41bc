#pragma once
// Writing field values as JSON, driven by each class's Describe: the same forms the loader reads,
// so a dump of authored fields loads back as it was. The state dump adds run-time state (`State`
// fields) under a "state" key beside them.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/event_list.h"
#include "platform/core/field_rules.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class ComponentRegistry;
using Json = nlohmann::ordered_json;

struct WriteContext {
    bool withState = false;                        // also write State fields
    const ComponentRegistry* registry = nullptr;   // names of component types (class names without it)
    // The name a template root is loaded under; without it the root object's name is used.
    std::function<std::string(const GameObject*)> templateName;
};

// A value as JSON text (`indent` as nlohmann's dump takes it). Text that is not UTF-8 (a script's
// words, a saved key's bytes) is written with U+FFFD in place of each bad byte instead of throwing.
std::string JsonText(const Json& value, int indent = -1);

namespace json_write {

// The shortest text that reads back as the same float (0.1f writes as 0.1, not 0.10000000149).
Json Float(float value);
Json Vector2Value(Vector2 v);
Json Vector3Value(Vector3 v);
Json Rotation(Quaternion q);  // Euler degrees
Json ColorValue(Color c);     // "#RRGGBB(AA)" when exact in 8 bits, else [r, g, b, a]
Json Layer(int layer);
Json LayerMask(std::int32_t mask);
// null, "@Farm/Pen", "@Farm/Pen:CowPen", "template:Cow" or "template:Cow/Body:Animator".
Json Reference(const Object* target, const WriteContext& ctx);
Json Calls(const std::vector<EventCall>& calls, const WriteContext& ctx);
std::string ComponentTypeName(const Component* component, const WriteContext& ctx);

template <class> inline constexpr bool kUnsupported = false;

}  // namespace json_write

template <class T> void DumpFields(const T& source, Json& out, const WriteContext& ctx);

template <class F> Json WriteValue(const F& value, const WriteContext& ctx, bool layerMask = false) {
    using namespace json_write;
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, std::string> || std::is_integral_v<F>) {
        if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>)
            if (layerMask) return LayerMask(static_cast<std::int32_t>(value));
        return Json(value);
    } else if constexpr (std::is_same_v<F, float>) {
        return Float(value);
    } else if constexpr (std::is_floating_point_v<F>) {
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<F>) {
        if (const char* name = EnumToName(value)) return Json(name);
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<F, Vector2>) {
        return Vector2Value(value);
    } else if constexpr (std::is_same_v<F, Vector3>) {
        return Vector3Value(value);
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        return Rotation(value);
    } else if constexpr (std::is_same_v<F, Color>) {
        return ColorValue(value);
    } else if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::Target;
        const Target* target = value.get();
        if constexpr (std::is_base_of_v<Object, Target>)
            return Reference(target, ctx);
        else
            return Reference(dynamic_cast<const Object*>(target), ctx);
    } else if constexpr (std::is_same_v<F, EventList>) {
        return Calls(value.calls, ctx);
    } else if constexpr (std::is_same_v<F, std::vector<EventCall>>) {
        return Calls(value, ctx);
    } else if constexpr (IsVector<F>::value || IsStdArray<F>::value) {
        Json list = Json::array();
        for (const auto& element : value) list.push_back(WriteValue(element, ctx, layerMask));
        return list;
    } else if constexpr (IsRecord<F>::value) {
        Json record = Json::object();
        DumpFields(value, record, ctx);
        return record;
    } else {
        static_assert(json_write::kUnsupported<F>, "this field type cannot be written");
    }
}

template <class T> class JsonDumpVisitor {
public:
    JsonDumpVisitor(const T& source, Json& out, const WriteContext& ctx) : source_(source), out_(out), ctx_(ctx) {}

    template <class C, class F, class... O> void Field(const char* name, F C::*member, const O&...) {
        out_[name] = WriteValue(static_cast<const C&>(source_).*member, ctx_, (IsLayerMask<O> || ...));
    }
    template <class C, class F, class... O> void State(const char* name, F C::*member, const O&...) {
        if (ctx_.withState) state_[name] = WriteValue(static_cast<const C&>(source_).*member, ctx_, (IsLayerMask<O> || ...));
    }
    void Finish() {
        if (!state_.empty()) out_["state"] = std::move(state_);
    }

private:
    template <class O> static constexpr bool IsLayerMask = std::is_same_v<std::decay_t<O>, LayerMaskField>;
    const T& source_;
    Json& out_;
    Json state_ = Json::object();
    const WriteContext& ctx_;
};

template <class T> void DumpFields(const T& source, Json& out, const WriteContext& ctx) {
    JsonDumpVisitor<T> visitor(source, out, ctx);
    T::Describe(visitor);
    visitor.Finish();
}

}  // namespace engine
