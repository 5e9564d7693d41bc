#pragma once
// Animation events: a call authored at a time of a clip ("CheckCutter" at 0.4 s of the cutter clip).
// When the clip passes that time the animator hands the call to the components of its own object:
// every component implementing AnimationEventReceiver is offered it; when none takes it, the
// fallback (installed by the component registry, which knows operations by name) gets it.
#include <functional>
#include <string>

#include "platform/core/event_list.h"

namespace engine {

class GameObject;

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    EventArgument argument;

    template <class V> static void Describe(V& v) {
        v.Field("time", &AnimationEvent::time);
        v.Field("functionName", &AnimationEvent::functionName);
        v.Field("argument", &AnimationEvent::argument);
    }
};

// Implemented by components that take animation events in code. Returns true when it handled `name`.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const std::string& name, const EventArgument& argument) = 0;
};

namespace AnimationEvents {

// Takes an event no receiver handled; returns true when some component of `target` ran it.
using Fallback = std::function<bool(GameObject& target, const std::string& name, const EventArgument& argument)>;
void SetFallback(Fallback fallback);

// Offers the event to every receiver on `target` (disabled components too, as with any message to
// an object), then to the fallback if none took it. True when someone handled it.
bool Dispatch(GameObject& target, const std::string& name, const EventArgument& argument);

}  // namespace AnimationEvents

}  // namespace engine
