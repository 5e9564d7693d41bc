#pragma once
// The ad button on a row of the upgrade panel: a rewarded ad buys the row's next level. It shows
// only when the catalogue offers ads (UpgradesManager.checkRewardButton).
#include "platform/core/component.h"
#include "platform/ui/selectable.h"

class Ads_RewardVideoButton : public engine::Component {
public:
    static constexpr const char* kPlacement = "Ad_For_Upgrade";

    engine::Ref<engine::Button> rewardedAdButton;  // the button on the same object

    void Start() override;
    void OnRewardedButtonClicked();

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};
