/*
 * Turns JSON documents into object trees in two stages: Stage builds a document under a
 * switched-off holder, and Commit copies the finished tree into the scene, so a document that
 * fails to build leaves the scene untouched. FileBuilder does the building and asks SceneLoader
 * for the templates that a file places or refers to. SceneLoader builds each of those with a
 * further FileBuilder, so the two recurse into each other; templates_ caches the finished roots
 * and loading_ lists the ones still being built. Errors travel inside as DataError and leave the
 * public loading methods as text, where an empty string means success.
 */
#include "platform/data/scene_loader.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <utility>

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/json_parse.h"
#include "platform/data/object_fields.h"
#include "platform/data/object_paths.h"

namespace engine {

namespace {

// "CowPen" becomes "templates/CowPen.json". The name goes in unchecked, so callers of LoadTemplate
// pass the result through IsSafeAssetName first.
std::string TemplateFile(std::string_view name) { return "templates/" + std::string(name) + ".json"; }
std::string PartFile(std::string_view name) { return "parts/" + std::string(name) + ".json"; }

GameObject* NewHolder(const std::string& name) {
    // Switched off, so a copy of it (the commit of a scene) wakes nothing until its roots are placed.
    return Engine::Get().CreateObject(name, nullptr, SceneMembership::Template, false);
}

// Returns a separate list, so that Commit can reparent the children while it walks them; walking
// children() directly would change the list under the loop.
std::vector<GameObject*> ChildrenOf(const GameObject* object) {
    std::vector<GameObject*> children;
    for (Transform* child : object->transform()->children()) children.push_back(child->gameObject());
    return children;
}

std::string Join(std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) text += std::string(text.empty() ? "" : ", ") + name;
    return text;
}

// The string_view on the left makes this a comparison of text; two const char* would compare
// addresses.
bool Contains(std::initializer_list<const char*> names, std::string_view key) {
    return std::any_of(names.begin(), names.end(), [key](const char* name) { return key == name; });
}

const std::initializer_list<const char*> kObjectKeys = {"name", "tag", "active", "layer", "transform", "components", "children"};
// Has no "components", while kObjectKeys has no "overrides" or "grid"; CheckKeys gives these
// mix-ups messages of their own.
const std::initializer_list<const char*> kInstanceKeys = {"template", "name",      "tag",  "active", "layer",
                                                          "transform", "overrides", "grid", "children"};
// Both passes use this choice: pass 1 to find the class name, pass 2 to tell load which key held
// it. With {"component": "A", "type": "B"} the class is A and "type" is left to be read as a
// field.
const char* ComponentTypeKey(const Json& component) { return component.contains("component") ? "component" : "type"; }

const std::initializer_list<const char*> kIncludeKeys = {"include", "overrides"};
const std::initializer_list<const char*> kOverrideKeys = {"path", "type", "field", "value"};
const std::initializer_list<const char*> kGridKeys = {"rows", "columns", "spacing"};

// Matches the exact class by the address of its type record, so a derived component is not found
// under its base's name. With two components of one class the first is returned.
Component* ComponentOfType(const GameObject* object, const ComponentInfo& info) {
    for (const auto& c : object->components())
        if (&c->type() == info.type) return c.get();
    return nullptr;
}

// Builds one file's objects under a holder, in two passes: first every object and component (so
// every path a reference can name exists), then the fields, overrides and rule checks.
class FileBuilder final : public ReferenceScope {
public:
    // Hands itself to ctx_ as the reference scope, so that paths and template names met while
    // fields are read come back to FindObject and FindTemplate.
    FileBuilder(SceneLoader& loader, const std::string& file, GameObject* holder)
        : loader_(loader), holder_(holder), ctx_{file, loader.registry(), *this}, checks_{file} {}

    // The entries collected in pass 1 point into `document`, so it must stay alive and unchanged
    // until this returns. A builder serves one document, since the collected lists and the object
    // count are not reset.
    void Build(const Json& document, bool singleRoot) {
        singleRoot_ = singleRoot;
        try {
            BuildDocument(document, singleRoot);
        } catch (const Json::exception& e) {
            // The reads check each value's kind first; whatever the library still refuses is bad data.
            throw DataError(ctx_.file, "", e.what());
        }
    }

