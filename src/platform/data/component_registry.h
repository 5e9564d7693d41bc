#pragma once
// The component registry: every component class that files may name, with its name, how to make
// one, how to load, check and dump its fields (all through its one Describe function), and the
// operations authored event lists may call by name. One line per class:
//
//   registry.Add<PlayerController>().Operation("SetSpeed", &PlayerController::SetSpeed);
//   registry.Add<CowPanel>().Operation("SelectCow", &CowPanel::SelectCow).Operation("Close", &CowPanel::Close);
//   registry.Add<ParticleSystem>().Operation("Play", [](ParticleSystem& p) { p.Play(); });  // default arguments
//
// An operation is a member function with no argument or one bool, integer, float, string or object
// pointer (GameObject*, a component class or an interface) argument; its result is ignored.
// Every scene object offers SetActive(bool) and every component enabled(bool).
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/data/field_checks.h"
#include "platform/data/json_read.h"
#include "platform/data/json_write.h"

namespace engine {

struct OperationInfo {
    std::string name;
    EventArgument::Kind argument = EventArgument::Kind::None;
    std::string argumentType;                     // object arguments: the class wanted, for messages
    std::function<bool(Object*)> accepts;         // object arguments: whether an object can be passed
    std::function<void(Object* receiver, const EventArgument&)> invoke;
};

struct ComponentInfo {
    std::string name;
    const ComponentType* type = nullptr;
    // The keys a file gives (its "type" key aside) into the fields of a component of this class.
    // `typeKey` is the key that named the class ("type", or "component" for classes with a field
    // called "type"); it is not a field.
    void (*load)(Component*, const Json& object, const ReadContext&, const JsonPath& at, std::string_view typeName,
                 std::string_view typeKey) = nullptr;
    void (*loadField)(Component*, std::string_view field, const Json& value, const ReadContext&, const JsonPath& fieldAt,
                      const JsonPath& valueAt, std::string_view typeName) = nullptr;
    void (*dump)(const Component*, Json& out, const WriteContext&) = nullptr;
    void (*check)(const Component*, const CheckContext&, const JsonPath& at) = nullptr;
    void (*checkField)(const Component*, std::string_view field, const CheckContext&, const JsonPath& at) = nullptr;
    std::map<std::string, OperationInfo, std::less<>> operations;
};

const char* ArgumentKindName(EventArgument::Kind kind);  // "no", "an int", "a float", ...

namespace registry_detail {

template <class> inline constexpr bool kUnsupported = false;

template <class P> P* ObjectAs(Object* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_same_v<P, Object>) {
        return object;
    } else if constexpr (std::is_same_v<P, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go;
        if (auto* c = dynamic_cast<Component*>(object)) return c->gameObject();
        return nullptr;
    } else {
        // A component is passed as itself; an object stands for its first component of the class.
        if (auto* direct = dynamic_cast<P*>(object)) return direct;
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<P>();
        return nullptr;
    }
}

// How an argument of type A travels in an authored call.
template <class A> struct Argument {
    static_assert(kUnsupported<A>, "an operation argument is a bool, integer, float, string or object pointer");
};
template <> struct Argument<bool> {
    static constexpr auto kind = EventArgument::Kind::Bool;
    static bool From(const EventArgument& a) { return a.boolValue; }
};
template <class A>
    requires(std::is_integral_v<A> && !std::is_same_v<A, bool>)
struct Argument<A> {
    static constexpr auto kind = EventArgument::Kind::Int;
    static A From(const EventArgument& a) { return static_cast<A>(a.intValue); }
};
template <class A>
    requires std::is_floating_point_v<A>
struct Argument<A> {
    static constexpr auto kind = EventArgument::Kind::Float;
    static A From(const EventArgument& a) { return static_cast<A>(a.floatValue); }
};
template <> struct Argument<std::string> {
    static constexpr auto kind = EventArgument::Kind::String;
    static const std::string& From(const EventArgument& a) { return a.stringValue; }
};
template <> struct Argument<std::string_view> {
    static constexpr auto kind = EventArgument::Kind::String;
    static std::string_view From(const EventArgument& a) { return a.stringValue; }
};
template <class P> struct Argument<P*> {
    static constexpr auto kind = EventArgument::Kind::Object;
    using Plain = std::remove_const_t<P>;
    static Plain* From(const EventArgument& a) { return ObjectAs<Plain>(a.objectValue.get()); }
};

template <class T, class Method, class... A> OperationInfo MakeOperation(std::string name, Method method) {
    static_assert(sizeof...(A) <= 1, "an operation takes zero or one argument");
    OperationInfo op;
    op.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
        op.invoke = [method](Object* receiver, const EventArgument&) { (static_cast<T*>(receiver)->*method)(); };
    } else {
        using Traits = Argument<std::remove_cvref_t<A>...>;
        op.argument = Traits::kind;
        if constexpr (Traits::kind == EventArgument::Kind::Object) {
            using Wanted = typename Traits::Plain;
            op.argumentType = ShortTypeName(typeid(Wanted));
            op.accepts = [](Object* object) { return ObjectAs<Wanted>(object) != nullptr; };
        }
        op.invoke = [method](Object* receiver, const EventArgument& a) {
            (static_cast<T*>(receiver)->*method)(Traits::From(a));
        };
    }
    return op;
}

