/*
 * Turns parsed JSON values into the engine's typed values: numbers, vectors, colours, layers,
 * references to objects and event calls. The readers take the value, a ReadContext and the
 * JsonPath of the value, and report a mismatch through ReadContext::Fail, which throws a
 * DataError, so code after a check can rely on it having passed. Calls is the longest path: for
 * each entry it resolves the target with Reference, looks the operation up in the registry, and
 * then reads the argument as the kind that operation declares. Objects and templates are found
 * through the context's scope, component types and operations through its registry.
 */
#include "platform/data/json_read.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/data/component_registry.h"
#include "platform/data/object_paths.h"
#include "platform/physics/layer_mask.h"

namespace engine {

// For reading where no objects can be referred to: each lookup gives null, so Reference refuses
// any '@' or 'template:' text, while a JSON null still reads as an empty target. One instance
// serves all callers and lives until the program ends.
ReferenceScope& EmptyReferenceScope() {
    struct Empty final : ReferenceScope {
        GameObject* FindObject(std::string_view) const override { return nullptr; }
        GameObject* FindTemplate(std::string_view) override { return nullptr; }
    };
    static Empty scope;
    return scope;
}

// Throws on each call, which is why the readers below have no return after a failed check. The
// path becomes text only here.
void ReadContext::Fail(const JsonPath& at, const std::string& problem) const { throw DataError(file, at.Text(), problem); }

bool FieldNameVisitor::IsField(std::string_view key) const {
    return std::find(fields.begin(), fields.end(), key) != fields.end();
}
bool FieldNameVisitor::IsState(std::string_view key) const {
    return std::find(states.begin(), states.end(), key) != states.end();
}

namespace json_read {

std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number with a fraction";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

void FailExpected(const ReadContext& ctx, const JsonPath& at, std::string_view expected, const Json& got) {
    std::string seen = KindOf(got);
    if (got.is_string()) seen += " ('" + got.get_ref<const std::string&>() + "')";
    ctx.Fail(at, "expected " + std::string(expected) + ", got " + seen);
}

void FailUnknownKey(const ReadContext& ctx, const JsonPath& at, std::string_view key, std::string_view typeName, bool isState) {
    if (isState)
        ctx.Fail(at, "'" + std::string(key) + "' is run-time state of " + std::string(typeName) + ", not an authored field");
    ctx.Fail(at, "unknown field '" + std::string(key) + "' of " + std::string(typeName));
}

bool Bool(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    if (!v.is_boolean()) FailExpected(ctx, at, "true or false", v);
    return v.get<bool>();
}

std::int64_t Integer(const Json& v, const ReadContext& ctx, const JsonPath& at, std::int64_t min, std::int64_t max) {
    std::int64_t value;
    // Unsigned has to be tested first, since the library's is_number_integer is true for it too.
    // The upper bound is checked before the cast, because a value beyond the int64 range would
    // turn negative.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max))
            ctx.Fail(at, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                             std::to_string(u));
        value = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        value = v.get<std::int64_t>();
    } else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>() && std::fabs(v.get<double>()) < 9e15) {
        // Whole doubles below 9e15 are exact (the limit is 2^53, about 9.007e15), so the cast
        // loses nothing; 2.5 goes to the error instead.
        value = static_cast<std::int64_t>(v.get<double>());  // 3.0 is the integer 3
    } else {
        FailExpected(ctx, at, "an integer", v);
    }
    // Both bounds are inclusive. Unsigned values have passed the upper one already and are tested
    // here against min.
    if (value < min || value > max)
        ctx.Fail(at, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                         std::to_string(value));
    return value;
}

double Number(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    if (!v.is_number()) FailExpected(ctx, at, "a number", v);
    return v.get<double>();
}

// The result refers into `v`, so it is good only while that value lives unchanged.
const std::string& String(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    if (!v.is_string()) FailExpected(ctx, at, "a string", v);
    return v.get_ref<const std::string&>();
}