    // roots_ is set between the two passes, so object paths can be resolved in pass 2 only.
    GameObject* FindObject(std::string_view path) const override { return FindByPath(roots_, path); }
    GameObject* FindTemplate(std::string_view name) override { return loader_.TemplateForReference(name); }

private:
    void BuildDocument(const Json& document, bool singleRoot) {
        BuildObjectsOf(document, singleRoot, holder_->transform());
        // Taken after pass 1, when the top-level objects of included parts are already among the
        // holder's children and can be named like the file's own.
        roots_ = ChildrenOf(holder_);
        Fill();
    }

    // A file's {"objects": [...]}, built under `parent`.
    void BuildObjectsOf(const Json& document, bool singleRoot, Transform* parent) {
        JsonPath root;
        if (!document.is_object()) json_read::FailExpected(ctx_, root, "an object {\"objects\": [...]}", document);
        for (const auto& [key, value] : document.items())
            if (key != "objects") {
                JsonPath here(root, key);
                ctx_.Fail(here, "unknown key '" + key + "' (a file holds \"objects\")");
            }
        auto objects = document.find("objects");
        if (objects == document.end()) ctx_.Fail(root, "a file needs \"objects\"");
        JsonPath objectsAt(root, "objects");
        // LoadTemplate takes the holder's first child without asking whether there is one, so an
        // empty list has to fail here. A value that is no array passes this test and is refused by
        // BuildList.
        if (singleRoot && objects->is_array() && objects->size() != 1)
            ctx_.Fail(objectsAt, "a template file holds exactly one object, this one holds " + std::to_string(objects->size()));
        BuildList(*objects, objectsAt, parent);
    }

    // Each entry keeps the file it was read from: a scene's included parts are read in its build.
    struct ComponentEntry {
        // Not owned: points into the document given to Build or into an element of parts_.
        const Json* json;
        std::string file;
        // The place is kept as text, and pass 2 builds a new JsonPath from it to go on reporting
        // exact positions.
        std::string pointer;
        Component* component;
        const ComponentInfo* info;
    };
    // The overrides of a template copy (`copy`, paths from its root) or of an included part (`partRoots`,
    // paths from one of its roots); `source` names either in messages ("template Pen", "part FarmBase").
    struct InstanceEntry {
        const Json* overrides;
        std::string file;
        std::string pointer;
        // Null marks the entry as an included part; OverrideTarget picks the way to resolve paths
        // by this.
        GameObject* copy;
        std::vector<GameObject*> partRoots;
        std::string source;
    };
    // The defaults describe a 1 x 1 grid, so an entry without "grid" takes the same loop in
    // BuildInstance and yields one copy.
    struct Grid {
        int rows = 1, columns = 1;
        float spacingX = 1, spacingZ = 1;
        // Widened before multiplying: the largest grid ReadGrid asks for, 100000 x 100000, is
        // 10,000,000,000 and would overflow a 32-bit int before CountObjects could refuse it.
        std::int64_t count() const { return std::int64_t{rows} * columns; }
    };

    // ---------------------------------------------------------------- pass 1: objects

    void BuildList(const Json& list, const JsonPath& at, Transform* parent) {
        if (!list.is_array()) json_read::FailExpected(ctx_, at, "a list of objects", list);
        for (size_t i = 0; i < list.size(); ++i) {
            JsonPath here(at, i);
            const Json& entry = list[i];
            if (!entry.is_object()) json_read::FailExpected(ctx_, here, "an object", entry);
            // The order of the tests decides for mixed entries: one with both "include" and
            // "template" is taken as an include, whose key check then refuses "template".
            if (entry.contains("include"))
                BuildInclude(entry, here, parent);
            else if (entry.contains("template"))
                BuildInstance(entry, here, parent);
            else
                BuildPlain(entry, here, parent);
        }
    }

    void CheckKeys(const Json& entry, const JsonPath& at, std::initializer_list<const char*> allowed, const char* what) {
        for (const auto& [key, value] : entry.items()) {
            // Permitted keys leave first, so the hints below appear only where the key does not
            // belong: "grid" is fine on an instance and gets its hint on a plain object.
            if (Contains(allowed, key)) continue;
            JsonPath here(at, key);
            if (key == "overrides" || key == "grid") ctx_.Fail(here, "'" + key + "' needs a \"template\"");
            if (key == "components")
                ctx_.Fail(here, "a template instance cannot add components (give them to the template or to a child)");
            ctx_.Fail(here, "unknown key '" + key + "' of " + what + " (expected " + Join(allowed) + ")");
        }
    }

