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
    const bool allEmpty = OwnFactoryWithGoods() == nullptr;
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
    Factory* factory = goingToDrop ? nullptr : OwnFactoryWithGoods();
    if (factory == nullptr) {
        isPicked = false;
        return Home();
    }
    if (!factory->factoryOutTrigger) return Home();
    return factory->factoryOutTrigger->transform()->position();
}

// The first factory, in the register's order, with goods of this worker's product on its table.
Factory* AiIceCreamController::OwnFactoryWithGoods() {
    AllFactoryManager* factories = AllFactoryManager::instance.get();
    if (factories == nullptr) return nullptr;
    for (const engine::Ref<Factory>& factory : factories->allFactory)
        if (factory && !factory->IsGeneratedItemEmpty() && Carries(factory->GetItemProductScript())) return factory.get();
    return nullptr;
}
