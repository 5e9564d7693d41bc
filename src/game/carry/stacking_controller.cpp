#include "game/carry/stacking_controller.h"

#include <algorithm>

#include "game/carry/guidance.h"
#include "game/carry/recycle_bin_controller.h"
#include "game/core/economy_manager.h"
#include "game/core/ui_manager.h"
#include "game/player/ianimator.h"
#include "game/player/player_controller.h"
#include "game/production/animal_script.h"
#include "game/production/factory.h"
#include "game/production/factory_out_trigger.h"
#include "game/production/food_collect_trigger.h"
#include "game/production/food_generator.h"
#include "game/production/i_collectable.h"
#include "game/production/resource_controller.h"
#include "game/progression/upgrades_manager.h"
#include "game/selling/truck_manager.h"
#include "game/settings/audio_manager.h"
#include "game/workers/helper.h"
#include "game/workers/helper_unlock.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/routine/scheduler.h"
#include "platform/tween/tween_animation.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using PlayerType = Farmer::PlayerType;

namespace {

constexpr float kCustomerLeaveDelay = 0.5f;
constexpr float kLabelHideDelay = 1.0f;
constexpr float kLabelHideSeconds = 0.5f;

bool CutterInHand() { return PlayerController::instance && PlayerController::instance->cutterInHand; }

void Erase(std::vector<Ref<ProductScript>>& stack, const ProductScript* item) {
    auto it = std::find_if(stack.begin(), stack.end(), [item](const auto& entry) { return entry.get() == item; });
    if (it != stack.end()) stack.erase(it);
}

}  // namespace

// ---------------------------------------------------------------- capacity and HUD

StackingController* StackingController::OfPlayer() {
    return PlayerController::instance ? PlayerController::instance->GetStackController() : nullptr;
}

void StackingController::Start() { CheckUpgrade(); }

void StackingController::OnEnable() {
    // A pick-up customer's limit is how many items it wants; no upgrade changes it.
    if (playerType != PlayerType::PickupCustomer)
        upgradeToken_ = UpgradesManager::SubscribeUpgradeComplete([this] { CheckUpgrade(); });
}

void StackingController::OnDisable() {
    if (upgradeToken_ != 0) UpgradesManager::UnSubscribeUpgradeComplete(upgradeToken_);
    upgradeToken_ = 0;
}

void StackingController::CheckUpgrade() {
    if (playerType == PlayerType::PickupCustomer) return;
    UpgradesManager* upgrades = UpgradesManager::instance.get();
    if (upgrades == nullptr) {
        engine::Log::Error("StackingController: no UpgradesManager to read the stack capacity from");
        return;
    }
    UpgradeName capacity = playerType == PlayerType::Player ? UpgradeName::PlayerCapacity : UpgradeName::HelperCapacity;
    stackLimit = static_cast<int32_t>(upgrades->GetUpgradeValue(capacity));
}

void StackingController::Update() {
    if (isAI || !UiManager::instance) return;
    int32_t limit = GetStackLimit();
    UiManager::instance->UpdateCounters(static_cast<int32_t>(productStack.size()), limit,
                                        static_cast<int32_t>(grassStack.size()), limit);
}

// ---------------------------------------------------------------- bundles