    // Tag, active flag, layer and transform, as an object entry or an instance entry gives them.
    void ReadCommon(GameObject* object, const Json& entry, const JsonPath& at) {
        // Only keys that are present are read, so a template copy keeps the template's own tag,
        // active flag and layer where the instance entry is silent.
        for (const char* key : {"tag", "active", "layer"})
            if (auto it = entry.find(key); it != entry.end()) {
                JsonPath here(at, key);
                // The same place is passed for the field and for its value because here the key is
                // the field; an override has a separate spot for each.
                ReadObjectField(object, key, *it, ctx_, here, here);
            }
        if (auto it = entry.find("transform"); it != entry.end()) {
            JsonPath here(at, "transform");
            ReadTransform(object->transform(), *it, ctx_, here);
        }
    }

    void BuildPlain(const Json& entry, const JsonPath& at, Transform* parent) {
        CheckKeys(entry, at, kObjectKeys, "an object");
        auto name = entry.find("name");
        if (name == entry.end()) ctx_.Fail(at, "an object needs a \"name\"");
        // Counted before the object is created, so the limit stops the build instead of reporting
        // an excess already made.
        CountObjects(1, at);
        JsonPath nameAt(at, "name");
        // Created as template objects, even for a scene file; Commit makes the scene objects by
        // copying them.
        GameObject* object =
            Engine::Get().CreateObject(json_read::String(*name, ctx_, nameAt), parent, SceneMembership::Template);
        ReadCommon(object, entry, at);
        if (auto list = entry.find("components"); list != entry.end()) {
            JsonPath listAt(at, "components");
            if (!list->is_array()) json_read::FailExpected(ctx_, listAt, "a list of components", *list);
            for (size_t i = 0; i < list->size(); ++i) {
                JsonPath here(listAt, i);
                AddComponent(object, (*list)[i], here);
            }
        }
        if (auto children = entry.find("children"); children != entry.end()) {
            JsonPath childrenAt(at, "children");
            BuildList(*children, childrenAt, object->transform());
        }
    }

    void AddComponent(GameObject* object, const Json& entry, const JsonPath& at) {
        if (!entry.is_object()) json_read::FailExpected(ctx_, at, "a component {\"type\": ...}", entry);
        // A class with a field called "type" (a drop area's product type) is named by "component".
        const char* typeKey = ComponentTypeKey(entry);
        auto type = entry.find(typeKey);
        if (type == entry.end()) ctx_.Fail(at, "a component needs a \"type\"");
        JsonPath typeAt(at, typeKey);
        const std::string& name = json_read::String(*type, ctx_, typeAt);
        const ComponentInfo* info = ctx_.registry.Find(name);
        if (info == nullptr) ctx_.Fail(typeAt, "unknown component type '" + name + "'");
        if (info->load == nullptr) ctx_.Fail(typeAt, "'" + name + "' is given by the object's \"transform\" entry, not as a component");
        Component* component = object->AddComponent(*info->type);
        // Only noted here and filled in pass 2. The order is that of the file, with an object's
        // components ahead of those of its children.
        components_.push_back({&entry, ctx_.file, at.Text(), component, info});
    }

    Grid ReadGrid(const Json& entry, const JsonPath& at) {
        Grid grid;
        auto it = entry.find("grid");
        if (it == entry.end()) return grid;
        JsonPath gridAt(at, "grid");
        if (!it->is_object()) json_read::FailExpected(ctx_, gridAt, "a grid {\"rows\", \"columns\", \"spacing\"}", *it);
        for (const auto& [key, value] : it->items())
            if (!Contains(kGridKeys, key)) {
                JsonPath here(gridAt, key);
                ctx_.Fail(here, "unknown key '" + key + "' of a grid (expected " + Join(kGridKeys) + ")");
            }
        // Once "grid" is present both counts are required, each read with the limits 1 and 100000;
        // only "spacing" may be left out, which leaves 1 on both axes.
        auto count = [&](const char* key) {
            auto value = it->find(key);
            if (value == it->end()) ctx_.Fail(gridAt, std::string("a grid needs \"") + key + "\"");
            JsonPath here(gridAt, key);
            return static_cast<int>(json_read::Integer(*value, ctx_, here, 1, 100000));
        };
        grid.rows = count("rows");
        grid.columns = count("columns");
        if (auto spacing = it->find("spacing"); spacing != it->end()) {
            JsonPath here(gridAt, "spacing");
            // A single number serves both axes: 2.5 sets spacingX and spacingZ to 2.5. A pair is
            // read as a Vector2 whose y becomes the distance between rows along z.
            if (spacing->is_number()) {
                grid.spacingX = grid.spacingZ = static_cast<float>(json_read::Number(*spacing, ctx_, here));
            } else {
                Vector2 s = json_read::Vector2Value(*spacing, ctx_, here);
                grid.spacingX = s.x;
                grid.spacingZ = s.y;
            }
        }
        return grid;
    }

