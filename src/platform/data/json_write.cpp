#include "platform/data/json_write.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/transform.h"
#include "platform/data/component_registry.h"
#include "platform/physics/layer_mask.h"

namespace engine {
namespace json_write {

namespace {
// The fewest digits that read back as the same float, so 0.1f is written 0.1 rather than
// 0.100000001. The browser build's libc++ has no floating-point to_chars yet; "%.*g" with a
// growing precision finds the same shortest text there.
std::string ShortestText(float value) {
#if defined(__cpp_lib_to_chars)
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#else
    char text[32];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (digits >= 9 || std::strtof(text, nullptr) == value) return text;
    }
#endif
}
}  // namespace

Json Float(float value) {
    if (!std::isfinite(value)) return Json(nullptr);  // JSON has no infinities; null reads back as an error
    return Json(std::strtod(ShortestText(value).c_str(), nullptr));
}

Json Vector2Value(Vector2 v) { return Json::array({Float(v.x), Float(v.y)}); }
Json Vector3Value(Vector3 v) { return Json::array({Float(v.x), Float(v.y), Float(v.z)}); }

Json Rotation(Quaternion q) {
    Vector3 e = q.eulerAngles();
    // 359.99998 is 0 that lost a little on the way; authored angles read better whole.
    auto tidy = [](float a) {
        float rounded = std::round(a * 1000.0f) / 1000.0f;
        if (std::fabs(rounded - 360.0f) < 1e-3f) rounded = 0;
        return rounded == 0 ? 0.0f : rounded;
    };
    return Json::array({Float(tidy(e.x)), Float(tidy(e.y)), Float(tidy(e.z))});
}

Json ColorValue(Color c) {
    float channels[4] = {c.r, c.g, c.b, c.a};
    int bytes[4];
    bool exact = true;
    for (int i = 0; i < 4; ++i) {
        float scaled = channels[i] * 255.0f;
        bytes[i] = static_cast<int>(std::lround(scaled));
        exact = exact && bytes[i] >= 0 && bytes[i] <= 255 && static_cast<float>(bytes[i]) / 255.0f == channels[i];
    }
    if (!exact) return Json::array({Float(c.r), Float(c.g), Float(c.b), Float(c.a)});
    char text[10];
    if (bytes[3] == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return Json(text);
}

Json Layer(int layer) {
    std::string name = LayerMask::LayerToName(layer);
    return name.empty() ? Json(layer) : Json(name);
}

Json LayerMask(std::int32_t mask) {
    auto bits = static_cast<std::uint32_t>(mask);
    Json names = Json::array();
    for (int i = 0; i < LayerMask::kCount; ++i) {
        if ((bits & (1u << i)) == 0) continue;
        std::string name = LayerMask::LayerToName(i);
        if (name.empty()) return Json(mask);  // an unnamed layer: only the number says it
        names.push_back(name);
    }
    return names;
}

std::string ComponentTypeName(const Component* component, const WriteContext& ctx) {
    if (ctx.registry)
        if (const ComponentInfo* info = ctx.registry->InfoOf(component)) return info->name;
    return component->type().name;
}

namespace {

std::string ObjectText(const GameObject* object, const WriteContext& ctx) {
    // Appended rather than "@" + Path(): GCC 12 misreads the insert at the front as an overlap (-Wrestrict).
    if (object->membership() != SceneMembership::Template) return std::string("@").append(object->transform()->Path());
    // Inside a template: the template's name, then the path below its root.
    const Transform* root = object->transform()->root();
    std::string name = ctx.templateName ? ctx.templateName(root->gameObject()) : std::string();
    if (name.empty()) name = root->gameObject()->name();
    std::string below;
    for (const Transform* t = object->transform(); t != root; t = t->parent())
        below = "/" + t->gameObject()->name() + below;
    return "template:" + name + below;
}

}  // namespace

Json Reference(const Object* target, const WriteContext& ctx) {
    if (target == nullptr) return Json(nullptr);
    if (auto* go = dynamic_cast<const GameObject*>(target)) return ObjectText(go, ctx);
    if (auto* c = dynamic_cast<const Component*>(target)) return ObjectText(c->gameObject(), ctx) + ":" + ComponentTypeName(c, ctx);
    return Json(nullptr);
}

Json Calls(const std::vector<EventCall>& list, const WriteContext& ctx) {
    Json calls = Json::array();
    for (const EventCall& call : list) {
        Json entry = Json::object();
        entry["target"] = Reference(call.target.get(), ctx);
        entry["call"] = call.operation;
        const EventArgument& a = call.argument;
        switch (a.kind) {
            case EventArgument::Kind::None: break;
            case EventArgument::Kind::Int: entry["argument"] = a.intValue; break;
            case EventArgument::Kind::Float: entry["argument"] = Float(a.floatValue); break;
            case EventArgument::Kind::Bool: entry["argument"] = a.boolValue; break;
            case EventArgument::Kind::String: entry["argument"] = a.stringValue; break;
            case EventArgument::Kind::Object: entry["argument"] = Reference(a.objectValue.get(), ctx); break;
        }
        calls.push_back(std::move(entry));
    }
    return calls;
}

}  // namespace json_write

std::string JsonText(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
