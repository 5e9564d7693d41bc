/*
 * Sets or reads the fields of one object at run time, using the loader's own readers and writers.
 * EditField tries the target as a GameObject, a Transform and a Component in turn; only the
 * component path checks declared rules, takes back a refused value and ends in OnValidate.
 * Problems arrive as DataError and leave as plain text. FieldValues gives the current values by
 * name and also serves EditField as its snapshot.
 */
#include "platform/data/field_edit.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_error.h"
#include "platform/data/json_write.h"
#include "platform/data/object_fields.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"
#include "platform/data/state_dump.h"

namespace engine {

namespace {

// References in an edited value name what is live now.
class LiveScope final : public ReferenceScope {
public:
    GameObject* FindObject(std::string_view path) const override { return FindSceneObject(path); }
    GameObject* FindTemplate(std::string_view name) override {
        SceneLoader* loader = SceneManager::loader();
        // Without a loader there are no templates to name, so the reference finds nothing.
        return loader ? loader->TemplateForReference(name) : nullptr;
    }
};

}  // namespace

std::string EditField(Object* target, std::string_view field, const Json& value, const ComponentRegistry& registry) {
    LiveScope scope;
    // The file name stays empty, as does the path below, because only the problem text is
    // returned.
    ReadContext ctx{"", registry, scope};
    JsonPath at;
    try {
        // dynamic_cast gives null for a null target as well, so that case ends at "nothing to
        // edit".
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            ReadObjectField(object, field, value, ctx, at, at);
        } else if (auto* transform = dynamic_cast<Transform*>(target)) {
            ReadTransformField(transform, field, value, ctx, at, at);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            const ComponentInfo* info = registry.InfoOf(component);
            if (info == nullptr) return "'" + DescribeTarget(component, registry) + "' is of no registered class";
            // Taken before the read: checkField works on the component itself, so the new value
            // has to be in place before it can be judged.
            Json before = FieldValues(component, registry);
            info->loadField(component, field, value, ctx, at, at, info->name);
            try {
                info->checkField(component, field, CheckContext{ctx.file}, at);
            } catch (const DataError&) {
                // The rule refused what was read: the field takes back what it held.
                if (before.contains(field))
                    info->loadField(component, field, before[std::string(field)], ctx, at, at, info->name);
                // Passes the rule's error on to the outer handler, which turns it into the
                // returned text, and skips OnValidate.
                throw;
            }
            component->OnValidate();
        } else {
            return "nothing to edit";
        }
    } catch (const DataError& e) {
        // what() would begin with ": " here, since the file name is empty.
        return e.problem();
    }
    return {};
}

Json FieldValues(const Object* target, const ComponentRegistry& registry) {
    WriteContext ctx = MakeWriteContext(registry, SceneManager::loader(), false);
    if (auto* object = dynamic_cast<const GameObject*>(target))
        return Json{{"name", object->name()},
                    {"tag", object->tag()},
                    {"active", object->activeSelf()},
                    {"layer", json_write::Layer(object->layer())}};
    if (auto* transform = dynamic_cast<const Transform*>(target)) return WriteTransform(transform);
    // Stays an empty object for a null target, an unregistered component or a class without a dump
    // function.
    Json fields = Json::object();
    if (auto* component = dynamic_cast<const Component*>(target))
        if (const ComponentInfo* info = registry.InfoOf(component); info && info->dump)
            info->dump(component, fields, ctx);
    return fields;
}

}  // namespace engine