    void BuildInstance(const Json& entry, const JsonPath& at, Transform* parent) {
        CheckKeys(entry, at, kInstanceKeys, "a template instance");
        JsonPath templateAt(at, "template");
        const std::string& templateName = json_read::String(entry["template"], ctx_, templateAt);
        // May load and build the template first, with another FileBuilder. Its components are
        // filled by then, so the copies below add nothing to components_.
        GameObject* source = loader_.TemplateForCopy(templateName, ctx_, templateAt);
        Grid grid = ReadGrid(entry, at);
        std::string name = source->name();
        if (auto it = entry.find("name"); it != entry.end()) {
            JsonPath nameAt(at, "name");
            name = json_read::String(*it, ctx_, nameAt);
        }
        const Json* overrides = nullptr;
        if (auto it = entry.find("overrides"); it != entry.end()) {
            JsonPath overridesAt(at, "overrides");
            if (!it->is_array()) json_read::FailExpected(ctx_, overridesAt, "a list of overrides", *it);
            overrides = &*it;
        }
        JsonPath gridAt(at, "grid");
        // Charges the whole grid before the first copy: 10 rows by 20 columns of a 6-object
        // template add 10 * 20 * 6 = 1200. Objects under the entry's "children" are not in this
        // figure; BuildList charges them again for each copy.
        CountObjects(grid.count() * TreeSize(source), entry.contains("grid") ? gridAt : at);
        std::string pointer = at.Text();
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column) {
                GameObject* copy = Engine::Get().Instantiate(source, parent);
                // Numbers run along a row first. With 3 columns, row 1 and column 2 give 1 * 3 + 2
                // = 5, so "Pen" becomes "Pen (5)". A 1 x 1 grid keeps the plain name.
                std::int64_t index = std::int64_t{row} * grid.columns + column;
                copy->SetName(grid.count() > 1 ? name + " (" + std::to_string(index) + ")" : name);
                ReadCommon(copy, entry, at);
                // Must follow ReadCommon, which may set the position: the offset is added to what
                // the template or the entry gave. From x = 10 with spacing 2, column 3 lands at 10
                // + 3 * 2 = 16.
                if (grid.count() > 1) {
                    Transform* t = copy->transform();
                    t->SetLocalPosition(t->localPosition() +
                                        Vector3(static_cast<float>(column) * grid.spacingX, 0, static_cast<float>(row) * grid.spacingZ));
                }
                if (auto children = entry.find("children"); children != entry.end()) {
                    JsonPath childrenAt(at, "children");
                    BuildList(*children, childrenAt, copy->transform());
                }
                // Queued after the children, so overrides of instances nested in this entry are
                // applied before its own. Each copy of a grid gets its own record pointing at the
                // same list.
                if (overrides) instances_.push_back({overrides, ctx_.file, pointer, copy, {}, "template " + templateName});
            }
    }

