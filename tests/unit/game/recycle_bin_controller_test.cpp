// The recycle bin: stopping in its zone throws the whole product stack away, one item per frame,
// punching the bin once at a time; walking through throws nothing.
#include "game/carry/recycle_bin_controller.h"

#include <algorithm>
#include <vector>

#include "carry_scene.h"

using engine::GameObject;
using game_test::Carrier;
using Type = ProductScript::Type;

namespace {

class RecycleBinTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
        TakeTheStickAway();
        GameObject* go = GameObject::Create("RecycleBin");
        go->transform()->SetPosition({6, 0, 0});
        bin = go->AddComponent<RecycleBinController>();
        bin->dropPoint = GameObject::Create("DropPoint", go->transform())->transform();
        bin->baseArea = GameObject::Create("Base", go->transform())->transform();
    }

    void Enter() { bin->OnTriggerEnter(farmer.collider); }
    void Leave() { bin->OnTriggerExit(farmer.collider); }

    Carrier farmer;
    RecycleBinController* bin = nullptr;
};

TEST_F(RecycleBinTest, WalkingThroughThrowsNothing) {
    Carry(farmer, {Type::milkBottle, Type::egg});
    Walk(farmer, true);
    Enter();
    Seconds(1);
    Leave();
    Walk(farmer, false);
    Seconds(0.5f);
    EXPECT_EQ(farmer.products(), 2);
}

TEST_F(RecycleBinTest, AStopEmptiesTheProductStackOneItemPerFrameAndKeepsTheBundles) {
    Carry(farmer, {Type::grass, Type::milkBottle, Type::egg, Type::iceCream, Type::milkBottle});
    std::vector<engine::Ref<ProductScript>> thrown(farmer.stack->productStack.begin(), farmer.stack->productStack.end());
    Enter();
    std::vector<int> counts;
    for (int frame = 0; frame < 12 && farmer.products() > 0; ++frame) {
        Frame();
        counts.push_back(farmer.products());
    }
    // Once the first item goes, one more leaves in every frame.
    auto first = std::find(counts.begin(), counts.end(), 3);
    ASSERT_NE(first, counts.end());
    EXPECT_EQ(std::vector<int>(first, counts.end()), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(farmer.bundles(), 1);
    EXPECT_NEAR(farmer.stack->productStackInitLocation.y, 0, 1e-4f);
    EXPECT_TRUE(farmer.stack->productAnimate->Stack.empty());
    Seconds(1);
    for (const auto& item : thrown) EXPECT_FALSE(item);  // landed in the bin and gone
}

TEST_F(RecycleBinTest, ThePunchesNeverOverlap) {
    for (int i = 0; i < 30; ++i) farmer.stack->AddProduct(MakeItem(Type::milkBottle));
    Seconds(0.6f);
    Enter();
    engine::Tween last;
    int punches = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        if (bin->truckAnim.IsActive() && !(bin->truckAnim == last)) {
            EXPECT_FALSE(last.IsActive()) << "a punch started while the previous one ran";
            last = bin->truckAnim;
            ++punches;
        }
    }
    EXPECT_EQ(farmer.products(), 0);
    // 30 items in 30 frames, one 0.2 s punch at a time: a few punches, far fewer than items.
    EXPECT_GE(punches, 2);
    EXPECT_LE(punches, 3);
}

TEST_F(RecycleBinTest, OneStopPerVisitEvenWithAnEmptyStack) {
    Enter();
    Seconds(0.2f);  // stopped with nothing: the dump runs and ends at once
    EXPECT_FALSE(bin->inTrigger);
    Carry(farmer, {Type::milkBottle});
    Seconds(0.5f);
    EXPECT_EQ(farmer.products(), 1);  // a later stop in the same visit does nothing
    Leave();
    Enter();
    Seconds(0.2f);
    EXPECT_EQ(farmer.products(), 0);
}

TEST_F(RecycleBinTest, TheZoneMarkerSwellsWhileTheFarmerIsInside) {
    Walk(farmer, true);
    Enter();
    Seconds(0.3f);
    EXPECT_NEAR(bin->baseArea->localScale().x, 1.5f, 1e-3f);
    Leave();
    Seconds(0.3f);
    EXPECT_NEAR(bin->baseArea->localScale().x, 1, 1e-3f);
}

}  // namespace
