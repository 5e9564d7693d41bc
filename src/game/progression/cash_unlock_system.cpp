/*
 * Drives a zone from its saved remaining and full price plus saved seeded and unlocked flags.
 * Start waits briefly, then Init seeds or reads these values and refreshes the look. The trigger
 * callbacks maintain _inTrigger, and FixedUpdate uses it to call CashDeduction or AdTimer on each
 * step the farmer stands still. Those start one transfer or tween and let later steps pass while
 * it is held. Their callbacks store the remainder, redraw the ring and lead to SetUnlocked;
 * OnTriggerExit kills whatever is still going.
 */
#include "game/progression/cash_unlock_system.h"

#include <algorithm>

#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "game/core/ui_manager.h"
#include "game/player/joystick_controls.h"
#include "game/progression/unlock_cash_animation.h"
#include "game/progression/unlocking_dependencies.h"
#include "game/progression/upgrades_manager.h"
#include "game/rewards/timer_ad.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/data/hot_reload.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"

using engine::PrefStore;
using engine::Tween;

namespace {

constexpr float kTransferSeconds = 2;
constexpr float kStartUpDelay = 0.02f;
constexpr float kZoneScale = 1.2f;
constexpr float kZoneSeconds = 0.25f;
// The ring never looks empty nor closed: the paid fraction is shown between these.
constexpr float kFillEmpty = 0.1f;
constexpr float kFillFull = 0.9f;

bool IsSet(const Tween& tween) { return tween != Tween{}; }

// Resetting the handle matters as much as the kill: AdTimer refuses to start while IsSet holds.
void KillAndClear(Tween& tween) {
    if (!IsSet(tween)) return;
    tween.Kill();
    tween = {};
}

EconomyManager* Economy() {
    if (!EconomyManager::instance) engine::Log::Error("CashUnlockSystem: the level has no EconomyManager");
    return EconomyManager::instance.get();
}

}  // namespace

// ---------------------------------------------------------------- saved state

std::string CashUnlockSystem::MyId() const { return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex()); }

int32_t CashUnlockSystem::UnlockAmount() const { return PrefStore::GetInt(SavedKeys::Price(MyId()), 0); }

void CashUnlockSystem::SetUnlockAmount(int32_t value) { PrefStore::SetInt(SavedKeys::Price(MyId()), value); }

int32_t CashUnlockSystem::UnlockAmountFirstTime() const {
    return PrefStore::GetInt(SavedKeys::ZoneFirstPrice(gameObject()->name(), ID), 0);
}

void CashUnlockSystem::SetUnlockAmountFirstTime(int32_t value) {
    PrefStore::SetInt(SavedKeys::ZoneFirstPrice(gameObject()->name(), ID), value);
}

// ---------------------------------------------------------------- start-up

void CashUnlockSystem::Start() { StartCoroutine(StartUp()); }

engine::Routine CashUnlockSystem::StartUp() {
    _unlockCashAnimation = GetComponent<UnlockCashAnimation>();
    _unlockDuration = kTransferSeconds;
    // Init reads ID, unlockAmount and onRVAd only after this delay, so a SetValue call made in the
    // meantime still counts.
    co_await engine::WaitForSeconds{kStartUpDelay};
    Init();
}

// Only stores the values. The saved keys are built from ID, so it has to be set before Init reads
// or seeds anything.
void CashUnlockSystem::SetValue(int32_t id, int32_t amount, bool onRv) {
    ID = id;
    unlockAmount = amount;
    onRVAd = onRv;
}

void CashUnlockSystem::Init() {
    _unlockingDependencies = GetComponent<UnlockingDependencies>();
    std::string seeded = SavedKeys::FirstTime(MyId());
    // The flag lets the price be seeded once per MyId. Without it, each start would put a
    // half-paid remainder back to the full price.
    if (PrefStore::GetInt(seeded, 0) == 0) {
        PrefStore::SetInt(seeded, 1);
        SetUnlockAmount(unlockAmount);
        SetUnlockAmountFirstTime(unlockAmount);
    } else if (engine::HotReload::ActiveSceneReloaded()) {
        TakeEditedPrice();
    }
    CheckType();
    CheckUnlocking();
    SetPriceText();
    // A zone bought earlier repeats OnUnlocked only; the particles and OnUnlockActions belong to
    // the moment of purchase in SetUnlocked. As Init may run twice, OnUnlocked may be called twice
    // too.
    if (unlocked && _unlockingDependencies) _unlockingDependencies->OnUnlocked();
    _initialised = true;
}

