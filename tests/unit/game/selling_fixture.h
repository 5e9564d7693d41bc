#pragma once
// Pieces of a farm's selling side built in code: a cash pile with its bundle template, the farmer
// with a pickup label, on top of the level scene's HUD and economy.
#include <string>

#include <vector>

#include "game/carry/product_script.h"
#include "game/carry/stacking_controller.h"
#include "game/player/player_controller.h"
#include "game/progression/cash_unlock_system.h"
#include "game/selling/cash.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/customer.h"
#include "game/selling/customer_collecting_controller.h"
#include "game/selling/customer_manager.h"
#include "game/selling/customer_seating_controller.h"
#include "game/selling/drop_area.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/selling/emoji.h"
#include "game_fixture.h"
#include "level_scene.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/visual/particle_system.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/text.h"

namespace game_test {

class SellingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = LevelScene::Build();
    }

    // A bundle template: a Cash root whose first child is the note with its "dropRot" tween.
    static engine::GameObject* CashTemplate() {
        engine::GameObject* root =
            engine::Engine::Get().CreateObject("CashBundle", nullptr, engine::SceneMembership::Template);
        Cash* cash = root->AddComponent<Cash>();
        engine::GameObject* note = engine::GameObject::Create("Note", root->transform());
        auto* rot = note->AddComponent<engine::TweenAnimation>();
        rot->id = CashGenrator::kDropRotId;
        rot->animationType = engine::TweenAnimationType::LocalRotate;
        rot->autoPlay = false;
        cash->childObject = rot;
        cash->allDotweens = {rot};
        return root;
    }

    static CashGenrator* Pile(engine::Vector3 at = {}, const std::string& name = "CashPile") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* pile = go->AddComponent<CashGenrator>();
        pile->cashPrefab = CashTemplate();
        pile->rows = 2;
        pile->column = 3;
        pile->xDistanceCash = pile->yDistanceCash = pile->zDistanceCash = 0.5f;
        return pile;
    }

    PlayerController* Farmer(engine::Vector3 at = {}) {
        engine::GameObject* go = engine::GameObject::Create("Farmer");
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        auto* farmer = go->AddComponent<PlayerController>();
        farmer->cashText = engine::GameObject::Create("CashText", go->transform())->AddComponent<engine::RichTextLabel>();
        return farmer;
    }


    // A drop area of kind `Area` at `at`: `slots` slot points, a trigger volume around it, its stand
    // points (seats at a table) at the given offsets, and its own cash pile. Left switched off.
    template <class Area>
    Area* MakeArea(engine::Vector3 at, ProductScript::Type type, int slots,
                   const std::vector<engine::Vector3>& standOffsets, const std::string& name = "Area") {
        engine::GameObject* go = Inactive(name);
        go->transform()->SetPosition(at);
        auto* area = go->AddComponent<Area>();
        area->type = type;
        engine::GameObject* parent = engine::GameObject::Create("Slots", go->transform());
        for (int i = 0; i < slots; ++i)
            engine::GameObject::Create("Slot" + std::to_string(i), parent->transform())
                ->transform()
                ->SetLocalPosition({0, 1, 0.2f * static_cast<float>(i)});
        area->positionParent = parent->transform();
        for (size_t i = 0; i < standOffsets.size(); ++i) {
            engine::GameObject* point = engine::GameObject::Create("Stand" + std::to_string(i), go->transform());
            point->transform()->SetLocalPosition(standOffsets[i]);
            area->standingPosition.emplace_back(point->transform());
        }
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({5, 2, 5});
        area->mycashGenerator = Pile(at + engine::Vector3{3, 0, 0}, name + "Pile");
        return area;
    }

    static engine::GameObject* Item(ProductScript::Type type, int notes) {
        engine::GameObject* go = engine::GameObject::Create("Item");
        go->SetTag("product");
        auto* product = go->AddComponent<ProductScript>();
        product->type = type;
        product->cashBundlesInfo = {notes};
        product->positionOffset = 0.3f;
        return go;
    }
    static void Stock(DropArea* area, int count, int notes = 1) {
        for (int i = 0; i < count; ++i) area->AddItem(Item(area->type, notes));
    }

    // The registry and the customer manager, spawning at `spawn` (and a second point 20 units away).
    CustomerManager* Managers(engine::Vector3 spawn = {}) {
        registry = engine::GameObject::Create("DropAbleAreaManager")->AddComponent<DropAbleAreaManager>();
        customers = engine::GameObject::Create("CustomerManager")->AddComponent<CustomerManager>();
        engine::GameObject* first = engine::GameObject::Create("SpawnPoint");
        first->transform()->SetPosition(spawn);
        engine::GameObject* second = engine::GameObject::Create("SpawnPoint2");
        second->transform()->SetPosition(spawn + engine::Vector3{0, 0, 20});
        customers->instantiatedPosition = first->transform();
        customers->instantiatedPosition2 = second->transform();
        return customers;
    }

    // The parts both kinds carry: an agent, a body to meet trigger volumes, a stack and a pose.
    static StackingController* CustomerBody(engine::GameObject* root, Farmer::PlayerType role) {
        root->AddComponent<engine::NavMeshAgent>();
        root->AddComponent<engine::CapsuleCollider>();
        auto* stack = root->AddComponent<StackingController>();
        stack->playerType = role;
        stack->isAI = true;
        stack->sellingDelay = 0.1f;
        stack->productstackParent = engine::GameObject::Create("Stack", root->transform())->transform();
        return stack;
    }
    static engine::GameObject* PickupTemplate(const std::string& name, ProductScript::Type type, int requiredItems) {
        engine::GameObject* root = TemplateObject(name);
        StackingController* stack = CustomerBody(root, Farmer::PlayerType::PickupCustomer);
        auto* brain = root->AddComponent<CustomerCollectingController>();
        brain->type = type;
        brain->stackingController = stack;
        auto* customer = root->AddComponent<PickingCustomer>();
        customer->requiredItems = requiredItems;
        customer->player = root->GetComponent<engine::NavMeshAgent>();
        customer->icon = engine::GameObject::Create("Icon", root->transform());
        return root;
    }
    // The seat brain comes first, so it is the customer's ICollectable; the collecting brain only
    // holds the exit point.
    static engine::GameObject* DineInTemplate(const std::string& name) {
        engine::GameObject* root = TemplateObject(name);
        CustomerBody(root, Farmer::PlayerType::DineInCustomer);
        root->AddComponent<CustomerSeatingController>();
        root->AddComponent<CustomerCollectingController>();
        auto* customer = root->AddComponent<TableCustomer>();
        customer->customerType = Customer::CustomerType::DineIn;
        customer->requiredItems = 2;
        customer->player = root->GetComponent<engine::NavMeshAgent>();
        return root;
    }

    // Gives a customer template an emoji emitter over its head that knows every feeling it shows.
    static void AddFeelings(engine::GameObject* root) {
        engine::GameObject* burst = TemplateObject("Burst");
        burst->AddComponent<engine::ParticleSystem>()->main.loop = false;
        auto* container = root->AddComponent<EmojiContainer>();
        container->emojiPrefab = burst;
        container->emojiData = {{EmojiType::happy, {"emoji-happy"}}, {EmojiType::sad, {"emoji-sad"}}, {EmojiType::angry, {"emoji-angry"}}};
        root->AddComponent<_EmojiController>()->posToGens = {engine::GameObject::Create("EmojiPoint", root->transform())->transform()};
    }
    // The pictures of the bursts over a customer so far, oldest first.
    static std::vector<std::string> Feelings(const Customer* customer) {
        std::vector<std::string> pictures;
        engine::Transform* point = customer->GetComponent<_EmojiController>()->posToGens[0].get();
        for (int i = 0; i < point->childCount(); ++i)
            pictures.push_back(point->GetChild(i)->GetComponent<engine::ParticleSystem>()->material()->mainTexture());
        return pictures;
    }

    // Customers alive now (spawned and not removed).
    std::vector<Customer*> LiveCustomers() const {
        std::vector<Customer*> live;
        for (const auto& c : customers->customers)
            if (c && !c->destroyPending()) live.push_back(c->GetComponent<Customer>());
        return live;
    }

    // A station's pay-in zone, switched off until the station starts it. Named "RackZone" with the
    // station's ID 3 it unlocks under "unlock_RackZone30" on farm 0.
    static CashUnlockSystem* Zone(const std::string& name, engine::GameObject* station) {
        engine::GameObject* zone = engine::GameObject::Create(name, station->transform());
        zone->SetActive(false);
        return zone->AddComponent<CashUnlockSystem>();
    }
    static std::vector<bool> ActiveVariants(const std::vector<engine::Ref<engine::GameObject>>& variants) {
        std::vector<bool> active;
        for (const auto& v : variants) active.push_back(v->activeSelf());
        return active;
    }

    LevelScene scene;
    DropAbleAreaManager* registry = nullptr;
    CustomerManager* customers = nullptr;
};

}  // namespace game_test
