#pragma once
// The HUD of a level scene: the balance, the two carry counters, the joystick and a few panels,
// plus the ad buttons' forwarding.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/input/joystick.h"
#include "platform/ui/rect_transform.h"  // joystick.h names RectTransform refs without defining it
#include "platform/ui/text.h"

class UiManager : public engine::Component {
public:
    static inline engine::Ref<UiManager> instance;

    engine::Ref<engine::Text> mainCashText;
    engine::Ref<engine::Text> milkBottleCount;  // products carried / limit
    engine::Ref<engine::Text> grassCount;       // bundles carried / limit
    engine::Ref<engine::Joystick> variableJoystick;
    engine::Ref<engine::GameObject> rewardCanvas;
    engine::Ref<engine::GameObject> inAppPanel;  // the shop: cash for a rewarded ad

    void Awake() override;

    // The balance with digit groups ("1,234,567").
    void SetMainCash();
    // Shows a counter once it has something to count (never hides it again) and writes "n/limit".
    void UpdateCounters(int32_t bottles, int32_t bottleTarget, int32_t grass, int32_t GrassTarget);
    // Shows or hides the stick and lets go of it, so it reports zero until touched again.
    void EnableJoystick(bool value);
    void OpenInAppPanel();
    void ShowRewardPanel();
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void Init();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("mainCashText", &UiManager::mainCashText);
        v.Field("milkBottleCount", &UiManager::milkBottleCount);
        v.Field("grassCount", &UiManager::grassCount);
        v.Field("variableJoystick", &UiManager::variableJoystick);
        v.Field("rewardCanvas", &UiManager::rewardCanvas);
        v.Field("inAppPanel", &UiManager::inAppPanel);
    }
};