namespace {
// [x, y(, z(, w))] with exactly `count` numbers.
void Numbers(const Json& v, const ReadContext& ctx, const JsonPath& at, float* out, size_t count, std::string_view expected) {
    if (!v.is_array() || v.size() != count) FailExpected(ctx, at, expected, v);
    for (size_t i = 0; i < count; ++i) {
        // Gives each number its own path, so a wrong second entry is reported at ".../1" and not
        // at the list.
        JsonPath element(at, i);
        out[i] = static_cast<float>(Number(v[i], ctx, element));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Vector2 Vector2Value(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    float n[2];
    Numbers(v, ctx, at, n, 2, "[x, y]");
    return {n[0], n[1]};
}

Vector3 Vector3Value(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    float n[3];
    Numbers(v, ctx, at, n, 3, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

Quaternion Rotation(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    float n[3];
    Numbers(v, ctx, at, n, 3, "Euler angles in degrees [x, y, z]");
    return Quaternion::Euler(n[0], n[1], n[2]);
}

Color ColorValue(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    constexpr std::string_view kExpected = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1)";
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channel[4] = {0, 0, 0, 1};
            bool ok = true;
            // Reads two digits per channel: 7 characters give three rounds and leave alpha at 1, 9
            // give four. "#FF8000" becomes 255/255, 128/255 and 0/255, or about (1, 0.502, 0, 1).
            // A bad digit clears `ok`, so the channel computed from it is never returned.
            for (size_t i = 0; i * 2 + 1 < text.size() && ok; ++i) {
                int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
                ok = hi >= 0 && lo >= 0;
                channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {channel[0], channel[1], channel[2], channel[3]};
        }
        FailExpected(ctx, at, kExpected, v);
    }
    // The length is settled here, so Numbers can be given the list's own size; with three numbers
    // alpha keeps its 1.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) FailExpected(ctx, at, kExpected, v);
    float channel[4] = {0, 0, 0, 1};
    Numbers(v, ctx, at, channel, v.size(), kExpected);
    return {channel[0], channel[1], channel[2], channel[3]};
}

int Layer(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    if (v.is_string()) {
        int layer = LayerMask::NameToLayer(v.get_ref<const std::string&>());
        if (layer < 0) ctx.Fail(at, "unknown layer '" + v.get_ref<const std::string&>() + "'");
        return layer;
    }
    return static_cast<int>(Integer(v, ctx, at, 0, LayerMask::kCount - 1));
}

std::int32_t LayerMask(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    // The range goes below zero because a mask with its top bit set is a negative int32; -1 has
    // all bits set.
    if (v.is_number()) return static_cast<std::int32_t>(Integer(v, ctx, at, INT32_MIN, INT32_MAX));
    if (!v.is_array()) FailExpected(ctx, at, "a list of layer names or a layer mask number", v);
    // Collects one bit per layer: [0, 3] gives 1 | 8 = 9. An empty list gives 0, and a layer named
    // twice changes nothing. It is unsigned so that shifting into the top bit is well defined.
    std::uint32_t mask = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        JsonPath element(at, i);
        mask |= 1u << Layer(v[i], ctx, element);
    }
    return static_cast<std::int32_t>(mask);
}

namespace {

constexpr std::string_view kTemplatePrefix = "template:";

// "path:Type" -> path and Type; the type follows the last ':' after the last '/'.
std::pair<std::string_view, std::string_view> SplitComponent(std::string_view text) {
    size_t slash = text.rfind('/');
    size_t colon = text.rfind(':');
    // "Farm/Carry:CropField" splits into "Farm/Carry" and "CropField". In "a:b/c" the colon comes
    // before the last slash, so it belongs to an object's name and the whole text is the path.
    if (colon == std::string_view::npos || (slash != std::string_view::npos && colon < slash)) return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Matches the exact registered type, not types derived from it, and returns the first in the
// object's component order. Null means either an unregistered name or no such component; Reference
// tells the two apart by asking the registry first.
Component* ComponentNamed(GameObject* object, std::string_view typeName, const ComponentRegistry& registry) {
    const ComponentInfo* info = registry.Find(typeName);
    if (info == nullptr) return nullptr;
    for (const auto& c : object->components())
        if (&c->type() == info->type) return c.get();
    return nullptr;
}

}  // namespace

// JSON null gives an empty target without an error, so a caller that needs an object must check
// for one, as Call does. Otherwise the object is found first and the component, if the text names
// one, is then looked up on it.
Target Reference(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    Target target;
    if (v.is_null()) return target;
    constexpr std::string_view kExpected = "a reference ('@path', '@path:Component' or 'template:Name')";
    if (!v.is_string()) FailExpected(ctx, at, kExpected, v);
    target.text = v.get_ref<const std::string&>();
    std::string_view text = target.text;
    std::string_view typeName;
    if (text.starts_with('@')) {
        auto [path, type] = SplitComponent(text.substr(1));
        typeName = type;
        target.object = ctx.scope.FindObject(path);
        if (target.object == nullptr) ctx.Fail(at, "unresolved reference '" + target.text + "': no object at '" + std::string(path) + "'");
    } else if (text.starts_with(kTemplatePrefix)) {
        auto [path, type] = SplitComponent(text.substr(kTemplatePrefix.size()));
        typeName = type;
        // In "template:Crop/Leaf" the part before the first slash, "Crop", names the template and
        // "Leaf" is the path below its root. Without a slash the root itself is the target.
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* root = ctx.scope.FindTemplate(name);
        if (root == nullptr) ctx.Fail(at, "unknown template '" + std::string(name) + "'");
        target.object = root;
        if (slash != std::string_view::npos) {
            Transform* inside = root->transform()->Find(std::string(path.substr(slash + 1)));
            if (inside == nullptr)
                ctx.Fail(at, "unresolved reference '" + target.text + "': template " + std::string(name) + " has no '" +
                                 std::string(path.substr(slash + 1)) + "'");
            target.object = inside->gameObject();
        }
    } else {
        FailExpected(ctx, at, kExpected, v);
    }
    if (!typeName.empty()) {
        if (ctx.registry.Find(typeName) == nullptr)
            ctx.Fail(at, "unknown component type '" + std::string(typeName) + "' in reference '" + target.text + "'");
        target.component = ComponentNamed(target.object, typeName, ctx.registry);
        if (target.component == nullptr)
            ctx.Fail(at, "unresolved reference '" + target.text + "': the object has no " + std::string(typeName));
    }
    return target;
}

// The operation's declared kind decides how the value is read, not the JSON type: a Float
// operation takes 3 as well as 3.5, a String operation refuses both.
EventArgument CallArgument(const OperationInfo& op, const Json& v, const ReadContext& ctx, const JsonPath& at) {
    EventArgument a;
    a.kind = op.argument;
    switch (op.argument) {
        case EventArgument::Kind::Int:
            a.intValue = static_cast<int32_t>(Integer(v, ctx, at, INT32_MIN, INT32_MAX));
            break;
        case EventArgument::Kind::Float: a.floatValue = static_cast<float>(Number(v, ctx, at)); break;
        case EventArgument::Kind::Bool: a.boolValue = Bool(v, ctx, at); break;
        case EventArgument::Kind::String: a.stringValue = String(v, ctx, at); break;
        case EventArgument::Kind::Object: {
            Target target = Reference(v, ctx, at);
            Object* object = target.component ? static_cast<Object*>(target.component) : target.object;
            // A null reference skips this test and passes a null object; an operation without an
            // `accepts` takes any object.
            if (object && op.accepts && !op.accepts(object))
                ctx.Fail(at, "'" + op.name + "' takes a " + op.argumentType + ", and '" + target.text + "' is none");
            a.objectValue = object;
            break;
        }
        case EventArgument::Kind::None: break;
    }
    return a;
}

namespace {

EventCall Call(const Json& v, const ReadContext& ctx, const JsonPath& at) {
    if (!v.is_object()) FailExpected(ctx, at, "a call {\"target\", \"call\", \"argument\"}", v);
    // Stray keys are refused, so a misspelt "argument" is reported under its own name.
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "call" && key != "argument") {
            JsonPath here(at, key);
            ctx.Fail(here, "unknown key '" + key + "' of a call (expected target, call, argument)");
        }
    if (!v.contains("target")) ctx.Fail(at, "a call needs a \"target\"");
    if (!v.contains("call")) ctx.Fail(at, "a call needs a \"call\" (the operation's name)");
    JsonPath targetAt(at, "target"), callAt(at, "call"), argumentAt(at, "argument");
    Target target = Reference(v["target"], ctx, targetAt);
    if (target.object == nullptr) ctx.Fail(targetAt, "a call needs a target");
    const std::string& name = String(v["call"], ctx, callAt);
    Object* object = target.component ? static_cast<Object*>(target.component) : target.object;
    auto found = ctx.registry.FindOperation(object, name);
    if (found.operation == nullptr)
        ctx.Fail(callAt, "no operation '" + name + "' on '" + target.text + "'");
    const OperationInfo& op = *found.operation;
    // Presence counts, not content: "argument": null is given, so it is refused for an operation
    // without an argument and reads as no object for one that takes an object.
    bool given = v.contains("argument");
    if (op.argument == EventArgument::Kind::None && given)
        ctx.Fail(argumentAt, "'" + name + "' takes no argument");
    if (op.argument != EventArgument::Kind::None && !given)
        ctx.Fail(at, "'" + name + "' takes " + ArgumentKindName(op.argument) + " argument");
    EventCall call;
    // The receiver comes from the registry's lookup, not from the object the file named.
    call.target = found.receiver;
    call.operation = name;
    if (given) call.argument = CallArgument(op, v["argument"], ctx, argumentAt);
    return call;
}

}  // namespace

// Replaces the whole list; an empty JSON list clears it. The calls are gathered in a local vector
// first, so when one entry throws, `out` still holds what it had.
void Calls(std::vector<EventCall>& out, const Json& v, const ReadContext& ctx, const JsonPath& at) {
    if (!v.is_array()) FailExpected(ctx, at, "a list of calls", v);
    std::vector<EventCall> calls;
    calls.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        JsonPath element(at, i);
        calls.push_back(Call(v[i], ctx, element));
    }
    out = std::move(calls);
}

}  // namespace json_read
}  // namespace engine
