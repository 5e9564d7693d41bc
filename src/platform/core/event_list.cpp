#include "platform/core/event_list.h"

#include "platform/core/log.h"

namespace engine {

namespace {
EventList::Dispatcher& CurrentDispatcher() {
    static EventList::Dispatcher dispatcher;
    return dispatcher;
}
}  // namespace

void EventList::SetDispatcher(Dispatcher dispatcher) { CurrentDispatcher() = std::move(dispatcher); }

void EventList::Invoke() const {
    // Copies: a call may change the list it came from (a button that rewires itself).
    std::vector<EventCall> authored = calls;
    std::vector<std::function<void()>> listeners = listeners_;
    for (const EventCall& call : authored) {
        if (!call.target) continue;
        if (!CurrentDispatcher()) {
            Log::Warning("event call '", call.operation, "' dropped: no component registry is installed");
            continue;
        }
        CurrentDispatcher()(call);
    }
    for (auto& listener : listeners) listener();
}

}  // namespace engine
