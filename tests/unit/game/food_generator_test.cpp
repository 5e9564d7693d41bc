// Food generators: the pile grows one item per timer up to maxSize, restarts when one is taken,
// never grows past maxSize while a full carrier stands on it, and registers with the pens'
// register; carriers take from it every 0.2 s like picked-up bundles.
#include "game/production/food_generator.h"

#include "carry_scene.h"
#include "game/production/all_animal_setups.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

using engine::GameObject;
using engine::Vector3;
using Type = ProductScript::Type;

namespace {

// Runs a FoodGenerator against the clock and looks at its pile, its fill value and what carriers
// and the pens' register get from it. With a timer of one second the pile can be read off the
// time: n seconds and a little more give n items, up to maxSize. Collecting has two steps, as
// CollectFood hands out an item that stays on the pile until the caller moves it to another
// parent. Carrier tests call the trigger methods directly instead of walking a farmer into the
// volume.
constexpr float kTimer = 1.0f;

class FoodGeneratorTest : public game_test::CarryTest {
protected:
    // The object is built inactive and switched on last, so the generator wakes with its sizes,
    // timer and transforms already set. The stand lies one unit in front of the pile, which gives
    // each generator its own collect position.
    FoodGenerator* MakeGenerator(int maxSize = 3, Vector3 at = {10, 0, 0}) {
        GameObject* go = Inactive("FishFood");
        go->transform()->SetPosition(at);
        auto* generator = go->AddComponent<FoodGenerator>();
        GameObject* prefab = TemplateObject("FoodBundle");
        auto* product = prefab->AddComponent<ProductScript>();
        product->type = Type::grass;
        product->positionOffset = 0.3f;
        generator->foodPrefab = prefab;
        generator->maxSize = maxSize;
        generator->timer = kTimer;
        generator->heightDifference = 0.25f;
        generator->level = 2;
        generator->foodParent = GameObject::Create("Pile", go->transform())->transform();
        generator->dropPosition = generator->foodParent;
        generator->collectPosition = GameObject::Create("Stand", go->transform())->transform();
        generator->collectPosition->SetPosition(at + Vector3{0, 0, -1});
        generator->fillImage = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        GameObject* trigger = GameObject::Create("Collect", go->transform());
        trigger->SetTag(FoodGenerator::kCollectTag);
        trigger->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        go->SetActive(true);
        return generator;
    }
    static engine::Collider* CollectVolume(FoodGenerator* g) {
        return g->transform()->Find("Collect")->gameObject()->GetComponent<engine::Collider>();
    }
};

TEST_F(FoodGeneratorTest, ThePileFillsToMaxSizeOneItemPerTimerAndRestartsWhenOneIsTaken) {
    FoodGenerator* g = MakeGenerator(3);
    struct Moment {
        float at;
        int pile;
    };
    // The checks come 0.1 s after an item is due, so the length of a frame cannot decide them. The
    // one at 6.0 leaves almost three more timers in which a full pile must stay at 3.
    const std::vector<Moment> moments = {{0.5f, 0}, {1.1f, 1}, {2.1f, 2}, {3.1f, 3}, {6.0f, 3}};
    float now = 0;
    for (const Moment& m : moments) {
        // Seconds runs for a span, so the time already passed is taken off: from 1.1 to 2.1 it
        // runs 1.0.
        Seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(g->PileCount(), m.pile) << "at " << m.at;
    }
    EXPECT_FALSE(g->generating()) << "a full pile stops the fill";
    // Item i sits at i x heightDifference, so index 2 lies at 0.5; the product's own offset of 0.3
    // plays no part.
    EXPECT_NEAR(g->foodParent->GetChild(2)->position().y, 2 * 0.25f, 1e-4f) << "the third item sits two steps up";
    EXPECT_EQ(g->foodParent->GetChild(0)->gameObject()->GetComponent<ProductScript>()->levelNo, 2);

    GameObject* taken = g->CollectFood();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken, g->foodParent->GetChild(2)->gameObject()) << "the newest, still on the pile";
    // PileCount drops only when the item leaves its parent, and that is left to whoever collects
    // it.
    taken->transform()->SetParent(nullptr);
    EXPECT_TRUE(g->generating());
    Seconds(0.5f);
    // blendValue is the elapsed part of the timer: 0.5 s of 1 s.
    EXPECT_NEAR(g->blendValue, 0.5f, 0.05f) << "the fill restarted from 0";
    Seconds(0.6f);
    EXPECT_EQ(g->PileCount(), 3);
}

