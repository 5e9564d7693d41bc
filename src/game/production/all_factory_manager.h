#pragma once
// The scene's register of factories, in the order they started, for the worker that carries their
// products.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Factory;

class AllFactoryManager : public engine::Component {
public:
    static inline engine::Ref<AllFactoryManager> instance;

    std::vector<engine::Ref<Factory>> allFactory;
    engine::Ref<Factory> currentFactory;  // found by the last IsFactoriesEmpty

    void Awake() override { instance = this; }

    void AddFactory(Factory* factory);
    // False, with currentFactory set to the first factory with a product on its table, when one has.
    bool IsFactoriesEmpty();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("allFactory", &AllFactoryManager::allFactory);
        v.State("currentFactory", &AllFactoryManager::currentFactory);
    }
};
