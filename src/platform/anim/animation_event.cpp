#include "platform/anim/animation_event.h"

#include "platform/core/game_object.h"

namespace engine::AnimationEvents {

namespace {
Fallback& CurrentFallback() {
    static Fallback fallback;
    return fallback;
}
}  // namespace

void SetFallback(Fallback fallback) { CurrentFallback() = std::move(fallback); }

bool Dispatch(GameObject& target, const std::string& name, const EventArgument& argument) {
    bool handled = false;
    // A copy of the list: a receiver may add components while it runs.
    for (AnimationEventReceiver* receiver : target.GetComponents<AnimationEventReceiver>())
        handled = receiver->OnAnimationEvent(name, argument) || handled;
    if (!handled && CurrentFallback()) handled = CurrentFallback()(target, name, argument);
    return handled;
}

}  // namespace engine::AnimationEvents
