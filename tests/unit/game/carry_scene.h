#pragma once
// The carry side of a farm built in code: the farmer with his two stacks and the HUD label, items
// of every kind, and a plain drop area, on top of the level scene's HUD, economy and catalogue.
#include <string>
#include <vector>

#include "game/carry/product_script.h"
#include "game/carry/stacking_controller.h"
#include "game/carry/stacking_script.h"
#include "game/core/saved_keys.h"
#include "game/player/joystick_controls.h"
#include "game/player/player_controller.h"
#include "game/selling/i_drop_area.h"
#include "game_fixture.h"
#include "level_scene.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game_test {

// A drop area with `capacity` slots, one child point each, 1 apart along x.
class TestDropArea final : public engine::Component, public IDropArea {
public:
    ProductScript::Type accepts = ProductScript::Type::milkBottle;
    DropAreaType kind = DropAreaType::rack;
    bool paysAtOnce = false;
    engine::Vector3 itemScale{0.5f, 0.5f, 0.5f};
    std::vector<engine::Ref<engine::Transform>> slots;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::vector<engine::Ref<engine::GameObject>> customers;
    engine::Ref<engine::Transform> entry;
    int activeAreaCalls = 0;

    void Build(int capacity) {
        for (int i = 0; i < capacity; ++i) {
            auto* slot = engine::GameObject::Create("Slot" + std::to_string(i), transform())->transform();
            slot->SetLocalPosition({static_cast<float>(i), 0.5f, 0});
            slots.emplace_back(slot);
            items.emplace_back(nullptr);
        }
    }
    int count() const {
        int n = 0;
        for (const auto& item : items) n += item ? 1 : 0;
        return n;
    }

    engine::Transform* AddItem(engine::GameObject* obj) override {
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i]) {
                items[i] = obj;
                return slots[i].get();
            }
        return nullptr;
    }
    engine::Transform* GetParent() override { return transform(); }
    engine::GameObject* RemoveItem() override {
        for (size_t i = items.size(); i-- > 0;)
            if (items[i]) {
                engine::GameObject* item = items[i].get();
                items[i] = nullptr;
                return item;
            }
        return nullptr;
    }
    void AddCustomers(engine::GameObject* customer) override { customers.emplace_back(customer); }
    engine::GameObject* ReleaseCustomer(engine::GameObject* customer) override { return customer; }
    void StartTask() override {}
    bool HasItem() override { return count() > 0; }
    std::vector<engine::Ref<engine::Transform>> GetStandingPositions() override { return stands; }
    bool isFull() override { return count() == static_cast<int>(items.size()); }
    bool CanGenerateCash() override { return paysAtOnce; }
    int32_t GetCustomerCapacity() override { return 1; }
    int32_t GetCurrentCustomerCount() override { return static_cast<int32_t>(customers.size()); }
    bool CheckCustomer(engine::GameObject* customer) override {
        for (const auto& c : customers)
            if (c.get() == customer) return true;
        return false;
    }
    void SitCustomerToTable(engine::GameObject* gb) override { seated.emplace_back(gb); }
    ProductScript::Type GetAreaType() override { return accepts; }
    DropAreaType GetDropAreaTypeAreaType() override { return kind; }
    engine::Vector3 GetItemScale() override { return itemScale; }
    void SetTableEatTarget(int32_t) override {}
    int32_t GetTableEatTarget() override { return 0; }
    void EatingProcess() override {}
    int32_t GetCapacity() override { return static_cast<int32_t>(items.size()); }
    void CompleteTask() override {}
    void ActiveArea() override { ++activeAreaCalls; }
    engine::Transform* GetItemEntryLocation() override { return entry.get(); }

    std::vector<engine::Ref<engine::GameObject>> seated;
    std::vector<engine::Ref<engine::Transform>> stands;  // where visitors stand (none unless added)

    // A stand point at `offset` from the area.
    engine::Transform* AddStand(engine::Vector3 offset) {
        auto* stand = engine::GameObject::Create("Stand" + std::to_string(stands.size()), transform())->transform();
        stand->SetLocalPosition(offset);
        stands.emplace_back(stand);
        return stand;
    }

    template <class V> static void Describe(V& v) { Component::Describe(v); }
};

struct Carrier {
    engine::GameObject* object = nullptr;
    StackingController* stack = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Collider* collider = nullptr;  // what zones see of him

    int bundles() const { return static_cast<int>(stack->grassStack.size()); }
    int products() const { return static_cast<int>(stack->productStack.size()); }
};

class CarryTest : public GameTest {
protected:
    static constexpr float kCapacity = 10;

    void SetUp() override {
        GameTest::SetUp();
        scene = LevelScene::Build();
        LevelUpgrades player{"PlayerCapacity", UpgradeName::PlayerCapacity, {{"Lvl0", 0, kCapacity}}};
        LevelUpgrades helper{"HelperCapacity", UpgradeName::HelperCapacity, {{"Lvl0", 0, kCapacity}}};
        scene.upgrades->GameUpgrades[0].levelUpgrades = {player, helper};
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>()->transform()->SetPosition({0, 10, -10});
        camera->transform()->SetEulerAngles({45, 0, 0});
        // The scene's first bundle has flown already; the test of that flight clears the key.
        engine::PrefStore::SetInt(FirstBundleKey(), 1);
    }