// A lambda or function object taking (T&) or (T&, argument): for members with default arguments or
// overloads, e.g. [](ParticleSystem& p) { p.Play(); }.
template <class T, class F, class C, class R, class Self, class... A>
OperationInfo MakeCallableOperation(std::string name, F function, R (C::*)(Self, A...) const) {
    static_assert(std::is_same_v<std::remove_cvref_t<Self>, T>, "the callable's first parameter is the component (T&)");
    auto method = [function](T& self, A... args) { function(self, std::forward<A>(args)...); };
    OperationInfo op;
    op.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
        op.invoke = [method](Object* receiver, const EventArgument&) { method(*static_cast<T*>(receiver)); };
    } else {
        static_assert(sizeof...(A) == 1, "an operation takes zero or one argument");
        using Traits = Argument<std::remove_cvref_t<A>...>;
        op.argument = Traits::kind;
        if constexpr (Traits::kind == EventArgument::Kind::Object) {
            using Wanted = typename Traits::Plain;
            op.argumentType = ShortTypeName(typeid(Wanted));
            op.accepts = [](Object* object) { return ObjectAs<Wanted>(object) != nullptr; };
        }
        op.invoke = [method](Object* receiver, const EventArgument& a) { method(*static_cast<T*>(receiver), Traits::From(a)); };
    }
    return op;
}

}  // namespace registry_detail

template <class T> class TypeRegistration {
public:
    explicit TypeRegistration(ComponentInfo& info) : info_(info) {}

    // A member of T (or of a base class of T) that authored calls may name.
    template <class B, class R, class... A> TypeRegistration& Operation(const std::string& name, R (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>);
        info_.operations[name] = registry_detail::MakeOperation<T, R (B::*)(A...), A...>(name, method);
        return *this;
    }
    template <class B, class R, class... A>
    TypeRegistration& Operation(const std::string& name, R (B::*method)(A...) const) {
        static_assert(std::is_base_of_v<B, T>);
        info_.operations[name] = registry_detail::MakeOperation<T, R (B::*)(A...) const, A...>(name, method);
        return *this;
    }
    // A lambda taking (T&) or (T&, argument).
    template <class F>
        requires(!std::is_member_function_pointer_v<F>)
    TypeRegistration& Operation(const std::string& name, F function) {
        info_.operations[name] = registry_detail::MakeCallableOperation<T>(name, std::move(function), &F::operator());
        return *this;
    }
    const ComponentInfo& info() const { return info_; }

private:
    ComponentInfo& info_;
};

class ComponentRegistry {
public:
    ComponentRegistry();

    // Registers T under its class name (or `name`). Adding the same class again returns its entry;
    // a second class under a taken name is a programming error (std::logic_error).
    template <class T> TypeRegistration<T> Add(std::string name = {});

    const ComponentInfo* Find(std::string_view name) const;
    const ComponentInfo* Find(const ComponentType& type) const;
    const ComponentInfo* InfoOf(const Component* component) const { return Find(component->type()); }
    std::vector<std::string> TypeNames() const;

    // The operation `name` as `target` offers it, and the object that receives the call: a scene
    // object's own operations (SetActive), else the first of its components whose class declares
    // one by that name; a component's class's operations, then every component's (enabled).
    struct FoundOperation {
        const OperationInfo* operation = nullptr;
        Object* receiver = nullptr;
    };
    FoundOperation FindOperation(Object* target, std::string_view name) const;

    // Runs one call. A target without that operation or an argument that does not fit is logged
    // and skipped (authored lists were checked when loaded; this guards calls made in code).
    bool Call(Object* target, std::string_view operation, const EventArgument& argument) const;
    bool Call(const EventCall& call) const { return Call(call.target.get(), call.operation, call.argument); }

    // Makes this registry the one authored event lists dispatch through; it must outlive their use.
    void InstallAsEventDispatcher() const;

private:
    ComponentInfo& Insert(std::string name, const ComponentType& type, const std::type_info& cls);

    std::deque<ComponentInfo> infos_;
    std::map<std::string, ComponentInfo*, std::less<>> byName_;
    std::unordered_map<const ComponentType*, ComponentInfo*> byType_;
    std::unordered_map<const ComponentType*, const std::type_info*> classes_;
    std::map<std::string, OperationInfo, std::less<>> objectOperations_, componentOperations_;
};

template <class T> TypeRegistration<T> ComponentRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_abstract_v<T>, "only concrete components are registered");
    const ComponentType& type = TypeOf<T>();
    if (name.empty()) name = type.name;
    ComponentInfo& info = Insert(std::move(name), type, typeid(T));
    info.load = [](Component* c, const Json& object, const ReadContext& ctx, const JsonPath& at, std::string_view typeName,
                   std::string_view typeKey) { LoadFields(*static_cast<T*>(c), object, ctx, at, typeName, typeKey); };
    info.loadField = [](Component* c, std::string_view field, const Json& value, const ReadContext& ctx,
                        const JsonPath& fieldAt, const JsonPath& valueAt, std::string_view typeName) {
        LoadField(*static_cast<T*>(c), field, value, ctx, fieldAt, valueAt, typeName);
    };
    info.dump = [](const Component* c, Json& out, const WriteContext& ctx) { DumpFields(*static_cast<const T*>(c), out, ctx); };
    info.check = [](const Component* c, const CheckContext& ctx, const JsonPath& at) {
        CheckFields(*static_cast<const T*>(c), ctx, at);
    };
    info.checkField = [](const Component* c, std::string_view field, const CheckContext& ctx, const JsonPath& at) {
        CheckField(*static_cast<const T*>(c), field, ctx, at);
    };
    return TypeRegistration<T>(info);
}

}  // namespace engine
