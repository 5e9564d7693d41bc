#include "game/progression/upgrade_trigger_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "game/player/joystick_controls.h"
#include "game/progression/unlock_cash_animation.h"
#include "game/progression/unlocking_dependencies.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/data/hot_reload.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"

using engine::PrefStore;
using engine::Tween;

namespace {

constexpr float kScaleSeconds = 0.25f;

EconomyManager* Economy() {
    if (!EconomyManager::instance) engine::Log::Error("UpgradeTriggerScript: the level has no EconomyManager");
    return EconomyManager::instance.get();
}

}  // namespace

// ---------------------------------------------------------------- saved state

std::string UpgradeTriggerScript::KeyPart() const {
    return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex());
}

int32_t UpgradeTriggerScript::Level() const { return PrefStore::GetInt(SavedKeys::StationLevel(KeyPart()), 0); }
int32_t UpgradeTriggerScript::Price() const { return PrefStore::GetInt(SavedKeys::Price(KeyPart()), 0); }
int32_t UpgradeTriggerScript::FirstPrice() const { return PrefStore::GetInt(SavedKeys::FirstPrice(KeyPart()), 0); }
void UpgradeTriggerScript::SetPrice(int32_t price) { PrefStore::SetInt(SavedKeys::Price(KeyPart()), price); }
void UpgradeTriggerScript::SetFirstPrice(int32_t price) { PrefStore::SetInt(SavedKeys::FirstPrice(KeyPart()), price); }

int32_t UpgradeTriggerScript::NextPrice(int32_t price) {
    // In double, so a price past two thirds of the int range stays at the largest int instead of
    // wrapping round to a negative one after some forty levels.
    const double next = std::trunc(static_cast<double>(price) * kPriceFactor);
    return static_cast<int32_t>(std::fmin(next, std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------- start-up

void UpgradeTriggerScript::Init() {
    _unlockDuration = kTransferSeconds;
    _unlockCashAnimation = GetComponent<UnlockCashAnimation>();
    _unlockingDependencies = GetComponent<UnlockingDependencies>();
    const std::string seeded = SavedKeys::FirstTime(KeyPart());
    if (PrefStore::GetInt(seeded, 0) == 0) {
        PrefStore::SetInt(seeded, 1);
        SetAmount();
    } else if (engine::HotReload::ActiveSceneReloaded()) {
        TakeEditedPrice();
    }
    SetPriceText();
    _initialised = true;
}

void UpgradeTriggerScript::OnValidate() {
    if (!_initialised) return;  // Init seeds and shows whatever the price is by then
    TakeEditedPrice();
    SetPriceText();
}

int32_t UpgradeTriggerScript::FullPriceAt(int32_t level) const {
    int32_t price = unlockAmount;
    for (int32_t l = _unlockAmountLevel; l < level; ++l) {
        const int32_t next = NextPrice(price);
        if (next == price) break;  // 0, 1 and the largest int stay where they are: a saved level can be huge
        price = next;
    }
    return price;
}

// A designer changed the station's price (in its file, or live) while the farm ran: the level being
// paid for takes its price under the new rule at once, and what was paid stays paid.
void UpgradeTriggerScript::TakeEditedPrice() {
    const int32_t full = FullPriceAt(Level());
    if (full == FirstPrice()) return;
    const int32_t paid = FirstPrice() - Price();
    SetFirstPrice(full);
    SetPrice(std::max(0, full - paid));
}

void UpgradeTriggerScript::SetAmount() {
    SetPrice(unlockAmount);
    SetFirstPrice(unlockAmount);
}

void UpgradeTriggerScript::SetPriceText() {
    const int32_t price = Price();
    if (unlockAmountText) unlockAmountText->text = engine::Format::N0(price) + "$";
    if (filler) {
        const int32_t full = FirstPrice();
        filler->fillAmount = full > 0 ? 1 - static_cast<float>(price) / static_cast<float>(full) : 1;
    }
    if (levelNoText) levelNoText->text = "LV. " + std::to_string(Level() + 1);
}

// ---------------------------------------------------------------- one level

void UpgradeTriggerScript::Upgraded() {
    PlayUnlockParticle();
    const int32_t next = NextPrice(FirstPrice());
    SetPrice(next);
    SetFirstPrice(next);
    unlockAmount = next;
    PrefStore::SetInt(SavedKeys::StationLevel(KeyPart()), Level() + 1);
    _unlockAmountLevel = Level();
    _inTrigger = false;  // the next level is paid only after stepping off and on again
    SetPriceText();
    if (_unlockingDependencies) _unlockingDependencies->OnUnlockActions();
    KillTweens();
}

void UpgradeTriggerScript::PlayUnlockParticle() {
    if (!unlockParticles) return;
    unlockParticles->SetActive(false);  // restarts it
    unlockParticles->SetActive(true);
}

void UpgradeTriggerScript::PlayCashParticle(bool state) {
    if (!_unlockCashAnimation) return;
    if (state)
        _unlockCashAnimation->AddCash(transform()->position());
    else
        _unlockCashAnimation->StopAddingCash();
}

void UpgradeTriggerScript::KillTweens() {
    _transfer.Kill();
}

// ---------------------------------------------------------------- the farmer on the station

void UpgradeTriggerScript::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player") || _inTrigger) return;
    _inTrigger = true;
    transform()->SetLocalScale(engine::Vector3::one() * baseScale);
    Tween::Scale(transform(), largeScale, kScaleSeconds);
}

// Leaving mid-transfer stops it: what was paid so far stays paid.
void UpgradeTriggerScript::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    _inTrigger = false;
    Tween::Scale(transform(), baseScale, kScaleSeconds);
    KillTweens();
    PlayCashParticle(false);
}

void UpgradeTriggerScript::FixedUpdate() {
    if (!_inTrigger) return;
    JoyStickControls* joystick = JoyStickControls::instance.get();
    if (joystick != nullptr && joystick->IsStopped()) PayIn();
}

void UpgradeTriggerScript::PayIn() {
    // One transfer per stay: the handles are cleared when the farmer leaves or the level is bought.
    if (_transfer.Running()) return;
    EconomyManager* economy = Economy();
    if (economy == nullptr) return;
    const int32_t cash = economy->GetMainCash();
    if (cash <= 0) return;  // no failure counting and no shop panel at a station
    StartTransfer(cash, Price());
}

void UpgradeTriggerScript::StartTransfer(int32_t cash, int32_t price) {
    engine::Ref<UpgradeTriggerScript> self = this;
    _transfer.Start(*this, cash, price, _unlockDuration, CashFlow::upgrades,
                    {.payerInside = [self] { return self->_inTrigger; },
                     .started = [self] { self->PlayCashParticle(true); },
                     .payerLeft = [self] {
                         self->PlayCashParticle(false);
                         self->KillTweens();
                     },
                     .cashDone = [self] { self->PlayCashParticle(false); },
                     .priceFell = [self](int32_t value) {
                         if (!self->_inTrigger) return;
                         self->SetPrice(value);
                         self->SetPriceText();
                     },
                     .ended = [self] {
                         if (self->Price() != 0)
                             engine::Log::Debug("incomplete Unlock");
                         else
                             self->Upgraded();
                         self->PlayCashParticle(false);
                     }});
}