void StackingController::AddGrass(ProductScript* prod) {
    if (prod != nullptr) {
        grassStack.emplace_back(prod);
        prod->transform()->SetParent(grassStackParent.get());
        // The bundle rides the stack now: its body stops falling, and its solid colliders go at once
        // so it does not shove its carrier on the way up (the trigger goes when it lands).
        if (auto* body = prod->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
        prod->DisableColliders(true);
        grassStackInitLocation.y += prod->positionOffset;
        prod->MoveGrass_ToPlayer(grassStackInitLocation, this);
    }
    guidance::EnableOnBoarding("FirstGrassDropToCow", true);
    playerState = PLAYERSTATE::Nothing;
}

void StackingController::GrassBundleLogic(GameObject* gb) {
    EnableMaxForGrass();
    if (gb == nullptr || Full(grassStack, GetStackLimit()) || !TakesForRole(gb->GetComponent<ProductScript>())) return;
    guidance::EnableOnBoarding("DeliverGrassToCow", true);
    guidance::EnableOnBoarding("DeliverFlowerToBee", true);
    guidance::EnableOnBoarding("DeliverCropToHen", true);
    if (AudioManager::instance) AudioManager::instance->Play("Stack", 0);
    ProductScript* prod = gb->GetComponent<ProductScript>();
    if (prod != nullptr)
        if (ResourceController* field = prod->GetGrassController()) field->RemoveBundle(gb);
    playerState = PLAYERSTATE::Picking;
    gb->SetTag("Untagged");  // no other carrier takes it
    AddGrass(prod);
    CheckPlayerAnimation(false);
}

void StackingController::RemoveGrassForFood(engine::Transform* targetPos, float delay, GameObject* bundleToEnable) {
    if (grassStack.empty() || targetPos == nullptr) return;
    Ref<ProductScript> top = grassStack.back();
    grassStack.pop_back();
    if (!top) return;
    grassStackInitLocation.y -= top->positionOffset;
    top->MoveGrass_ToCow(targetPos->position(), delay, bundleToEnable);
    guidance::EnableOnBoarding("FirstGrassDropToCow", false);
    if (grassAnimate) grassAnimate->RemoveElement(top->transform());
}

int32_t StackingController::GetGrassIndex() const {
    if (grassStack.empty() || !grassStack.back()) return -1;
    return grassStack.back()->levelNo;
}

// ---------------------------------------------------------------- products

void StackingController::AddProduct(ProductScript* prod) {
    currentDropArea = nullptr;  // a new pickup ends the "same area" guard
    if (prod == nullptr) return;
    guidance::DisableOnboarding("PickFirstBowl");
    productStack.emplace_back(prod);
    prod->transform()->SetParent(productstackParent.get());
    prod->MoveProduct_ToPlayer(productStackInitLocation, this);
    IncreaseProductStackInitLocation(prod);
    CheckPlayerAnimation(false);
}

void StackingController::TakeProduct(GameObject* item) {
    if (Full(productStack, GetStackLimit())) return;
    if (auto* body = item->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    // A live animal becomes goods: it stops walking.
    if (auto* agent = item->GetComponent<engine::NavMeshAgent>()) engine::Destroy(agent);
    if (auto* pig = item->GetComponent<PigScript>()) engine::Destroy(pig);
    if (auto* hen = item->GetComponent<ChickenScript>()) engine::Destroy(hen);
    for (engine::TweenAnimation* animation : item->GetComponentsInChildren<engine::TweenAnimation>(true)) {
        animation->DOKill();
        Vector3 angles = animation->transform()->localEulerAngles();
        animation->transform()->SetLocalEulerAngles({0, angles.y, angles.z});
    }
    ProductScript* product = item->GetComponent<ProductScript>();
    AddProduct(product);
    if (product != nullptr) product->DisableColliders();
    CheckPlayerAnimation(false);
}

engine::Routine StackingController::StackingProduct(ProductSource source) {
    while (playerState == PLAYERSTATE::Picking && !Full(productStack, GetStackLimit()) && !stopCoroutines) {
        AddProduct(source.item ? source.item() : nullptr);
        if (source.take) source.take();
        co_await engine::WaitForSeconds{kPullSeconds};
    }
    if (source.clearsStopWhenDone) stopCoroutines = false;
}

engine::Routine StackingController::PickProductAI(Ref<IDropArea> area) {
    while (area && !Full(productStack, GetStackLimit()) && area->HasItem()) {
        GameObject* item = area->RemoveItem();
        AddProduct(item ? item->GetComponent<ProductScript>() : nullptr);
        if (AddProductAction) AddProductAction();
        co_await engine::WaitForSeconds{sellingDelay};
    }
    co_await engine::WaitForSeconds{kCustomerLeaveDelay};
    if (ICollectable* brain = GetComponentInParent<ICollectable>()) {
        brain->SetCanGoBack(true);
        brain->ChangePickedCondition(false);
    }
    rot = {};
}

bool StackingController::PickupRunning() const { return rot && engine::Routines().IsRunning(rot); }

// ---------------------------------------------------------------- delivery

engine::Routine StackingController::SellProduct(Ref<IDropArea> area, Ref<GameObject>) {
    if (!area) co_return;
    if (currentDropArea == area.get()) {
        engine::Log::Debug("same area");
        co_return;
    }
    currentDropArea = area;
    const ProductScript::Type wanted = area->GetAreaType();
    const bool bundles = wanted == ProductScript::Type::flower;
    auto& stack = bundles ? grassStack : productStack;
    Ref<StackingScript> landed = bundles ? grassAnimate : productAnimate;
    Vector3& slotHeight = bundles ? grassStackInitLocation : productStackInitLocation;
    int n = static_cast<int>(stack.size()) - 1;
    int delivered = 0;
    while (area && !stack.empty() && !area->isFull() && n >= 0 && !stopCoroutines) {
        Ref<ProductScript> item = stack[static_cast<size_t>(std::min(n, static_cast<int>(stack.size()) - 1))];
        if (!item) {
            std::erase(stack, item);  // destroyed on the stack: nothing left to deliver
            continue;
        }
        if (item->type != wanted) {
            --n;  // passed over: it keeps its place
        } else {
            engine::Transform* slot = area->AddItem(item->gameObject());
            if (area->GetDropAreaTypeAreaType() == DropAreaType::Factory) slot = area->GetItemEntryLocation();
            if (slot == nullptr) break;
            Erase(stack, item.get());
            engine::Transform* parent = area->GetParent();
            item->transform()->SetParent(parent);
            slotHeight.y -= item->positionOffset;
            if (landed) landed->RemoveElement(item->transform());
            // The slot's place under the area's transform (its local position when it is a child).
            Vector3 destination = parent ? parent->InverseTransformPoint(slot->position()) : slot->position();
            item->MoveItemToDropArea(destination, area.get());
            if (area->CanGenerateCash()) {
                item->GenerateCash();
                CheckPlayerStackFromTruck();
                SendOffFullTruck(area.get());
            }
            CheckPlayerAnimation(true);
            ++delivered;
            co_await engine::WaitForSeconds{sellingDelay};
            // n stays: the search resumes at the same height of the now shorter stack.
        }
        if (!area) break;
        ICollectable* brain = GetComponentInParent<ICollectable>();
        if (brain == nullptr) continue;
        if (!bundles && playerType == PlayerType::BottleProvider && productStack.empty()) brain->ChangePickedCondition(false);
        if (area->isFull()) brain->ChangePickedCondition(false);
    }
    // A pass that set something down enters everyone inside again (a carrier with more to give
    // delivers it). A pass that found the area full or had nothing for it does not: repeated on
    // every physics step while the carrier stays, it would leave the others inside only fresh
    // entries and never a stay, and customers take on a stay. The area itself enters its
    // visitors again when it gains room (DropArea::TakeFromHighestSlot).
    if (area && delivered > 0) area->ActiveArea();
    // Another area's delivery may have started meanwhile; its guard stays.
    if (currentDropArea == area.get()) currentDropArea = nullptr;
}

ProductScript* StackingController::TakeTopProduct(ProductScript::Type type) {
    for (auto it = productStack.rbegin(); it != productStack.rend(); ++it) {
        if (!*it || (*it)->type != type) continue;
        ProductScript* item = it->get();
        productStack.erase(std::next(it).base());
        productStackInitLocation.y -= item->positionOffset;
        if (productAnimate) productAnimate->RemoveElement(item->transform());
        item->transform()->SetParent(nullptr);
        return item;
    }
    return nullptr;
}

void StackingController::CheckPlayerStackFromTruck() {
    if (TruckManager::instance && productStack.empty()) TruckManager::instance->NextTruck(kNextTruckDelay);
}

// A truck filled before the loader's stack ran empty would otherwise stand full at the bay for good.
void StackingController::SendOffFullTruck(IDropArea* truck) {
    if (TruckManager::instance && truck->isFull()) TruckManager::instance->NextTruck(kNextTruckDelay);
}

// The carrier's hub (the farmer's PlayerController, a worker's or customer's brain) sits on this
// object or above it.
void StackingController::CheckPlayerAnimation(bool selling) {
    IAnimator* animator = GetComponentInParent<IAnimator>();
    if (animator == nullptr) return;
    if (!productStack.empty()) {
        animator->PlayBoxRun(true);
        return;
    }
    animator->PlayBoxRun(false);
    if (selling) animator->PlayIdleTrigger();
}

// ---------------------------------------------------------------- recycle bin

void StackingController::LoseBottlesOnField() { StartCoroutine(LoseBottlesOnFieldDelay()); }

engine::Routine StackingController::LoseBottlesOnFieldDelay() {
    while (!productStack.empty()) {
        co_await engine::NextFrame{};
        if (productStack.empty()) break;
        Ref<ProductScript> item = productStack.back();
        productStack.pop_back();
        if (!item) continue;
        item->transform()->SetParent(nullptr);
        RecycleBinController* bin = RecycleBinController::instance.get();
        Vector3 destination = bin && bin->dropPoint ? bin->dropPoint->position() : item->transform()->position();
        item->MoveProduct_ToBin(destination);
        DecreaseProductStackInitLocation(item.get());
        if (bin) bin->PunchAnimate();
    }
    CheckPlayerAnimation(false);
}

// ---------------------------------------------------------------- stack-full label

void StackingController::EnableMaxForStack() {
    if (Full(productStack, GetStackLimit()) && !productStack.empty() && productStack.back())
        MAX(productStack.back()->transform()->position());
}

void StackingController::EnableMaxForGrass() {
    if (Full(grassStack, GetStackLimit()) && !grassStack.empty() && grassStack.back())
        MAX(grassStack.back()->transform()->position());
}

void StackingController::MAX(Vector3 position) {
    if (isAI || !maxText) return;
    engine::Transform* label = maxText->transform();
    if (engine::Camera* camera = engine::Camera::main()) {
        Vector3 screen = camera->WorldToScreenPoint(position);
        label->SetPosition({screen.x, screen.y, 0});
    }
    maxText->SetActive(true);
    if (_tween.IsActive()) return;
    Ref<StackingController> self = this;
    Ref<GameObject> shown = maxText;
    _tween = engine::Tween::Scale(label, 1, 0).SetEase(engine::Ease::OutBack).OnComplete([self, shown] {
        if (!self || !shown) return;
        self->_tween = engine::Tween::Scale(shown->transform(), 0, kLabelHideSeconds)
                           .SetDelay(kLabelHideDelay)
                           .OnComplete([self, shown] {
                               if (shown) shown->SetActive(false);
                               if (self) self->_tween = {};
                           });
    });
}

// ---------------------------------------------------------------- trigger volumes

void StackingController::ShowCutterIfEmptyHanded() {
    if (!isAI && productStack.empty() && PlayerController::instance) PlayerController::instance->ShowGrassCutter(true);
}

// The pile's own volume collects it too (CashGenrator::OnTriggerStay); collecting empties the pile's
// list at once, so whichever comes second finds nothing and nothing is paid twice.
void StackingController::CollectStartCash() {
    EconomyManager* economy = EconomyManager::instance.get();
    if (economy != nullptr && economy->startCashGenerator) economy->startCashGenerator->CashCollect();
}

void StackingController::EnterDropArea(IDropArea* area, GameObject* areaObject) {
    if (area->GetDropAreaTypeAreaType() == DropAreaType::table) {
        switch (playerType) {
            case PlayerType::PickupCustomer:
                return;
            case PlayerType::DineInCustomer:
                if (area->CheckCustomer(gameObject())) area->SitCustomerToTable(gameObject());
                return;
            default:
                playerState = PLAYERSTATE::Selling;
                if (playerType == PlayerType::Player || (playerType == PlayerType::IceCreamProvider && StandingWorker()))
                    StartCoroutine(SellProduct(area, areaObject));
                return;
        }
    }
    if (playerType == PlayerType::PickupCustomer) return;
    playerState = PLAYERSTATE::Selling;
    StartCoroutine(SellProduct(area, areaObject));
}

bool StackingController::StandingWorker() const {
    const Helper* helper = GetComponentInParent<Helper>();
    return helper != nullptr && !helper->isWalking;
}

// A worker takes only its role's goods (ICollectable::GetMyType; none: anything), so it never
// carries what no place it serves takes; the farmer and the customers take anything.
bool StackingController::TakesForRole(const ProductScript* item) const {
    if (!isAI || item == nullptr) return true;
    auto* role = const_cast<StackingController*>(this)->GetComponentInParent<ICollectable>();
    if (role == nullptr) return true;
    const auto own = static_cast<ProductScript::Type>(role->GetMyType());
    return own == ProductScript::Type::none || own == item->type;
}

void StackingController::PullFromSpot(FoodCollectTrigger* spot) {
    if (!TakesForRole(spot->GetItemProductScript())) return;
    playerState = PLAYERSTATE::Picking;
    Ref<FoodCollectTrigger> tray = spot;
    StartCoroutine(StackingProduct({.item = [tray]() { return tray ? tray->GetItemProductScript() : nullptr; },
                                    .take = [tray] { if (tray) tray->RemoveMilkBottle(); }}));
    EnableMaxForStack();
}

// Started from every physics step at the table, but only one pull runs at a time: side by side
// they would take several products per 0.07 s.
void StackingController::PullFromFactory(FactoryOutTrigger* table) {
    if (table->GetFactory() && !TakesForRole(table->GetFactory()->GetItemProductScript())) return;
    playerState = PLAYERSTATE::Picking;
    if (!(factoryPull_ && engine::Routines().IsRunning(factoryPull_))) {
        Ref<Factory> factory = table->GetFactory();
        factoryPull_ = StartCoroutine(StackingProduct({.item = [factory]() { return factory ? factory->GetItemProductScript() : nullptr; },
                                                       .take = [factory] { if (factory) factory->PopItem2(); },
                                                       .clearsStopWhenDone = true}));
    }
    EnableMaxForStack();
}

// Every 0.2 s while the carrier stays: one item from the pile, taken like a picked-up bundle (a
// full bundle stack refuses it and it stays on the pile).
void StackingController::PullFromFoodGenerator(FoodGenerator* generator) {
    guidance::DisableOnboarding("firstFishFoodPick");
    guidance::EnableOnBoarding("firstFoodDrop", true);
    waitTween.Kill();
    Ref<StackingController> self = this;
    Ref<FoodGenerator> pile = generator;
    waitTween = engine::Tween::Float(0, 1, kFoodPullSeconds, [](float) {})
                    .SetLoops(-1)
                    .SetTarget(this)
                    .OnStepComplete([self, pile] {
                        if (!self || !pile) return;
                        if (GameObject* item = pile->CollectFood()) self->GrassBundleLogic(item);
                    });
}

void StackingController::OnTriggerEnter(engine::Collider* other) {
    stopCoroutines = false;
    GameObject* object = other->gameObject();
    if (object->GetComponent<TruckScript>() != nullptr) currentDropArea = nullptr;
    if (object->CompareTag(FoodCollectTrigger::kTag) &&
        (playerType == PlayerType::Player || playerType == PlayerType::BottleProvider))
        if (auto* spot = object->GetComponent<FoodCollectTrigger>()) PullFromSpot(spot);
    if (IDropArea* area = object->GetComponent<IDropArea>()) EnterDropArea(area, object);
    if (object->CompareTag("cuttingPhase")) ShowCutterIfEmptyHanded();
    if (object->CompareTag(FoodGenerator::kCollectTag))
        if (auto* generator = object->GetComponentInParent<FoodGenerator>()) PullFromFoodGenerator(generator);
    if (object->CompareTag("bundle") && (playerType == PlayerType::Player || playerType == PlayerType::GrassPicker))
        GrassBundleLogic(object);
    if (object->CompareTag("product") && !CutterInHand()) TakeProduct(object);
    if (object->CompareTag("StartCashCollect") && !isAI) CollectStartCash();
}

void StackingController::OnTriggerStay(engine::Collider* other) {
    GameObject* object = other->gameObject();
    if (!isAI && object->CompareTag("cuttingPhase")) ShowCutterIfEmptyHanded();
    // A bundle the cutter threw under his feet becomes pickable ("bundle") only after its first
    // moments, while he already stands over it: since carriers and bundles pass through each other
    // nothing pushes it out for a fresh entry, so it is taken on the stay (with room only, so a
    // full stack does not keep showing its label).
    // The carrier's kind is asked before the tag: every stay of every character comes here.
    if ((playerType == PlayerType::Player || playerType == PlayerType::GrassPicker) && object->CompareTag("bundle") &&
        !Full(grassStack, GetStackLimit()))
        GrassBundleLogic(object);
    if (playerType == PlayerType::PickupCustomer && !PickupRunning())
        if (IDropArea* area = object->GetComponent<IDropArea>();
            area && area->HasItem() && area->ServesCustomers())
            rot = StartCoroutine(PickProductAI(area));
    if ((playerType == PlayerType::Player || playerType == PlayerType::IceCreamProvider) &&
        object->CompareTag(FactoryOutTrigger::kTag))
        if (auto* table = object->GetComponent<FactoryOutTrigger>()) PullFromFactory(table);
    if (playerType == PlayerType::Player && object->CompareTag(HelperUnlock::kTag))
        if (auto* hire = object->GetComponentInParent<HelperUnlock>()) hire->OpenPopUp(true);
}

void StackingController::OnTriggerExit(engine::Collider* other) {
    stopCoroutines = true;
    GameObject* object = other->gameObject();
    if (object->CompareTag(HelperUnlock::kTag) && playerType == PlayerType::Player)
        if (auto* hire = object->GetComponentInParent<HelperUnlock>()) hire->OpenPopUp(false);
    if (object->CompareTag("foodCollectTrigger")) waitTween.Kill();
    if (object->CompareTag("cuttingPhase") && !isAI) {
        if (PlayerController::instance) PlayerController::instance->ShowGrassCutter(false);
        if (AudioManager::instance) AudioManager::instance->Stop("cutting");
    }
    if (object->CompareTag("milkCollect")) {
        playerState = PLAYERSTATE::Nothing;
        CheckPlayerAnimation(false);
    }
    if (object->CompareTag("sellingPoint") || object->CompareTag("collectIceCream")) {
        playerState = PLAYERSTATE::Nothing;
        CheckPlayerAnimation(true);
    }
    if (IDropArea* area = object->GetComponent<IDropArea>()) {
        currentDropArea = nullptr;
        area->ActiveArea();
    }
}
