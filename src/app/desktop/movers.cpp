#include "app/desktop/movers.h"

#include <unordered_map>

namespace desktop {

bool IsBodyOrAgent(const engine::Component& component) {
    // One answer per class, remembered: the name test runs once per class, not per object.
    static std::unordered_map<const engine::ComponentType*, bool> known;
    const engine::ComponentType* type = &component.type();
    auto it = known.find(type);
    if (it != known.end()) return it->second;
    bool mover = type->name == "Rigidbody" || type->name == "NavMeshAgent";
    known.emplace(type, mover);
    return mover;
}

}  // namespace desktop
