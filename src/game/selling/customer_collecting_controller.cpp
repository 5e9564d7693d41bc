#include "game/selling/customer_collecting_controller.h"

#include <algorithm>

#include "game/selling/drop_able_area_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

void Unsupported(const char* operation, const engine::Component* on) {
    engine::Log::Error("CustomerCollectingController '", on->name(), "' does not support ", operation);
}

}  // namespace

bool CustomerCollectingController::HasRoom() const {
    return stackingController &&
           static_cast<int32_t>(stackingController->productStack.size()) < stackingController->stackLimit;
}

engine::Transform* CustomerCollectingController::SelectFrom(std::vector<engine::Ref<engine::Transform>> standPoints) {
    positions = std::move(standPoints);
    std::erase_if(positions, [](const engine::Ref<engine::Transform>& p) { return !p; });
    if (positions.empty()) return nullptr;
    ran = engine::Random::Range(0, static_cast<int>(positions.size()));
    mySelectedArea = positions[static_cast<size_t>(ran)];
    return mySelectedArea.get();
}

engine::Transform* CustomerCollectingController::Choose() {
    DropAbleAreaManager* registry = DropAbleAreaManager::instance.get();
    // Nothing below takes from or adds to the stack, so whether it has room holds throughout.
    const bool room = HasRoom();
    if (registry != nullptr && room) {
        if (!mySelectedArea) {
            // No rack of this type yet: wait where it stands and ask again next frame.
            if (engine::Transform* first = SelectFrom(registry->GetRandomAreaToPickForCustomers(type))) return first;
        } else {
            distance = engine::Vector3::Distance(transform()->position(), mySelectedArea->position());
            if (distance >= kNearStandPoint) return mySelectedArea.get();
            if (registry->CheckAvailabilityForCustomer(type)) {
                std::erase_if(positions, [](const engine::Ref<engine::Transform>& p) { return !p; });
                if (!isPicked) {
                    isPicked = true;
                    SelectFrom(registry->GetRandomAvailableAreaToPick(type));
                }
                return mySelectedArea.get();
            }
        }
    }
    if (!room && canGoBack && defaultPosition) return defaultPosition.get();
    if (room) isPicked = false;
    return transform();
}

engine::Vector3 CustomerCollectingController::GetAvailableArea() { return Choose()->position(); }

engine::Transform* CustomerCollectingController::GetAvailableAreaa() { return Choose(); }

bool CustomerCollectingController::GetSeatedCondition() {
    isPicked = false;
    return false;
}

void CustomerCollectingController::ChangeSeatedCondition(bool) { Unsupported("ChangeSeatedCondition", this); }
void CustomerCollectingController::SetReachTarget(engine::Transform*) { Unsupported("SetReachTarget", this); }
void CustomerCollectingController::SitToTable() { Unsupported("SitToTable", this); }
void CustomerCollectingController::LeaveTheTable() { Unsupported("LeaveTheTable", this); }