    // A scene part (parts/<name>.json): its objects are built where the entry stands, as if the
    // scene wrote them there, so references between the scene and the part resolve both ways.
    void BuildInclude(const Json& entry, const JsonPath& at, Transform* parent) {
        JsonPath includeAt(at, "include");
        // singleRoot_ is a member because this has to hold at any depth of a template file, while
        // BuildList is not told what kind of file it is in.
        if (singleRoot_) ctx_.Fail(includeAt, "a template cannot include a scene part (place a template instead)");
        CheckKeys(entry, at, kIncludeKeys, "an include");
        const std::string& name = json_read::String(entry["include"], ctx_, includeAt);
        // Looks only at the parts still open, so including one part twice side by side is allowed.
        // If A includes B and B includes A, including_ holds A and B and the message reads "A -> B
        // -> A".
        if (std::find(including_.begin(), including_.end(), name) != including_.end()) {
            std::string chain;
            for (const std::string& open : including_) chain += open + " -> ";
            ctx_.Fail(includeAt, "include cycle: " + chain + name);
        }
        if (!IsSafeAssetName(PartFile(name))) ctx_.Fail(includeAt, "bad part name '" + name + "'");
        std::optional<std::string> text = loader_.assets().Read(PartFile(name));
        std::string partFile = loader_.assets().DisplayName(PartFile(name));
        if (!text) ctx_.Fail(includeAt, "unknown part '" + name + "' (no file " + partFile + ")");
        const Json& part = parts_.emplace_back(ParseJson(*text, partFile));

        // A copy and not a reference, because ctx_.file is overwritten two steps further on.
        const std::string outerFile = ctx_.file;
        // Marks where the part's objects begin among the parent's children. With 3 children before
        // and 5 after, the part's roots are those at 3 and 4; without this mark, overrides could
        // reach siblings that the part did not bring.
        const int before = parent->childCount();
        including_.push_back(name);
        // Errors and recorded entries must name the part's file while it is built, and the outer
        // file again afterwards; ctx_ and checks_ are switched together so that read errors and
        // rule errors agree.
        ctx_.file = checks_.file = partFile;
        BuildObjectsOf(part, false, parent);
        ctx_.file = checks_.file = outerFile;
        including_.pop_back();

        if (auto it = entry.find("overrides"); it != entry.end()) {
            JsonPath overridesAt(at, "overrides");
            if (!it->is_array()) json_read::FailExpected(ctx_, overridesAt, "a list of overrides", *it);
            std::vector<GameObject*> roots;
            for (int i = before; i < parent->childCount(); ++i) roots.push_back(parent->GetChild(i)->gameObject());
            // Queued after the part's own instances, so an override here is applied after those
            // written inside the part. The file name is the outer one again, since that is where
            // this list stands.
            instances_.push_back({&*it, ctx_.file, at.Text(), nullptr, std::move(roots), "part " + name});
        }
    }

    // Stops a file (a huge grid, above all) before it builds more objects than kMaxObjectsPerFile.
    void CountObjects(std::int64_t more, const JsonPath& at) {
        // One running total per builder, to which included parts add as well. Reaching the limit
        // exactly is still accepted.
        created_ += more;
        if (created_ > kMaxObjectsPerFile)
            ctx_.Fail(at, "the file would create " + std::to_string(created_) + " objects, more than the " +
                              std::to_string(kMaxObjectsPerFile) + " one file may");
    }

    // Counts the root and everything below it, so a root with two children, one of which has a
    // child, gives 4. It keeps its own stack instead of recursing, so a deep tree does not use up
    // the call stack.
    static std::int64_t TreeSize(const GameObject* root) {
        std::int64_t size = 0;
        std::vector<const Transform*> open = {root->transform()};
        while (!open.empty()) {
            const Transform* at = open.back();
            open.pop_back();
            ++size;
            for (const Transform* child : at->children()) open.push_back(child);
        }
        return size;
    }

    // ---------------------------------------------------------------- pass 2: fields

    void Fill() {
        // Fields come before overrides, because an override has to replace what the file wrote.
        // Each component is checked right after its own load, when components later in the list
        // are still unfilled.
        for (const ComponentEntry& entry : components_) {
            ctx_.file = checks_.file = entry.file;
            JsonPath at(entry.pointer);
            entry.info->load(entry.component, *entry.json, ctx_, at, entry.info->name, ComponentTypeKey(*entry.json));
            entry.info->check(entry.component, checks_, at);
        }
        // Overrides run in the order they were queued, inner entries before the ones around them,
        // and a list runs from top to bottom, so the outermost and last one has the final say on a
        // field.
        for (const InstanceEntry& instance : instances_) {
            ctx_.file = checks_.file = instance.file;
            JsonPath at(instance.pointer);
            JsonPath list(at, "overrides");
            for (size_t i = 0; i < instance.overrides->size(); ++i) {
                JsonPath here(list, i);
                ApplyOverride(instance, (*instance.overrides)[i], here);
            }
        }
    }

