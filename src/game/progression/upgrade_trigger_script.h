#pragma once
// An upgrade station on the farm, beside a pen or a factory: while the farmer stands still on it his
// cash flows into the price of the next level over 2 s, as on a pay-in zone. Each completed payment
// raises the station's level by one, makes the next level half as dear again and fires the
// station's authored upgrade actions (the `onUnlockActions` of its UnlockingDependencies, e.g. a
// pen's UpgradeTime). A station has no highest level; a partial payment stays saved. The next level
// is paid only after the farmer steps off and on again.
//
// Saved per station ("level_", "price_", "FirstPrice_", "firstTime" + the key part: the scene
// object's name + ID + farm index).
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "game/progression/pay_in_transfer.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class UnlockingDependencies;
class UnlockCashAnimation;

class UpgradeTriggerScript : public engine::Component {
public:
    static constexpr float kTransferSeconds = 2;
    static constexpr float kPriceFactor = 1.5f;

    int32_t ID = 0;            // set by the owning site before Init
    int32_t unlockAmount = 0;  // the starting price; afterwards the current full price
    engine::Ref<engine::TextGraphic> unlockAmountText;
    engine::Ref<engine::TextGraphic> levelNoText;
    engine::Ref<engine::Image> filler;
    float _unlockDuration = 3;  // made 2 by Init
    engine::Ref<engine::GameObject> unlockParticles;
    float baseScale = 1;
    float largeScale = 1.5f;

    // The scene object's name + ID + farm index: the suffix of the station's saved keys.
    std::string KeyPart() const;
    int32_t Level() const;
    int32_t Price() const;       // still to pay for the next level
    int32_t FirstPrice() const;  // the next level's full price
    // The next full price after one at `price`: ×1.5, truncated, held at the largest int.
    static int32_t NextPrice(int32_t price);

    void Start() override { Init(); }
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // A designer edited the price: a station still being paid takes it at once.
    void OnValidate() override;

    // Repeat-safe: the factory site calls it again after setting ID.
    void Init();
    void SetValue(int32_t id) { ID = id; }
    // A price reset: the authored price becomes the remaining and the full price.
    void SetAmount();
    void SetPriceText();
    void Upgraded();
    void PlayUnlockParticle();
    void PlayCashParticle(bool state);
    void KillTweens();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("ID", &UpgradeTriggerScript::ID);
        v.Field("unlockAmount", &UpgradeTriggerScript::unlockAmount, engine::AtLeast(0));
        v.Field("unlockAmountText", &UpgradeTriggerScript::unlockAmountText);
        v.Field("levelNoText", &UpgradeTriggerScript::levelNoText);
        v.Field("filler", &UpgradeTriggerScript::filler);
        v.State("_unlockDuration", &UpgradeTriggerScript::_unlockDuration);
        v.Field("unlockParticles", &UpgradeTriggerScript::unlockParticles);
        v.Field("baseScale", &UpgradeTriggerScript::baseScale);
        v.Field("largeScale", &UpgradeTriggerScript::largeScale);
        v.State("_inTrigger", &UpgradeTriggerScript::_inTrigger);
        v.State("_unlockingDependencies", &UpgradeTriggerScript::_unlockingDependencies);
        v.State("_unlockCashAnimation", &UpgradeTriggerScript::_unlockCashAnimation);
    }

private:
    void SetPrice(int32_t price);
    void SetFirstPrice(int32_t price);
    // The full price of `level` as `unlockAmount` rules it (each level half as dear again).
    int32_t FullPriceAt(int32_t level) const;
    void TakeEditedPrice();
    void PayIn();
    void StartTransfer(int32_t cash, int32_t price);

    bool _inTrigger = false;
    bool _initialised = false;       // its saved price is seeded and shown
    int32_t _unlockAmountLevel = 0;  // the level whose full price `unlockAmount` is
    engine::Ref<UnlockingDependencies> _unlockingDependencies;
    engine::Ref<UnlockCashAnimation> _unlockCashAnimation;
    PayInTransfer _transfer;
};
