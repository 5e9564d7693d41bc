#include "game/workers/ai_ice_cream_controller.h"

#include "game/production/all_factory_manager.h"
#include "game/production/factory.h"
#include "game/production/factory_out_trigger.h"

engine::Vector3 AiIceCreamController::GetAvailableArea() {
    const int32_t carried = Products();
    if (carried == 0) {
        goingToDrop = false;
        isPicked = false;
    }
    if (EveryAreaFull()) return Home();
    AllFactoryManager* factories = AllFactoryManager::instance.get();
    if (factories == nullptr || factories->allFactory.empty()) return Home();
    // A delivery, once started, runs until the stack is empty: deciding afresh after every item
    // set down would send the carrier back to the factory with all but one of its load.
    if (goingToDrop) return Deliver();
    const bool allEmpty = factories->IsFactoriesEmpty();
    if ((allEmpty && carried > 0) || carried >= Limit()) {
        goingToDrop = true;
        return Deliver();
    }
    return SetCurrentTrigger();
}

engine::Vector3 AiIceCreamController::Deliver() {
    engine::Vector3 at = SetDroppingTrigger();
    currentSelected = isPicked ? chosenStandPoint() : nullptr;
    return at;
}

engine::Vector3 AiIceCreamController::SetCurrentTrigger() {
    AllFactoryManager* factories = AllFactoryManager::instance.get();
    if (goingToDrop || factories == nullptr || factories->IsFactoriesEmpty()) {
        isPicked = false;
        return Home();
    }
    Factory* factory = factories->currentFactory.get();
    if (factory == nullptr || !factory->factoryOutTrigger) return Home();
    return factory->factoryOutTrigger->transform()->position();
}
