#pragma once
// A pay-in zone: while the farmer stands still in it, his cash flows into the zone's price in one
// two-second transfer; at zero the zone unlocks for good and fires its UnlockingDependencies. A
// partial payment stands across restarts. A free zone unlocks as soon as he stands still in it; an
// ad-style zone after he has stood still for the transfer time, without paying. Every second
// failure to pay (in any zone) opens the shop panel.
#include <cstdint>
#include <string>

#include "game/progression/pay_in_transfer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class UnlockingDependencies;
class UnlockCashAnimation;

class CashUnlockSystem : public engine::Component {
public:
    // The failure counter shared by all zones, per run.
    static inline int32_t totalCount = 2;
    static inline int32_t currentCount = 0;

    int32_t ID = 0;             // number of the zone within its scene object name
    bool unlocked = false;      // bought, on disk or now
    bool onRVAd = false;        // the ad-style variant
    bool isFree = false;        // the free variant
    int32_t unlockAmount = 0;   // the price handed in; seeds the saved price once
    engine::Ref<engine::GameObject> defaultThings;  // the cash variant's look
    engine::Ref<engine::GameObject> adThings;       // the ad-style variant's look
    engine::Ref<engine::TextGraphic> unlockAmountText;
    engine::Ref<engine::Image> filler;
    float _unlockDuration = 3;  // made 2 before the first frame
    engine::Ref<engine::GameObject> unlockParticles;

    // Scene object name + ID + farm index.
    std::string MyId() const;
    // The remaining price (saved at once).
    int32_t UnlockAmount() const;
    void SetUnlockAmount(int32_t value);
    // The full price, for the progress fill; shared by equal zones of every farm.
    int32_t UnlockAmountFirstTime() const;
    void SetUnlockAmountFirstTime(int32_t value);

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // A designer edited the price: a zone still being paid takes it at once.
    void OnValidate() override;

    void SetValue(int32_t id, int32_t amount, bool onRv);
    // Repeat-safe: run by the owner and by the zone's own start-up.
    void Init();
    // The owner's price (a designer edited it on the owner): taken as an edit of the zone's own.
    void TakePrice(int32_t price);
    void CheckType();
    void CheckUnlocking();
    bool IsUnlocked() const { return unlocked; }
    // A price reset: the authored price becomes the remaining and the full price.
    void SetAmount();
    void SetPriceText();
    void SetUnlocked();
    void PreUnlockedSettings();
    void PreLockedSettings() {}
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
    void PlayUnlockParticle();
    void PlayCashParticle(bool state);
    void KillTweens();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("ID", &CashUnlockSystem::ID);
        v.State("unlocked", &CashUnlockSystem::unlocked);
        v.Field("onRVAd", &CashUnlockSystem::onRVAd);
        v.Field("isFree", &CashUnlockSystem::isFree);
        v.Field("unlockAmount", &CashUnlockSystem::unlockAmount);
        v.Field("defaultThings", &CashUnlockSystem::defaultThings);
        v.Field("adThings", &CashUnlockSystem::adThings);
        v.Field("unlockAmountText", &CashUnlockSystem::unlockAmountText);
        v.Field("filler", &CashUnlockSystem::filler);
        v.State("_unlockDuration", &CashUnlockSystem::_unlockDuration);
        v.Field("unlockParticles", &CashUnlockSystem::unlockParticles);
        v.State("_inTrigger", &CashUnlockSystem::_inTrigger);
        v.State("_unlockingDependencies", &CashUnlockSystem::_unlockingDependencies);
        v.State("_unlockCashAnimation", &CashUnlockSystem::_unlockCashAnimation);
        v.State("oneTimeTrigger", &CashUnlockSystem::oneTimeTrigger);
    }

private:
    void TakeEditedPrice();
    engine::Routine StartUp();
    void CashDeduction();
    void AdTimer();
    void StartTransfer(int32_t cash, int32_t price);
    // A failed attempt; every totalCount-th one opens the shop.
    static void CountFailure();
    void ScaleZone(float to);

    bool _inTrigger = false;
    engine::Ref<UnlockingDependencies> _unlockingDependencies;
    engine::Ref<UnlockCashAnimation> _unlockCashAnimation;
    bool oneTimeTrigger = false;  // a failure was already counted during this stay
    bool _initialised = false;    // its saved price is seeded and shown
    PayInTransfer _transfer;
    engine::Tween _tempFillAdTween;
};
