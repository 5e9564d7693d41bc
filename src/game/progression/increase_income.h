#pragma once
// The income button on the HUD: each purchase raises the income level by one, and every cash bill
// the farmer picks up is worth `incomeBaseValue` × level (EconomyManager.baseCashAmount). The next
// level costs 50 × the current one. A bar fills and confetti plays on every purchase.
//
// The level is saved ("incomeValue", default 1, shared by all farms) in the same step as the cash
// is taken, so no exit can take the cash and lose the level; the price, the bill value, the fill
// and the confetti follow when the bar is full, half a second later.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/visual/particle_system.h"

class IncreaseIncome : public engine::Component {
public:
    static constexpr int32_t kPricePerLevel = 50;
    static constexpr float kFillSeconds = 0.5f;

    int32_t incomeValue = 0;      // cash per bill at the current level
    int32_t incomeBaseValue = 5;  // cash per bill at level 1
    int32_t baseValue = 0;        // price of the next level
    engine::Ref<engine::Image> fillValue;
    engine::Ref<engine::ParticleSystem> conf;
    engine::Ref<engine::TextGraphic> valueText;

    static int32_t Level();

    void Start() override { GetValue(); }

    void GetValue();
    // The button.
    void AddIncome();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("incomeValue", &IncreaseIncome::incomeValue);
        v.Field("incomeBaseValue", &IncreaseIncome::incomeBaseValue, engine::AtLeast(1));
        v.State("baseValue", &IncreaseIncome::baseValue);
        v.Field("fillValue", &IncreaseIncome::fillValue, engine::NotNull());
        v.Field("conf", &IncreaseIncome::conf);
        v.Field("valueText", &IncreaseIncome::valueText);
    }

private:
    void Filled();
};
