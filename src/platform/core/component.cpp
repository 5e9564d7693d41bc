/*
 * Answers a component's questions about its object by asking the owner, and passes routine calls
 * to the shared scheduler with the component as their key. The owner pointer is dereferenced
 * directly, so these methods need a component that is already attached to an object, not one still
 * being constructed.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/routine/scheduler.h"

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 ? demangled.get() : type.name();
    // In "engine::BoxCollider" the last "::" is at index 6, so the name starts at 8.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }
bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // enabled_ is not tested: a disabled component on an active object can still start routines. A
    // refused start returns an empty handle.
    if (!owner_->activeInHierarchy() || destroyPending_) {
        Log::Warning("routine not started: '", owner_->name(), "' is inactive");
        return {};
    }
    return Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Routines().Stop(handle); }
void Component::StopAllCoroutines() { Routines().StopAll(this); }

}  // namespace engine
