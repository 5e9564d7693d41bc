#pragma once
// Authored event lists: what a button's click, an unlock or a tween's end calls, as data
// ({target, operation, argument}), plus listeners that code adds at run time. The operations are
// looked up by name in the component registry, which installs itself as the dispatcher.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace engine {

struct EventArgument {
    enum class Kind { None, Int, Float, Bool, String, Object };
    Kind kind = Kind::None;
    int32_t intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string stringValue;
    Ref<Object> objectValue;

    template <class V> static void Describe(V& v) {
        v.Field("kind", &EventArgument::kind);
        v.Field("int", &EventArgument::intValue);
        v.Field("float", &EventArgument::floatValue);
        v.Field("bool", &EventArgument::boolValue);
        v.Field("string", &EventArgument::stringValue);
        v.Field("object", &EventArgument::objectValue);
    }
};

struct EventCall {
    Ref<Object> target;      // a scene object or one of its components
    std::string operation;   // e.g. "SetActive", "SelectCow"
    EventArgument argument;

    template <class V> static void Describe(V& v) {
        v.Field("target", &EventCall::target);
        v.Field("call", &EventCall::operation);
        v.Field("argument", &EventCall::argument);
    }
};

class EventList {
public:
    using Dispatcher = std::function<void(const EventCall&)>;

    std::vector<EventCall> calls;

    // Authored calls first, in order, then the run-time listeners. A call whose target is gone is skipped.
    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }

    static void SetDispatcher(Dispatcher dispatcher);

    template <class V> static void Describe(V& v) { v.Field("calls", &EventList::calls); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
