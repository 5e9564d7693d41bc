/*
 * Writes the live objects, the active scene and the prefs as JSON, and lays JSON out as indented
 * text. DumpState makes one WriteContext and hands it down through DumpObject, which recurses over
 * children, to DumpComponent, where the registry's dump function for the class fills in the
 * fields. The context's withState flag decides whether runtime values join the plain settings.
 */
#include "platform/data/state_dump.h"

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/json_write.h"
#include "platform/data/object_fields.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"

namespace engine {

// The context keeps plain pointers to the registry and the loader, so both must outlive it.
// Without a loader, templateName stays unset.
WriteContext MakeWriteContext(const ComponentRegistry& registry, const SceneLoader* loader, bool withState) {
    WriteContext ctx;
    ctx.withState = withState;
    ctx.registry = &registry;
    if (loader) ctx.templateName = [loader](const GameObject* root) { return loader->TemplateName(root); };
    return ctx;
}

// The fields are gathered apart from the result because the key for the class name depends on
// them. A component the registry does not know, or one without a dump function, comes out as its
// type name alone.
Json DumpComponent(const Component* component, const WriteContext& ctx) {
    Json fields = Json::object();
    if (ctx.registry)
        if (const ComponentInfo* info = ctx.registry->InfoOf(component); info && info->dump) info->dump(component, fields, ctx);
    // The class's name first; a class with a field called "type" is named by "component", as files name it.
    Json out = Json::object();
    out[fields.contains("type") ? "component" : "type"] = json_write::ComponentTypeName(component, ctx);
    for (auto& [key, value] : fields.items()) out[key] = std::move(value);
    return out;
}

// Without withState, the values that depend on the parents (path, activeInHierarchy,
// worldPosition) are left out.
Json DumpObject(const GameObject* object, const WriteContext& ctx) {
    Json out = Json::object();
    out["name"] = object->name();
    if (ctx.withState) out["path"] = object->transform()->Path();
    out["tag"] = object->tag();
    out["active"] = object->activeSelf();
    if (ctx.withState) out["activeInHierarchy"] = object->activeInHierarchy();
    out["layer"] = json_write::Layer(object->layer());
    Json transform = WriteTransform(object->transform());
    if (ctx.withState) transform["worldPosition"] = json_write::Vector3Value(object->transform()->position());
    out["transform"] = std::move(transform);
    Json components = Json::array();
    // Starts at 1, so the component at index 0 is not listed; an object with no others gets no
    // "components" key.
    for (size_t i = 1; i < object->components().size(); ++i) components.push_back(DumpComponent(object->components()[i].get(), ctx));
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    // A child waiting to be destroyed is skipped together with everything below it.
    for (const Transform* child : object->transform()->children())
        if (!child->gameObject()->destroyPending()) children.push_back(DumpObject(child->gameObject(), ctx));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

Json DumpPrefs() {
    Json prefs = Json::object();
    // A closed store gives the same empty object as an open one without entries.
    if (!PrefStore::IsOpen()) return prefs;
    for (const PrefEntry& entry : PrefStore::Current().Entries())
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                // Stored directly, a float would widen to double and 0.1f would print as
                // 0.10000000149011612.
                if constexpr (std::is_same_v<V, float>)
                    prefs[entry.key] = json_write::Float(value);
                else
                    prefs[entry.key] = value;
            },
            entry.value);
    return prefs;
}

namespace {

// True when no element is an array or object, which holds for an empty array too.
bool IsFlat(const Json& value) {
    for (const Json& element : value)
        if (element.is_structured()) return false;
    return true;
}

// The caller has already indented the first line, so `depth` affects just the lines after it.
// {"a": [1, 2]} puts "a" on its own line, two spaces in, and keeps the flat list on that line.
void AppendText(const Json& value, int depth, std::string& out) {
    std::string indent(static_cast<size_t>(depth) * 2 + 2, ' ');
    std::string closing(static_cast<size_t>(depth) * 2, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, element] : value.items()) {
            out += indent + JsonText(Json(key)) + ": ";
            AppendText(element, depth + 1, out);
            // The counter goes up before the comparison, so the last entry gets no comma, which
            // JSON forbids there.
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else if (value.is_array() && !value.empty() && !IsFlat(value)) {
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += indent;
            AppendText(value[i], depth + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else if (value.is_array()) {
        // Flat arrays stay on one line; an empty one becomes "[]".
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + JsonText(value[i]);
        out += "]";
    } else {
        out += JsonText(value);
    }
}

}  // namespace

std::string DumpText(const Json& value) {
    std::string out;
    AppendText(value, 0, out);
    return out + "\n";
}

Json DumpState(const ComponentRegistry& registry, const SceneLoader* loader) {
    WriteContext ctx = MakeWriteContext(registry, loader, true);
    Json out = Json::object();
    Scene active = SceneManager::GetActiveScene();
    // Null until a scene has been loaded.
    out["scene"] = active.IsValid() ? Json{{"name", active.name}, {"buildIndex", active.buildIndex}} : Json(nullptr);
    Json objects = Json::array();
    // Roots that persist across scene loads are dumped too, in the same list as the scene's own.
    for (const GameObject* root : SceneAndPersistentRoots())
        if (!root->destroyPending()) objects.push_back(DumpObject(root, ctx));
    out["objects"] = std::move(objects);
    out["prefs"] = DumpPrefs();
    return out;
}

}  // namespace engine
