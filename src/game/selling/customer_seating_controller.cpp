#include "game/selling/customer_seating_controller.h"

#include "game/selling/customer_manager.h"
#include "platform/core/log.h"

void CustomerSeatingController::Start() {
    if (CustomerManager::instance) defaultPosition = CustomerManager::instance->instantiatedPosition;
}

engine::Vector3 CustomerSeatingController::GetAvailableArea() {
    engine::Vector3 own = transform()->position();
    if (table) return myTarget ? engine::Vector3{myTarget->position().x, own.y, myTarget->position().z} : own;
    return defaultPosition ? defaultPosition->position() : own;
}

engine::Transform* CustomerSeatingController::GetAvailableAreaa() {
    engine::Log::Error("CustomerSeatingController '", name(), "' does not support GetAvailableAreaa");
    return nullptr;
}

void CustomerSeatingController::SitToTable() {
    if (!myTarget) return;
    transform()->SetPositionAndRotation(myTarget->position(), myTarget->rotation());
    table = nullptr;
    myTarget = nullptr;
    isSeated = true;
}
