/*
 * Moves an item between the field, a carrier's stack, an animal, a drop area and the bin, and
 * turns its sale into cash notes. Each flight starts its tweens and returns at once; the rest
 * happens in the completion callback, which holds the item and its partner, if any, as Refs and
 * tests them, since either may be gone by landing. A fed bundle is deactivated and wakes again
 * through OnEnable, while a product thrown in the bin is destroyed. FirstStart prepares both
 * paths: it records the scale later flights restore and sets the flag OnEnable checks.
 */
#include "game/carry/product_script.h"

#include "game/carry/guidance.h"
#include "game/carry/stacking_controller.h"
#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "game/production/resource_controller.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/i_drop_area.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/tween/tween.h"

using engine::Ease;
using engine::Ref;
using engine::Tween;
using engine::Vector3;

namespace {

constexpr float kRescaleSeconds = 0.1f;
constexpr float kBinScale = 0.8f;
constexpr float kStackJumpPower = 1;
constexpr float kThrowJumpPower = 2;

}  // namespace

// ---------------------------------------------------------------- start-up

void ProductScript::Start() { StartCoroutine(FirstStart()); }

engine::Routine ProductScript::FirstStart() {
    // Taken before a drop area or the bin can resize the item; MoveProduct_ToPlayer brings it back
    // to this scale.
    _myScale = transform()->localScale();
    if (IsBundleType(type)) {
        // The very first bundle of each level scene flies onto the farmer by itself.
        std::string key = SavedKeys::FirstEverGrassBundle(engine::SceneManager::GetActiveScene().name);
        // The key reads 0 until one bundle claims it. It is written before the flight, so another
        // bundle starting in the same scene finds 1 and takes the ordinary route.
        if (engine::PrefStore::GetInt(key, 0) == 0) {
            gameObject()->SetTag("bundle");
            engine::PrefStore::SetInt(key, 1);
            if (StackingController* stack = StackingController::OfPlayer()) stack->GrassBundleLogic(gameObject());
        }
    }
    // Until this is set OnEnable returns early, so a new bundle gets its tag below, after
    // initialDelay, and not the moment it is enabled.
    isReusing = true;
    co_await engine::WaitForSeconds{initialDelay};
    if (IsBundleType(type)) gameObject()->SetTag("bundle");
}

// A pooled bundle handed out again after it was fed to an animal is pickable at once.
void ProductScript::OnEnable() {
    if (!isReusing || !IsBundleType(type)) return;
    if (GetComponent<engine::Rigidbody>() == nullptr) gameObject()->AddComponent<engine::Rigidbody>();
    // MoveGrass_ToPlayer switched the colliders off on landing, so the item's own box and sphere
    // come back on here.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(true);
    gameObject()->SetTag("bundle");
}

void ProductScript::DisableColliders(bool solidOnly) {
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true))
        if (!solidOnly || !collider->isTrigger()) collider->SetEnabled(false);
}

// ---------------------------------------------------------------- flights

void ProductScript::MoveGrass_ToPlayer(Vector3 destination, StackingController* stackingController) {
    engine::Transform* t = transform();
    Ref<ProductScript> self = this;
    Ref<StackingController> carrier = stackingController;
    Tween::LocalRotate(t, Vector3::zero(), stackDuration);
    Tween::LocalJump(t, destination, kStackJumpPower, 1, stackDuration).SetEase(Ease::Linear).OnComplete([self, carrier] {
        if (!self) return;
        self->DisableColliders();
        // Turn and jump share stackDuration and end together. What is left of the turn is killed
        // before the rotation is set, or a last tween step could write over it.
        Tween::KillTweensOf(self->transform());
        self->transform()->SetLocalRotation(engine::Quaternion::identity());
        // Without its carrier the bundle is still settled, but joins no stack animation.
        if (!carrier) return;
        if (carrier->grassAnimate) carrier->grassAnimate->AddElement(self->transform());
        carrier->EnableMaxForGrass();
    });
}

void ProductScript::MoveProduct_ToPlayer(Vector3 destination, StackingController* stackingController) {
    engine::Transform* t = transform();
    Ref<ProductScript> self = this;
    Ref<StackingController> carrier = stackingController;
    Tween::KillTweensOf(t);
    Tween::LocalRotate(t, Vector3::zero(), stackDuration);
    // Undoes the resizing a drop area may have done. At 0.1 s it is over well before the default
    // 0.5 s flight lands.
    Tween::Scale(t, _myScale, kRescaleSeconds);
    Tween::LocalRotate(t, Vector3{0, 90, 0}, stackDuration);
    Tween::LocalJump(t, destination, kStackJumpPower, 1, stackDuration).SetEase(Ease::Linear).OnComplete([self, carrier] {
        if (!self || !carrier) return;
        if (carrier->productAnimate) carrier->productAnimate->AddElement(self->transform());
        carrier->EnableMaxForStack();
    });
}

