#pragma once
// The three reward offers of the HUD: a cash gift, a speed boost and a double-carry boost. The
// first use of each is free; afterwards its button carries the ad mark and a press plays a
// rewarded ad first. A used boost runs on a countdown, then hides its offer, which comes back
// after a random pause. The first time on a device the offers are revealed one by one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class PlayerController;

// Reveals the offers and runs their returns, so a return survives its offer being hidden.
class RV_RewardsController : public engine::Component {
public:
    static inline engine::Ref<RV_RewardsController> instance;
    // Whole seconds between two reveals on a first device: 10 to 19.
    static constexpr int kRevealMin = 10, kRevealMaxExcluded = 20;

    engine::Ref<engine::GameObject> CashReward100;
    engine::Ref<engine::GameObject> PlayerBoost;
    engine::Ref<engine::GameObject> PlayerStack2X;
    engine::Ref<engine::Image> stackButton;  // the double-carry offer's icon
    std::vector<std::string> stackSprites;   // that icon's picture per farm

    void Awake() override { instance = this; }

    // All three at once on a device that has seen them, else one by one.
    void EnableReward();
    // Shows `gb` after `delay` seconds.
    void EnableAgain(engine::Ref<engine::GameObject> gb, float delay);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("CashReward100", &RV_RewardsController::CashReward100);
        v.Field("PlayerBoost", &RV_RewardsController::PlayerBoost);
        v.Field("PlayerStack2X", &RV_RewardsController::PlayerStack2X);
        v.Field("stackButton", &RV_RewardsController::stackButton);
        v.Field("stackSprites", &RV_RewardsController::stackSprites);
    }

private:
    engine::Routine Reveal();
    engine::Routine ShowLater(engine::Ref<engine::GameObject> gb, float delay);
    void ShowStackPicture();
};

// One offer. `OnRV` grants it: free the first time (its "FirstTime+RV_Rewards" key), otherwise it
// also refills the working-day bar, since an ad was watched for it.
class UI_RVReward : public engine::Component {
public:
    // Seconds before a used offer shows again: 10 to 25.
    static constexpr float kReturnMin = 10, kReturnMax = 25;

    engine::Ref<engine::GameObject> adThings;  // the ad decoration, hidden while a boost runs
    engine::Ref<engine::Button> myBtn;
    engine::Ref<engine::Text> timerText;       // the countdown, shown while a boost runs
    engine::Ref<engine::Text> offerTimeText;   // the duration label ("2 mins"), optional
    int32_t timeLeft = 120;                    // the boost's length in half-second ticks

    void Start() override;
    void OnRV();
    virtual void GiveReward() = 0;
    // Schedules the offer's return on the controller.
    virtual void EnableAgain();

    // The countdown label of `ticks`, minutes and seconds of two digits each: 125 reads "02:05".
    static std::string Countdown(int32_t ticks);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("adThings", &UI_RVReward::adThings);
        v.Field("myBtn", &UI_RVReward::myBtn);
        v.Field("timerText", &UI_RVReward::timerText);
        v.Field("offerTimeText", &UI_RVReward::offerTimeText);
        v.Field("timeLeft", &UI_RVReward::timeLeft);
    }

protected:
    // The button's ad look from now on.
    void ShowAdLook();
};

class UI_RVCashReward : public UI_RVReward {
public:
    engine::Ref<engine::GameObject> prefab;  // the burst that pays the gift

    void GiveReward() override;

    template <class V> static void Describe(V& v) {
        UI_RVReward::Describe(v);
        v.Field("prefab", &UI_RVCashReward::prefab);
    }
};

// A boost on the farmer for `timeLeft` ticks of half a second; the two boosts differ only in what
// they switch on him.
class UI_RVTimedBoost : public UI_RVReward {
public:
    static constexpr float kTickSeconds = 0.5f;

    int32_t saveTime = 0;  // timeLeft as it was when the boost started

    void GiveReward() override;

    template <class V> static void Describe(V& v) {
        UI_RVReward::Describe(v);
        v.State("saveTime", &UI_RVTimedBoost::saveTime);
    }

protected:
    virtual void Apply(PlayerController& farmer) = 0;
    virtual void Remove(PlayerController& farmer) = 0;

private:
    engine::Routine Run();
    void SetRunning(bool running);
};

class UI_RVPlayerBoost final : public UI_RVTimedBoost {
protected:
    void Apply(PlayerController& farmer) override;
    void Remove(PlayerController& farmer) override;
};

class UI_RVPlayerStack2X final : public UI_RVTimedBoost {
protected:
    void Apply(PlayerController& farmer) override;
    void Remove(PlayerController& farmer) override;
};

// The offer's button: its free look until the free use is taken, the ad look after. A press on the
// ad look plays a rewarded ad (under `placement`) and grants the offer only for a reward.
class RVRewardButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> free;
    engine::Ref<engine::GameObject> onAd;
    std::string placement;

    void Start() override;
    // The button's press.
    void OnRV();
    void ResetButton();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("free", &RVRewardButton::free);
        v.Field("onAd", &RVRewardButton::onAd);
        v.Field("placement", &RVRewardButton::placement);
    }

private:
    void SetLook(bool adLook);
};

// On a cash burst: plays it before its first frame.
class RVRewardCash : public engine::Component {
public:
    void Start() override;

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};
