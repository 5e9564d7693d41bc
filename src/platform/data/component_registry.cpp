/*
 * Maps component classes to names and runs operations by name on live objects. Insert fills the
 * name and type indexes, which point into one list of entries. Call looks the operation up with
 * FindOperation, fits the argument to the kind it declares, then invokes it on the receiver found,
 * which may be a component of the target rather than the target itself. Conflicting registrations
 * throw, while calls that do not fit are logged and skipped.
 */
#include "platform/data/component_registry.h"

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/data/object_paths.h"

namespace engine {

const char* ArgumentKindName(EventArgument::Kind kind) {
    switch (kind) {
        case EventArgument::Kind::None: return "no";
        case EventArgument::Kind::Int: return "an int";
        case EventArgument::Kind::Float: return "a float";
        case EventArgument::Kind::Bool: return "a bool";
        case EventArgument::Kind::String: return "a string";
        case EventArgument::Kind::Object: return "an object";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "an unknown";
}

// Insert leaves the load, dump and check pointers null and only Add sets them, so the Transform
// entry made here has none to call.
ComponentRegistry::ComponentRegistry() {
    // The transform is loaded from an object's own "transform" entry; it is here so references
    // ("@Farm/Gate:Transform") and scripts can name it.
    Insert("Transform", TypeOf<Transform>(), typeid(Transform));

    OperationInfo setActive;
    setActive.name = "SetActive";
    setActive.argument = EventArgument::Kind::Bool;
    // The unchecked cast relies on FindOperation, which pairs objectOperations_ only with a
    // GameObject receiver and componentOperations_ only with a Component.
    setActive.invoke = [](Object* receiver, const EventArgument& a) { static_cast<GameObject*>(receiver)->SetActive(a.boolValue); };
    objectOperations_[setActive.name] = setActive;

    OperationInfo enabled;
    enabled.name = "enabled";
    enabled.argument = EventArgument::Kind::Bool;
    enabled.invoke = [](Object* receiver, const EventArgument& a) { static_cast<Component*>(receiver)->SetEnabled(a.boolValue); };
    componentOperations_[enabled.name] = enabled;
}

ComponentInfo& ComponentRegistry::Insert(std::string name, const ComponentType& type, const std::type_info& cls) {
    if (auto it = byType_.find(&type); it != byType_.end()) {
        if (it->second->name != name)
            throw std::logic_error("component class " + type.name + " is registered twice, as '" + it->second->name +
                                   "' and as '" + name + "'");
        return *it->second;
    }
    if (auto it = byName_.find(name); it != byName_.end())
        throw std::logic_error("two component classes are registered as '" + name + "' (" + classes_.at(it->second->type)->name() +
                               " and " + cls.name() + ")");
    // The maps and each TypeRegistration keep pointers or references to entries; a deque leaves
    // them valid when it grows at the end, where a vector could move them.
    ComponentInfo& info = infos_.emplace_back();
    info.name = std::move(name);
    info.type = &type;
    byName_[info.name] = &info;
    byType_[&type] = &info;
    classes_[&type] = &cls;
    return info;
}

const ComponentInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentInfo* ComponentRegistry::Find(const ComponentType& type) const {
    auto it = byType_.find(&type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    return names;
}

ComponentRegistry::FoundOperation ComponentRegistry::FindOperation(Object* target, std::string_view name) const {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (auto it = objectOperations_.find(name); it != objectOperations_.end()) return {&it->second, go};
        for (const auto& c : go->components()) {
            const ComponentInfo* info = InfoOf(c.get());
            // A component whose class is not registered is passed over, and the search goes on
            // with the next one.
            if (info == nullptr) continue;
            if (auto it = info->operations.find(name); it != info->operations.end()) return {&it->second, c.get()};
        }
        // componentOperations_ is not consulted for a scene object: "enabled" is found here only
        // if a component's class declares its own.
        return {};
    }
    if (auto* component = dynamic_cast<Component*>(target)) {
        if (const ComponentInfo* info = InfoOf(component))
            if (auto it = info->operations.find(name); it != info->operations.end()) return {&it->second, component};
        // Comes after the class's own operations, so a class can replace "enabled"; it also serves
        // components whose class is not registered.
        if (auto it = componentOperations_.find(name); it != componentOperations_.end()) return {&it->second, component};
    }
    return {};
}

bool ComponentRegistry::Call(Object* target, std::string_view operation, const EventArgument& argument) const {
    if (target == nullptr) return false;
    FoundOperation found = FindOperation(target, operation);
    if (found.operation == nullptr) {
        Log::Error("call of '", operation, "': ", DescribeTarget(target, *this), " has no such operation");
        return false;
    }
    const OperationInfo& op = *found.operation;
    EventArgument passed = argument;
    // A whole number where a float is wanted is the same value.
    if (op.argument == EventArgument::Kind::Float && argument.kind == EventArgument::Kind::Int) {
        passed.kind = EventArgument::Kind::Float;
        passed.floatValue = static_cast<float>(argument.intValue);
    }
    // An operation without an argument accepts any kind and ignores the value. For the others the
    // kinds must match: an Int 3 has become Float 3.0 by now, but a Float is not turned into an
    // Int.
    if (op.argument != EventArgument::Kind::None && passed.kind != op.argument) {
        Log::Error("call of '", operation, "' on ", DescribeTarget(target, *this), ": it takes ", ArgumentKindName(op.argument),
                   " argument, got ", ArgumentKindName(passed.kind));
        return false;
    }
    // A null object skips this test and reaches the operation as a null pointer.
    if (op.accepts && passed.objectValue && !op.accepts(passed.objectValue.get())) {
        Log::Error("call of '", operation, "' on ", DescribeTarget(target, *this), ": the argument is not a ", op.argumentType);
        return false;
    }
    op.invoke(found.receiver, passed);
    return true;
}

void ComponentRegistry::InstallAsEventDispatcher() const {
    // The lambda holds a plain pointer to this registry and drops Call's result, so a call that
    // does not fit shows only in the log, and one with a null target not even there.
    EventList::SetDispatcher([this](const EventCall& call) { Call(call); });
}

}  // namespace engine