// The bundle leaves after the delay and lands deStackDuration later: a delay of 0.2 with the
// default 0.5 feeds the animal 0.7 s after the call. Tweens left from the stack are killed first,
// so they cannot pull at the same transform.
void ProductScript::MoveGrass_ToCow(Vector3 destination, float delay, engine::GameObject* ObjToEnable) {
    engine::Transform* t = transform();
    Ref<ProductScript> self = this;
    Ref<engine::GameObject> portion = ObjToEnable;
    Tween::KillTweensOf(t);
    Tween::Jump(t, destination, kStackJumpPower, 1, deStackDuration)
        .SetDelay(delay)
        .SetEase(Ease::Linear)
        .OnComplete([self, portion] {
            // Checked separately, so a missing portion does not keep the bundle from being
            // deactivated.
            if (portion) portion->SetActive(true);
            if (self) self->gameObject()->SetActive(false);  // back to its pool
        });
}

void ProductScript::MoveItemToDropArea(Vector3 destination, IDropArea* dropArea) {
    // The guidance helpers do nothing in a level without an onboarding controller, so no check is
    // needed here.
    guidance::EnableOnBoarding("FirstBowlDeliver", false);
    guidance::EnableOnBoarding("UnlockTableArea", true);
    engine::Transform* t = transform();
    Ref<ProductScript> self = this;
    Ref<IDropArea> area = dropArea;
    Tween::KillTweensOf(t);
    // Relative, so the item makes one full turn about x from whatever rotation it had.
    Tween::Rotate(t, Vector3{360, 0, 0}, stackDuration).SetRelative();
    Tween::LocalJump(t, destination, kThrowJumpPower, 1, stackDuration).SetEase(Ease::Linear).OnComplete([self, area] {
        if (!self) return;
        // Resizing waits for the landing. If the area is gone by then, the item keeps its size but
        // is still straightened.
        if (area) Tween::Scale(self->transform(), area->GetItemScale(), kRescaleSeconds);
        self->transform()->SetLocalRotation(engine::Quaternion::identity());
    });
}

void ProductScript::MoveProduct_ToBin(Vector3 destination) {
    // Taken out of the player's stack animation before the flight, which would otherwise keep hold
    // of a transform that flies away and is destroyed on landing.
    if (StackingController* stack = StackingController::OfPlayer(); stack && stack->productAnimate)
        stack->productAnimate->RemoveElement(transform());
    engine::Transform* t = transform();
    Ref<ProductScript> self = this;
    Tween::KillTweensOf(t);
    Tween::Rotate(t, Vector3{0, 90, 0}, stackDuration);
    Tween::Scale(t, kBinScale, stackDuration);
    Tween::Jump(t, destination, kThrowJumpPower, 1, stackDuration).SetEase(Ease::Linear).OnComplete([self] {
        if (self) engine::Destroy(self->gameObject());
    });
}

// ---------------------------------------------------------------- level, cash, looks

int32_t ProductScript::CashBundles() const {
    // The level is the index itself, so three entries cover levels 0 to 2: level 2 reads the last
    // one, level 3 logs the error and yields 0. The sign is tested before the cast, which would
    // turn a negative level into a huge number.
    if (levelNo < 0 || static_cast<size_t>(levelNo) >= cashBundlesInfo.size()) {
        engine::Log::Error("ProductScript ", gameObject()->name(), ": no cash entry for level ", levelNo, " (",
                           cashBundlesInfo.size(), " entries)");
        return 0;
    }
    return cashBundlesInfo[static_cast<size_t>(levelNo)];
}

void ProductScript::GenerateCash() {
    CashGenrator* pile = EconomyManager::instance ? EconomyManager::instance->mainCashGenerator.get() : nullptr;
    // A sale that pays on drop has nowhere else to go: without the pile its money would vanish.
    if (pile == nullptr) {
        const char* kind = engine::EnumToName(type);
        engine::Log::Error("ProductScript '", name(),
                           "': the level has no main cash pile (EconomyManager.mainCashGenerator); a sale of ",
                           kind ? kind : "an item", " paid nothing");
        return;
    }
    GenerateCash(pile);
}

void ProductScript::GenerateCash(CashGenrator* pile) {
    // A null pile is skipped without a message; the overload without arguments reports that case
    // itself and returns before calling this.
    if (pile != nullptr) pile->GenerateCash(CashBundles());
}

void ProductScript::SetGrassController(ResourceController* controller) { _gC = controller; }

ResourceController* ProductScript::GetGrassController() const { return _gC.get(); }

void ProductScript::ShowPacked(bool packed) {
    // Other items keep their authored look. For a packable one the two objects are switched in
    // opposite directions, and either may be unset.
    if (packingType != PackingType::Packable) return;
    if (packedObject) packedObject->SetActive(packed);
    if (unpackedObject) unpackedObject->SetActive(!packed);
}

void ProductScript::PackTheObject() { ShowPacked(true); }

void ProductScript::UnpackObject() { ShowPacked(false); }
