/*
 * Collects factories without nulls or duplicates and finds the first one that has products
 * waiting.
 */
#include "game/production/all_factory_manager.h"

#include <algorithm>

#include "game/production/factory.h"

void AllFactoryManager::AddFactory(Factory* factory) {
    if (factory == nullptr) return;
    if (std::find(allFactory.begin(), allFactory.end(), engine::Ref<Factory>(factory)) == allFactory.end())
        allFactory.emplace_back(factory);
}

// The search also stores its find. When it returns true, currentFactory keeps its earlier value.
bool AllFactoryManager::IsFactoriesEmpty() {
    for (const engine::Ref<Factory>& factory : allFactory)
        if (factory && !factory->IsGeneratedItemEmpty()) {
            currentFactory = factory;
            return false;
        }
    return true;
}
