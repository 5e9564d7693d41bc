/*
 * Supplies the roles with their home point, stack counts and product test, with fallbacks for a
 * missing home or stack controller. The customer operations of the shared interface only log an
 * error and return null or false.
 */
#include "game/workers/worker_role.h"

#include "platform/core/log.h"
#include "platform/core/transform.h"

engine::Vector3 WorkerRole::Home() const {
    // With no home point the worker's own position is the answer, so it stays where it is.
    return defaultPosition ? defaultPosition->position() : transform()->position();
}

int32_t WorkerRole::Products() const {
    return stackingController ? static_cast<int32_t>(stackingController->productStack.size()) : 0;
}

int32_t WorkerRole::Bundles() const {
    return stackingController ? static_cast<int32_t>(stackingController->grassStack.size()) : 0;
}

bool WorkerRole::Carries(const ProductScript* item) const {
    // A null item is refused even by a role of type none.
    return item != nullptr && (type == ProductScript::Type::none || item->type == type);
}

// Without a stack controller both limit and count are 0, so a "count < limit" test fails and no
// collecting starts.
int32_t WorkerRole::Limit() const { return stackingController ? stackingController->stackLimit : 0; }

void WorkerRole::Unsupported(const char* operation) const {
    engine::Log::Error("worker '", name(), "' does not support ", operation);
}

engine::Transform* WorkerRole::GetAvailableAreaa() {
    Unsupported("GetAvailableAreaa");
    return nullptr;
}
void WorkerRole::ChangeSeatedCondition(bool) { Unsupported("ChangeSeatedCondition"); }
bool WorkerRole::GetSeatedCondition() {
    Unsupported("GetSeatedCondition");
    return false;
}
void WorkerRole::SetReachTarget(engine::Transform*) { Unsupported("SetReachTarget"); }
void WorkerRole::SitToTable() { Unsupported("SitToTable"); }
void WorkerRole::LeaveTheTable() { Unsupported("LeaveTheTable"); }