    void ApplyOverride(const InstanceEntry& instance, const Json& entry, const JsonPath& at) {
        if (!entry.is_object())
            json_read::FailExpected(ctx_, at, "an override {\"path\", \"type\", \"field\", \"value\"}", entry);
        for (const auto& [key, value] : entry.items())
            if (!Contains(kOverrideKeys, key)) {
                JsonPath here(at, key);
                ctx_.Fail(here, "unknown key '" + key + "' of an override (expected " + Join(kOverrideKeys) + ")");
            }
        // "path" is missing from this list on purpose: OverrideTarget accepts its absence for a
        // template copy and refuses it for a part.
        for (const char* key : {"type", "field", "value"})
            if (!entry.contains(key)) ctx_.Fail(at, std::string("an override needs \"") + key + "\"");
        JsonPath typeAt(at, "type"), fieldAt(at, "field"), valueAt(at, "value");
        std::string where;
        GameObject* target = OverrideTarget(instance, entry, at, where);
        const std::string& type = json_read::String(entry["type"], ctx_, typeAt);
        const std::string& field = json_read::String(entry["field"], ctx_, fieldAt);
        const Json& value = entry["value"];
        // "GameObject" and "Transform" are handled before the registry is asked, as their values
        // are set through the object itself and not through a registered loader.
        if (type == "GameObject") {
            ReadObjectField(target, field, value, ctx_, fieldAt, valueAt);
            return;
        }
        if (type == "Transform") {
            ReadTransformField(target->transform(), field, value, ctx_, fieldAt, valueAt);
            return;
        }
        const ComponentInfo* info = ctx_.registry.Find(type);
        if (info == nullptr) ctx_.Fail(typeAt, "unknown component type '" + type + "'");
        Component* component = ComponentOfType(target, *info);
        if (component == nullptr) ctx_.Fail(typeAt, where + " has no " + type);
        // Only the changed field is loaded and then checked, and a broken rule is reported at the
        // override's value, not at the place in the template or part that held the old one.
        info->loadField(component, field, value, ctx_, fieldAt, valueAt, info->name);
        info->checkField(component, field, checks_, valueAt);
    }

    // The object an override's "path" names: in a template copy, from its root (the root itself
    // when left out); in an included part, from one of the part's roots (a part has no one root).
    GameObject* OverrideTarget(const InstanceEntry& instance, const Json& entry, const JsonPath& at, std::string& where) {
        // `where` is filled in for the caller, which needs it only for the message that the object
        // lacks the component. A missing path and an empty one are treated alike.
        JsonPath pathAt(at, "path");
        auto path = entry.find("path");
        const std::string text = path == entry.end() ? std::string() : json_read::String(*path, ctx_, pathAt);
        if (instance.copy == nullptr) {
            if (text.empty()) ctx_.Fail(at, "an override of a part needs a \"path\" from one of its roots");
            GameObject* found = FindByPath(instance.partRoots, text);
            if (found == nullptr) ctx_.Fail(pathAt, instance.source + " has no object '" + text + "'");
            where = "'" + text + "' in " + instance.source;
            return found;
        }
        if (text.empty()) {
            where = "the root of " + instance.source;
            return instance.copy;
        }
        Transform* found = instance.copy->transform()->Find(text);
        if (found == nullptr) ctx_.Fail(pathAt, instance.source + " has no object '" + text + "'");
        where = "'" + text + "' in " + instance.source;
        return found->gameObject();
    }

