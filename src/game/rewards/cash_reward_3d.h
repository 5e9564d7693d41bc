#pragma once
// Roaming cash gifts: now and then a gift appears at one of the farm's spots, labelled with its
// amount. Standing on it and lifting the finger opens a panel that offers it; collecting plays a
// burst that pays it, declining closes the panel. Either way the next gift comes 40 to 60 s later.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/ui/text.h"

class CashRewardTrigger3D;
class CashReward3DCanvas;

class CashReward3DController : public engine::Component {
public:
    static inline engine::Ref<CashReward3DController> instance;
    static constexpr float kWaitMin = 40, kWaitMax = 60;

    std::vector<int32_t> randomRewards;  // the amounts a gift may have
    std::vector<engine::Ref<CashRewardTrigger3D>> cashRewardTrigger3Ds;  // every spot
    engine::Ref<CashReward3DCanvas> cashReward3DCanvas;                 // the claim panel

    void Awake() override { instance = this; }

    // (Re)starts the gift timer: a gift after 40 to 60 s.
    void Init();
    // A gift of a random amount at a random spot, every other spot hidden.
    void EnableRandom3DReward();
    // Opens the panel for the spot's gift.
    void EnableReward3DCanvas(CashRewardTrigger3D* spot);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("randomRewards", &CashReward3DController::randomRewards);
        v.Field("cashRewardTrigger3Ds", &CashReward3DController::cashRewardTrigger3Ds);
        v.Field("cashReward3DCanvas", &CashReward3DController::cashReward3DCanvas);
    }

private:
    engine::Routine GiftTimer();
    engine::RoutineHandle timer_;
};

// One spot: the gift's amount and its label over the spot. The panel opens on a finger lifted
// while the farmer stands in its volume.
class CashRewardTrigger3D : public engine::Component {
public:
    int32_t rewardAmount = 100;
    engine::Ref<engine::TextGraphic> cashText;
    bool playerOnSpot = false;

    void Init(int32_t cash);
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;
    void OnDisable() override { playerOnSpot = false; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("rewardAmount", &CashRewardTrigger3D::rewardAmount);
        v.Field("cashText", &CashRewardTrigger3D::cashText);
        v.State("playerOnSpot", &CashRewardTrigger3D::playerOnSpot);
    }
};

// The claim panel ("EARNED: 250$"), on the panel's object.
class CashReward3DCanvas : public engine::Component {
public:
    engine::Ref<engine::Text> cashText;
    int32_t rewardAmount = 0;
    engine::Ref<engine::GameObject> cashPrefab;  // the burst that pays the gift

    void Init(int32_t cashValue);
    // The collect button's reward: pays, closes and refills the working-day bar.
    void OnCollect();
    void GiveReward();
    // The decline button: closes without paying.
    void OnReject();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("cashText", &CashReward3DCanvas::cashText);
        v.State("rewardAmount", &CashReward3DCanvas::rewardAmount);
        v.Field("cashPrefab", &CashReward3DCanvas::cashPrefab);
    }

private:
    void Close();
};