    static std::string FirstBundleKey() {
        return SavedKeys::FirstEverGrassBundle(engine::SceneManager::GetActiveScene().name);
    }

    // The farmer: a body tagged "Player" (no gravity, so he stays put), his hub and his stacks. Its
    // collider is left out unless asked, so tests hand him trigger calls themselves.
    Carrier MakeFarmer(bool withCollider = false) {
        Carrier c = MakeCarrier("Farmer", Farmer::PlayerType::Player, false, withCollider);
        c.object->AddComponent<JoyStickControls>();
        player = c.object->AddComponent<PlayerController>();
        maxLabel = engine::GameObject::Create("MaxText", scene.ui->mainCashText->transform()->parent());
        maxLabel->SetActive(false);
        c.stack->maxText = maxLabel;
        return c;
    }

    // Tests move the farmer by his body's velocity: the stick (which would hold him still) is let go.
    void TakeTheStickAway() {
        Frame();  // the mover takes the HUD stick before its first frame
        if (auto* mover = player->GetComponent<JoyStickControls>()) mover->variableJoystick = nullptr;
    }
    static void Walk(const Carrier& c, bool walking) { c.body->SetVelocity(walking ? engine::Vector3{0.5f, 0, 0} : engine::Vector3{}); }

    Carrier MakeCarrier(const std::string& name, Farmer::PlayerType type, bool isAI, bool withCollider = false) {
        Carrier c;
        c.object = engine::GameObject::Create(name);
        c.object->SetTag("Player");
        c.body = c.object->AddComponent<engine::Rigidbody>();
        c.body->SetUseGravity(false);
        if (withCollider) {
            auto* capsule = c.object->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(0.4f);
            c.collider = capsule;
        } else {
            // A collider on a child of its own: zones may be told about it without the physics
            // ever meeting it (it is switched off).
            auto* marker = engine::GameObject::Create(name + "Marker");
            marker->SetTag("Player");
            c.collider = marker->AddComponent<engine::SphereCollider>();
            c.collider->SetEnabled(false);
        }
        auto* grassParent = engine::GameObject::Create("GrassStack", c.object->transform());
        grassParent->transform()->SetLocalPosition({0, 1, -0.6f});
        auto* productParent = engine::GameObject::Create("ProductStack", c.object->transform());
        productParent->transform()->SetLocalPosition({0, 1, 0.6f});
        c.stack = c.object->AddComponent<StackingController>();
        c.stack->playerType = type;
        c.stack->isAI = isAI;
        c.stack->sellingDelay = 0.1f;
        c.stack->grassStackParent = grassParent->transform();
        c.stack->grassAnimate = grassParent->AddComponent<StackingScript>();
        c.stack->productstackParent = productParent->transform();
        c.stack->productAnimate = productParent->AddComponent<StackingScript>();
        return c;
    }

    // An item lying in the world with a body of its own (floating, so it stays put) and a trigger
    // sphere; bundles start "Untagged" like a template (their first start tags them), other items
    // carry "product". Without a body of its own a carried item's collider would become one of
    // its carrier's.
    ProductScript* MakeItem(ProductScript::Type type, engine::Vector3 at = {5, 0, 5}, float offset = 0.3f) {
        engine::GameObject* go = engine::GameObject::Create(engine::EnumToName(type));
        go->transform()->SetPosition(at);
        if (!ProductScript::IsBundleType(type)) go->SetTag("product");
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        auto* product = go->AddComponent<ProductScript>();
        product->type = type;
        product->positionOffset = offset;
        product->cashBundlesInfo = {1, 2, 3};
        return product;
    }

    // A bundle ready to be picked up: its first start is over.
    ProductScript* ReadyBundle(ProductScript::Type type = ProductScript::Type::grass) {
        ProductScript* bundle = MakeItem(type);
        bundle->gameObject()->SetTag("bundle");
        return bundle;
    }

    static engine::Collider* ColliderOf(const ProductScript* item) { return item->GetComponent<engine::Collider>(); }
    static engine::Collider* ColliderOf(const engine::Component* c) { return c->GetComponent<engine::Collider>(); }

    TestDropArea* MakeArea(ProductScript::Type accepts, int capacity, engine::Vector3 at = {3, 0, 0}) {
        engine::GameObject* go = engine::GameObject::Create("Area");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* area = go->AddComponent<TestDropArea>();
        area->accepts = accepts;
        area->Build(capacity);
        return area;
    }

    // Stacks items on a carrier and lets them land.
    void Carry(const Carrier& c, std::initializer_list<ProductScript::Type> types) {
        for (ProductScript::Type type : types) {
            ProductScript* item = MakeItem(type);
            if (ProductScript::IsBundleType(type))
                c.stack->AddGrass(item);
            else
                c.stack->AddProduct(item);
        }
        Seconds(0.6f);
    }

    LevelScene scene;
    PlayerController* player = nullptr;
    engine::GameObject* maxLabel = nullptr;
};

}  // namespace game_test
