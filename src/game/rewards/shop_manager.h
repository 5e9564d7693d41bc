#pragma once
// The shop panel, opened when the cash is short for a zone or an upgrade: its offer pays cash for
// a watched rewarded ad. Closing the panel starts the timed interstitial's countdown again.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class ShopManager : public engine::Component {
public:
    static inline engine::Ref<ShopManager> instance;
    static constexpr const char* kPlacement = "Add_Cash_By_Shop";

    engine::Ref<engine::GameObject> cashBurst;  // a burst that only shows the cash flying home

    void Awake() override { instance = this; }
    void OnDisable() override;

    // The offer's button: `cash` for a watched ad, nothing without the reward.
    void BuyCashAd(int32_t cash);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("cashBurst", &ShopManager::cashBurst);
    }

private:
    static void Pay(int32_t cash, const engine::GameObject* burst);
};
