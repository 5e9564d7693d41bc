#include "app/desktop/movers.h"

#include <unordered_map>

namespace desktop {

namespace {
// One answer per class, remembered: the name test runs once per class, not per object.
using Answers = std::unordered_map<const engine::ComponentType*, bool>;
bool IsNamed(const engine::Component& component, Answers& known, const char* a, const char* b = nullptr) {
    const engine::ComponentType* type = &component.type();
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, type->name == a || (b != nullptr && type->name == b)).first;
    return it->second;
}
}  // namespace

bool IsBodyOrAgent(const engine::Component& component) {
    static Answers known;
    return IsNamed(component, known, "Rigidbody", "NavMeshAgent");
}

bool IsStackColumn(const engine::GameObject& object) {
    static Answers known;
    for (const auto& component : object.components())
        if (IsNamed(*component, known, "StackingScript")) return true;
    return false;
}

}  // namespace desktop
