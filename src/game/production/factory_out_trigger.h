/*
 * Ties an output table to the factory above it in the hierarchy and shows that factory's product
 * count and full sign.
 */
#pragma once
// A factory's output table (tagged "collectIceCream"): carriers standing here pull its products.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

class Factory;

class FactoryOutTrigger : public engine::Component {
public:
    static constexpr const char* kTag = "collectIceCream";

    // Looked up in Awake; GetFactory returns null if no parent has a Factory.
    engine::Ref<Factory> _factory;
    engine::Ref<engine::TextGraphic> infoText;
    engine::Ref<engine::GameObject> maxText;  // optional

    void Awake() override;

    Factory* GetFactory() const { return _factory.get(); }
    void SetInfo(int32_t current, int32_t target);
    // Factory::Update calls this every frame, so it touches the object only when its active state
    // differs from value.
    void EnableMaxText(bool value);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("_factory", &FactoryOutTrigger::_factory);
        v.Field("infoText", &FactoryOutTrigger::infoText);
        v.Field("maxText", &FactoryOutTrigger::maxText);
    }
};