    SceneLoader& loader_;
    GameObject* holder_;
    ReadContext ctx_;
    CheckContext checks_;
    std::vector<GameObject*> roots_;
    std::vector<ComponentEntry> components_;
    std::vector<InstanceEntry> instances_;
    // A deque keeps its elements in place when one is added at the end; in a vector, a second
    // include could move the first part and leave the recorded Json pointers dangling.
    std::deque<Json> parts_;  // the included parts' documents, which the entries point into
    std::vector<std::string> including_;  // the parts being built, outermost first
    bool singleRoot_ = false;
    std::int64_t created_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- staged scenes

StagedScene::StagedScene(GameObject* holder) : holder_(holder) {}
// The source gives up the holder, so that only one of the two destroys it.
StagedScene::StagedScene(StagedScene&& other) noexcept : holder_(other.holder_) { other.holder_ = nullptr; }
StagedScene& StagedScene::operator=(StagedScene&& other) noexcept {
    // Without this test, assigning a StagedScene to itself would destroy its own tree and leave it
    // empty.
    if (this != &other) {
        if (GameObject* old = holder_.get()) Engine::Get().Destroy(old);
        holder_ = other.holder_;
        other.holder_ = nullptr;
    }
    return *this;
}
// A scene that was staged but not committed takes its objects with it. The handle yields null
// after a move or once the holder is gone, and then there is nothing to do.
StagedScene::~StagedScene() {
    if (GameObject* holder = holder_.get()) Engine::Get().Destroy(holder);
}

// ---------------------------------------------------------------- loader

SceneLoader::SceneLoader(const ComponentRegistry& registry, std::shared_ptr<const AssetSource> assets)
    : registry_(registry), assets_(std::move(assets)) {}

// Returns the error text, or an empty string on success; `text` is set only on success.
std::string SceneLoader::ReadFile(const std::string& relativeFile, std::string& text) const {
    try {
        std::optional<std::string> read = assets_->Read(relativeFile);
        if (!read) return FormatDataError(assets_->DisplayName(relativeFile), "", "no such file");
        text = std::move(*read);
        return {};
    } catch (const DataError& e) {
        return e.what();
    }
}

std::string SceneLoader::Parse(const std::string& text, const std::string& displayName, Json& document) {
    try {
        document = ParseJson(text, displayName);
        return {};
    } catch (const DataError& e) {
        return e.what();
    }
}

// `staged` is replaced only on success, so a failed attempt leaves what the caller had staged
// before. Templates that finished loading on the way stay cached even when the document itself
// fails.
std::string SceneLoader::Stage(const Json& document, const std::string& displayName, StagedScene& staged) {
    StagedScene fresh(NewHolder("scene " + displayName));
    try {
        FileBuilder builder(*this, displayName, fresh.holder_.get());
        builder.Build(document, false);
    } catch (const DataError& e) {
        return e.what();  // `fresh` takes the half-built objects with it
    }
    // If `staged` already held a scene, the assignment destroys that one.
    staged = std::move(fresh);
    return {};
}

// An empty `staged` gives an empty list, and so does a second call, because the first one clears
// it.
std::vector<GameObject*> SceneLoader::Commit(StagedScene& staged) {
    GameObject* holder = staged.holder_.get();
    if (holder == nullptr) return {};
    // One copy of the whole staged tree turns it into scene objects and remaps every reference
    // between them; the copy's holder is switched off, so nothing wakes until each root is placed.
    GameObject* live = Engine::Get().Instantiate(holder, nullptr);
    std::vector<GameObject*> roots = ChildrenOf(live);
    std::vector<bool> active;
    for (GameObject* root : roots) {
        // The flag is remembered and the root switched off before it leaves the inactive holder;
        // detached while still on, it could wake with its siblings not yet in place.
        active.push_back(root->activeSelf());
        root->SetActive(false);
        root->transform()->SetParent(nullptr, false);
    }
    // The roots are detached by now, so this removes only the empty holder of the copy; any
    // earlier it would take them along.
    Engine::Get().Destroy(live);
    // Assigning an empty scene destroys the staged originals, which the copy has replaced.
    staged = StagedScene();
    // A separate loop, so that the first object to wake finds the other roots already detached.
    // Roots written as inactive stay off but are still returned.
    for (size_t i = 0; i < roots.size(); ++i)
        if (active[i]) roots[i]->SetActive(true);
    return roots;
}

// Each step runs only while the error is empty, so a result with an error has no roots and nothing
// was added to the scene.
SceneLoadResult SceneLoader::LoadText(const std::string& text, const std::string& displayName) {
    SceneLoadResult result;
    Json document;
    StagedScene staged;
    result.error = Parse(text, displayName, document);
    if (result.error.empty()) result.error = Stage(document, displayName, staged);
    if (result.error.empty()) result.roots = Commit(staged);
    return result;
}

SceneLoadResult SceneLoader::Load(const std::string& relativeFile) {
    std::string text;
    std::string error = ReadFile(relativeFile, text);
    if (!error.empty()) return {error, {}};
    return LoadText(text, assets_->DisplayName(relativeFile));
}

// ---------------------------------------------------------------- templates

GameObject* SceneLoader::Template(std::string_view name, std::string& error) {
    // A null result comes with a message on each path: a bad name, a missing file, or the text of
    // the DataError thrown while building.
    error.clear();
    try {
        if (!IsSafeAssetName(TemplateFile(name))) {
            error = "bad template name '" + std::string(name) + "'";
            return nullptr;
        }
        GameObject* root = LoadTemplate(std::string(name));
        if (root == nullptr) error = FormatDataError(assets_->DisplayName(TemplateFile(name)), "", "no such template file");
        return root;
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    }
}

// Searches by pointer through the loaded templates, so it recognises only a template's own root:
// an object inside it, or a scene copy of it, gives an empty name.
std::string SceneLoader::TemplateName(const GameObject* root) const {
    for (const auto& [name, loaded] : templates_)
        if (loaded.get() == root) return name;
    return {};
}

// Pointers obtained from Template are invalid after this, and the next request for a name reads
// its file again.
void SceneLoader::ClearTemplates() {
    for (auto& [name, root] : templates_)
        if (GameObject* object = root.get()) Engine::Get().Destroy(object);
    templates_.clear();
}

std::string SceneLoader::StageWithFreshTemplates(const Json& document, const std::string& displayName,
                                                 StagedScene& staged) {
    // With the cache set aside, Stage has to read each template it needs from the assets again, so
    // changed template files take effect.
    auto previous = std::exchange(templates_, {});
    std::string error = Stage(document, displayName, staged);
    // After the swap `previous` holds the set to discard: the old templates on success, the newly
    // loaded ones on failure. The loop below serves both cases.
    if (!error.empty()) std::swap(templates_, previous);
    for (auto& [name, root] : previous)
        if (GameObject* object = root.get()) Engine::Get().Destroy(object);
    return error;
}

// A template still being built must not be copied, since the copy would be incomplete and the
// recursion endless. With Farm, Pen and Trough loading and Trough placing Pen, the chain starts at
// Pen: "Pen -> Trough -> Pen".
GameObject* SceneLoader::TemplateForCopy(std::string_view name, const ReadContext& ctx, const JsonPath& at) {
    for (size_t i = 0; i < loading_.size(); ++i) {
        if (loading_[i].name != name) continue;
        std::string chain;
        for (size_t j = i; j < loading_.size(); ++j) chain += loading_[j].name + " -> ";
        ctx.Fail(at, "template cycle: " + chain + std::string(name));
    }
    if (loading_.size() >= kMaxTemplateDepth)
        ctx.Fail(at, "templates placed inside one another more than " + std::to_string(kMaxTemplateDepth) + " deep");
    if (!IsSafeAssetName(TemplateFile(name))) ctx.Fail(at, "bad template name '" + std::string(name) + "'");
    GameObject* root = LoadTemplate(std::string(name));
    if (root == nullptr)
        ctx.Fail(at, "unknown template '" + std::string(name) + "' (no file " + assets_->DisplayName(TemplateFile(name)) + ")");
    return root;
}

GameObject* SceneLoader::TemplateForReference(std::string_view name) {
    // A template may refer to itself, or to one that is placing it: the root being built is enough.
    for (const Loading& loading : loading_)
        if (loading.name == name) {
            GameObject* holder = loading.holder.get();
            // The root under the holder is the object LoadTemplate later detaches and caches, so
            // the pointer stays good after the build. It is null while there is no root yet: if
            // the top object of template A is a copy of B, B is built first, and a reference in B
            // to A finds nothing.
            return holder && holder->transform()->childCount() > 0 ? holder->transform()->GetChild(0)->gameObject() : nullptr;
        }
    if (!IsSafeAssetName(TemplateFile(name))) return nullptr;
    // A reference loads the template it names, which may refer to the next one: the same recursion
    // as placing, with the same limit (the reading code knows the value's pointer, this does not).
    if (loading_.size() >= kMaxTemplateDepth && templates_.find(name) == templates_.end())
        throw DataError(assets_->DisplayName(TemplateFile(loading_.back().name)), "",
                        "templates referring to one another more than " + std::to_string(kMaxTemplateDepth) +
                            " deep (at 'template:" + std::string(name) + "')");
    return LoadTemplate(std::string(name));
}

// Returns null only when there is no such file; bad content throws DataError.
GameObject* SceneLoader::LoadTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        if (GameObject* root = it->second.get()) return root;
        templates_.erase(it);  // the engine was reset since
    }
    std::string relative = TemplateFile(name);
    std::optional<std::string> text = assets_->Read(relative);
    if (!text) return nullptr;
    std::string displayName = assets_->DisplayName(relative);
    Json document = ParseJson(*text, displayName);
    GameObject* holder = NewHolder("template " + name);
    // Entered before building, so that requests made from inside the build can detect a cycle or
    // find the unfinished root through its holder.
    loading_.push_back({name, holder});
    try {
        FileBuilder builder(*this, displayName, holder);
        builder.Build(document, true);
    } catch (...) {
        loading_.pop_back();
        Engine::Get().Destroy(holder);
        throw;
    }
    loading_.pop_back();
    GameObject* root = holder->transform()->GetChild(0)->gameObject();
    // Detached before the holder is destroyed, which would otherwise take the root with it.
    root->transform()->SetParent(nullptr, false);
    Engine::Get().Destroy(holder);
    // Cached only now, after both passes succeeded, so later requests do not get a template that
    // failed halfway.
    templates_[name] = root;
    return root;
}

}  // namespace engine