TEST_F(FoodGeneratorTest, AnEmptyPileGivesNothingAndStartsProductionOnce) {
    FoodGenerator* g = MakeGenerator(3);
    Seconds(0.5f);
    // The first item is half done here. If a call restarted production, the pile would still be
    // empty at 1.1 s; if it started a second one, there would be two items.
    EXPECT_EQ(g->CollectFood(), nullptr);
    EXPECT_EQ(g->CollectFood(), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(g->PileCount(), 1) << "one production, not two";
}

TEST_F(FoodGeneratorTest, AFullCarrierStandingOnAFullPileNeverGrowsIt) {
    FoodGenerator* g = MakeGenerator(2);
    game_test::Carrier farmer = MakeFarmer();
    Seconds(2.1f);
    ASSERT_EQ(g->PileCount(), 2);
    // The farmer is filled up first, so standing in the volume he has no room for anything from
    // the pile.
    for (int i = 0; i < static_cast<int>(kCapacity); ++i) farmer.stack->AddGrass(ReadyBundle());
    farmer.stack->OnTriggerEnter(CollectVolume(g));
    Seconds(5);
    EXPECT_EQ(g->PileCount(), 2);
    EXPECT_EQ(farmer.bundles(), static_cast<int>(kCapacity));
}

TEST_F(FoodGeneratorTest, ACarrierTakesOneItemEveryFifthOfASecondUntilHeLeaves) {
    FoodGenerator* g = MakeGenerator(3);
    game_test::Carrier farmer = MakeFarmer();
    Seconds(3.1f);
    ASSERT_EQ(g->PileCount(), 3);
    farmer.stack->OnTriggerEnter(CollectVolume(g));
    // One step of 0.2 s fits into 0.25 s and two fit into 0.45 s, so the first item comes after a
    // step and not on entry.
    Seconds(0.25f);
    EXPECT_EQ(farmer.bundles(), 1);
    Seconds(0.2f);
    EXPECT_EQ(farmer.bundles(), 2);
    farmer.stack->OnTriggerExit(CollectVolume(g));
    Seconds(0.5f);
    EXPECT_EQ(farmer.bundles(), 2);
    // Only 0.95 s have passed since he entered, too short for the production restarted by his
    // first take to finish, so 3 - 2 leaves 1.
    EXPECT_EQ(g->PileCount(), 1);
}

TEST_F(FoodGeneratorTest, ThePensRegisterListsGeneratorsOnceAndPointsAtTheFirstWithFood) {
    auto* setups = GameObject::Create("AllAnimalSetups")->AddComponent<AllAnimalSetups>();
    FoodGenerator* first = MakeGenerator(3, {10, 0, 0});
    FoodGenerator* second = MakeGenerator(3, {20, 0, 0});
    Frame();
    // The generator has registered itself already; adding it again must leave two entries, not
    // three.
    setups->AddFishFoodPositions(first);
    EXPECT_EQ(setups->fishFoodGenerator.size(), 2u);
    const Vector3 fallback{1, 2, 3};
    EXPECT_FALSE(setups->HasFishFood());
    EXPECT_EQ(setups->GetCollectPosition(fallback), fallback);
    Seconds(1.1f);
    EXPECT_TRUE(setups->HasFishFood());
    // Both piles hold an item by now, and the one registered first wins.
    EXPECT_EQ(setups->GetCollectPosition(fallback), first->collectPosition->position());
    while (GameObject* item = first->CollectFood()) item->transform()->SetParent(nullptr);
    // Emptying the pile sets production going again, so it is stopped to keep the first generator
    // without food.
    first->StopGenerating();
    EXPECT_EQ(setups->GetCollectPosition(fallback), second->collectPosition->position());
}

}  // namespace