void CashUnlockSystem::OnValidate() {
    if (!_initialised) return;  // Init seeds and shows whatever the price is by then
    TakeEditedPrice();
    SetPriceText();
}

// Before Init has run this merely stores the price, since OnValidate returns early.
void CashUnlockSystem::TakePrice(int32_t price) {
    unlockAmount = price;
    OnValidate();
}

// A designer changed the zone's price (in its file, or live) while the farm ran: a zone still being
// paid takes the new price at once, and what was paid stays paid.
void CashUnlockSystem::TakeEditedPrice() {
    const int32_t full = UnlockAmountFirstTime();
    if (full == unlockAmount || PrefStore::GetInt(SavedKeys::Unlock(MyId()), 0) == 1) return;
    // The paid part must be worked out before the full price is overwritten. With full 100 and 40
    // remaining, 60 is paid: a new price of 150 leaves 90, and a new price of 50 gives -10, held
    // at 0.
    const int32_t paid = full - UnlockAmount();
    SetUnlockAmountFirstTime(unlockAmount);
    SetUnlockAmount(std::max(0, unlockAmount - paid));
}

void CashUnlockSystem::CheckType() {
    if (adThings) adThings->SetActive(onRVAd);
    if (defaultThings) defaultThings->SetActive(!onRVAd);
}

void CashUnlockSystem::CheckUnlocking() {
    // The flag is only ever raised here; once true, it is not read from disk again.
    if (!unlocked) unlocked = PrefStore::GetInt(SavedKeys::Unlock(MyId()), 0) == 1;
}

void CashUnlockSystem::SetAmount() {
    SetUnlockAmount(unlockAmount);
    SetUnlockAmountFirstTime(unlockAmount);
}

void CashUnlockSystem::SetPriceText() {
    const int32_t remaining = UnlockAmount();
    if (unlockAmountText) unlockAmountText->text = engine::Format::N0(remaining) + "$";
    if (!filler) return;
    // A zone without a full price (free, or authored at 0) has nothing left to pay: it shows paid.
    const int32_t full = UnlockAmountFirstTime();
    // The casts keep the division from truncating to whole numbers. With full 200 and 50
    // remaining, paid is 0.75, and Remap turns it into 0.1 + 0.75 × 0.8 = 0.7 of the ring.
    const float paid = full > 0 ? 1 - static_cast<float>(remaining) / static_cast<float>(full) : 1;
    filler->fillAmount = Remap(paid, 0, 1, kFillEmpty, kFillFull);
}

// ---------------------------------------------------------------- unlocking

void CashUnlockSystem::SetUnlocked() {
    // The purchase is saved before any dependency reacts, and CheckUnlocking then raises the flag
    // by reading that saved value back.
    PrefStore::SetInt(SavedKeys::Unlock(MyId()), 1);
    CheckUnlocking();
    if (_unlockingDependencies) _unlockingDependencies->OnUnlocked();
    PlayUnlockParticle();
    if (_unlockingDependencies) _unlockingDependencies->OnUnlockActions();
    SetEnabled(false);  // no more physics-step work for the rest of the run
}

void CashUnlockSystem::PreUnlockedSettings() {
    if (_unlockingDependencies) _unlockingDependencies->OnUnlocked();
}

void CashUnlockSystem::PlayUnlockParticle() {
    if (unlockParticles) unlockParticles->SetActive(true);
}

void CashUnlockSystem::PlayCashParticle(bool state) {
    if (!_unlockCashAnimation) return;
    if (state)
        _unlockCashAnimation->AddCash(transform()->position());
    else
        _unlockCashAnimation->StopAddingCash();
}

// Stops both kinds of payment, so callers need not know which variant the zone is.
void CashUnlockSystem::KillTweens() {
    _transfer.Kill();
    KillAndClear(_tempFillAdTween);
}

// ---------------------------------------------------------------- the farmer in the zone

void CashUnlockSystem::ScaleZone(float to) { Tween::Scale(transform(), to, kZoneSeconds); }

void CashUnlockSystem::OnTriggerEnter(engine::Collider* other) {
    // The second test drops repeated enters, which would otherwise snap the scale back to one and
    // replay the growth.
    if (!other->CompareTag("Player") || _inTrigger) return;
    _inTrigger = true;
    transform()->SetLocalScale(engine::Vector3::one());
    ScaleZone(kZoneScale);
}

// Leaving mid-transfer stops it: what was paid so far stays paid.
void CashUnlockSystem::OnTriggerExit(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    // Cleared before the tweens are killed, so a callback that checks _inTrigger already sees the
    // farmer as gone.
    _inTrigger = false;
    oneTimeTrigger = false;
    ScaleZone(1);
    KillTweens();
    PlayCashParticle(false);
    // An ad-style zone keeps no progress, so its ring empties; a cash zone's ring goes on showing
    // what was paid.
    if (onRVAd && filler) filler->fillAmount = 0;
}

void CashUnlockSystem::FixedUpdate() {
    if (!_inTrigger) return;
    JoyStickControls* joystick = JoyStickControls::instance.get();
    // Without a joystick instance the farmer never counts as stopped, so nothing is paid or
    // unlocked.
    if (joystick == nullptr || !joystick->IsStopped()) return;
    if (onRVAd)
        AdTimer();
    else
        CashDeduction();
}

void CashUnlockSystem::CountFailure() {
    // With totalCount at 2, the first failure raises the counter to 1 and returns; the second
    // reaches 2, asks for the panel and starts again from 0, even if there is no UiManager.
    if (++currentCount < totalCount) return;
    if (UiManager::instance) UiManager::instance->OpenInAppPanel();
    currentCount = 0;
}

void CashUnlockSystem::CashDeduction() {
    if (isFree) {
        SetUnlocked();
        return;
    }
    // One transfer per stay: the handles are cleared only when the farmer leaves.
    if (_transfer.Running()) return;
    EconomyManager* economy = Economy();
    if (economy == nullptr) return;
    const int32_t cash = economy->GetMainCash();
    if (cash <= 0) {
        // This runs on every physics step while he stands there, so the flag limits an empty purse
        // to one counted failure per stay.
        if (!oneTimeTrigger) {
            oneTimeTrigger = true;
            CountFailure();
        }
        return;
    }
    StartTransfer(cash, UnlockAmount());
}

void CashUnlockSystem::StartTransfer(int32_t cash, int32_t price) {
    engine::Ref<CashUnlockSystem> self = this;
    // The callbacks carry the zone's side of the transfer: each fall in price is saved and shown
    // at once, which is why an interrupted payment keeps its progress. At the end, the saved
    // remainder decides between unlocking and counting a failure.
    _transfer.Start(*this, cash, price, _unlockDuration, CashFlow::zones,
                    {.payerInside = [self] { return self->_inTrigger; },
                     .started = [self] { if (self->_inTrigger) self->PlayCashParticle(true); },
                     .payerLeft = [self] {
                         self->PlayCashParticle(false);
                         self->KillTweens();
                     },
                     .cashDone = [self] { self->PlayCashParticle(false); },
                     .priceFell = [self](int32_t value) {
                         self->SetUnlockAmount(value);
                         self->SetPriceText();
                     },
                     .ended = [self] {
                         if (self->UnlockAmount() != 0)
                             CountFailure();  // a partial payment
                         else
                             self->SetUnlocked();
                         self->PlayCashParticle(false);
                     }});
}

void CashUnlockSystem::AdTimer() {
    // The handle stays set after completion too, so the timer runs at most once until KillTweens
    // clears it on leaving.
    if (IsSet(_tempFillAdTween)) return;
    engine::Ref<CashUnlockSystem> self = this;
    _tempFillAdTween = Tween::Float(0, 1, _unlockDuration,
                                    [self](float value) {
                                        // The callback holds a reference to the zone and checks it
                                        // first, as the zone may be gone by the time the tween
                                        // calls.
                                        if (!self) return;
                                        if (self->_inTrigger) {
                                            // Maps 0..1 onto 0.1..0.9, the same range SetPriceText
                                            // uses; halfway gives 0.5.
                                            if (self->filler) self->filler->fillAmount = value * 0.8f + kFillEmpty;
                                        } else {
                                            if (self->filler) self->filler->fillAmount = 0;
                                            self->KillTweens();
                                        }
                                    })
                           .SetEase(engine::Ease::Linear)
                           .SetTarget(this)
                           .OnComplete([self] {
                               if (!self) return;
                               engine::Log::Debug("Player receives reward");
                               self->SetUnlocked();
                               if (TimerAd::instance) TimerAd::instance->ResetAdTimer();
                           });
}
