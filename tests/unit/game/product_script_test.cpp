// Items: the scene's first bundle flies to the farmer by itself, later ones become pickable after
// their delay, pooled bundles come back pickable, the two looks of packable items, cash per level.
#include "game/carry/product_script.h"

#include "carry_scene.h"
#include "platform/prefs/pref_store.h"

using engine::PrefStore;
using game_test::Carrier;
using Type = ProductScript::Type;

namespace {

// Gives each test a farmer who has already started, because the first bundle looks for a carrier
// to fly to.
class ProductScriptTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
        Frame();
    }
    Carrier farmer;
};

TEST_F(ProductScriptTest, TheScenesFirstBundleFliesToTheFarmerAndLaterOnesWaitTheirDelay) {
    // With the key gone, the next bundle counts as the scene's first again.
    PrefStore::DeleteKey(FirstBundleKey());
    ProductScript* first = MakeItem(Type::grass);
    Frame();  // its first start
    EXPECT_EQ(PrefStore::GetInt(FirstBundleKey()), 1);
    // The bundle is on the stack after a single frame, with no trigger contact involved.
    ASSERT_EQ(farmer.bundles(), 1);
    EXPECT_EQ(farmer.stack->grassStack[0].get(), first);

    for (Type type : {Type::grass, Type::crops, Type::flower}) {
        ProductScript* later = MakeItem(type);
        Frame();
        EXPECT_EQ(later->gameObject()->tag(), "Untagged") << engine::EnumToName(type);
        // The two waits bracket the delay: 0.1 seconds before its end the item is still untagged,
        // and about 0.05 seconds after it the tag is set.
        Seconds(later->initialDelay - 0.1f);
        EXPECT_EQ(later->gameObject()->tag(), "Untagged");
        Seconds(0.15f);
        EXPECT_EQ(later->gameObject()->tag(), "bundle");
        // Becoming pickable leaves the item lying in the scene; it is not attached to the farmer,
        // whose count stays at 1 below.
        EXPECT_EQ(later->transform()->parent(), nullptr);
    }
    EXPECT_EQ(farmer.bundles(), 1);
}

TEST_F(ProductScriptTest, OtherItemsNeitherFlyNorBecomeBundles) {
    PrefStore::DeleteKey(FirstBundleKey());
    ProductScript* milk = MakeItem(Type::milkBottle);
    Seconds(1);
    EXPECT_EQ(milk->gameObject()->tag(), "product");
    EXPECT_EQ(farmer.products(), 0);
    // An item that is not a bundle must not use up the first-bundle flag.
    EXPECT_EQ(PrefStore::GetInt(FirstBundleKey()), 0);  // still waiting for the first bundle
}

TEST_F(ProductScriptTest, AFedBundleComesBackFromItsPoolPickable) {
    ProductScript* bundle = MakeItem(Type::grass);
    // The wait lets the delay pass, since a bundle can be picked up only after it is tagged.
    Seconds(0.6f);
    // The trigger is called directly instead of moving the farmer into the bundle.
    farmer.stack->OnTriggerEnter(ColliderOf(bundle));
    Seconds(0.6f);
    // A carried bundle has its collider off, so the later check for an enabled one proves that
    // coming back restored it.
    ASSERT_FALSE(ColliderOf(bundle)->enabled());
    engine::GameObject* trough = engine::GameObject::Create("Trough");
    farmer.stack->RemoveGrassForFood(trough->transform(), 0, nullptr);
    Seconds(0.6f);
    // Feeding switches the bundle off instead of destroying it, which is what allows its pool to
    // use it again.
    ASSERT_FALSE(bundle->gameObject()->activeSelf());

    // Whatever took its body away, it comes back with a dynamic one.
    engine::Destroy(bundle->GetComponent<engine::Rigidbody>());
    // Destroy takes effect at the end of the frame, so the body is still there until one has
    // passed.
    Frame();
    bundle->gameObject()->SetActive(true);
    // A returning bundle is pickable at once, without waiting for its initial delay again.
    EXPECT_EQ(bundle->gameObject()->tag(), "bundle");
    EXPECT_TRUE(ColliderOf(bundle)->enabled());
    auto* body = bundle->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());

    farmer.stack->OnTriggerEnter(ColliderOf(bundle));
    EXPECT_EQ(farmer.bundles(), 1);
}

TEST_F(ProductScriptTest, AFreshBundleIsNotTaggedWhenEnabled) {
    ProductScript* bundle = MakeItem(Type::grass);
    bundle->gameObject()->SetActive(false);
    // No frame has run since it was made, so its start has not happened; enabling it must not skip
    // the delay that a new bundle has to wait.
    bundle->gameObject()->SetActive(true);
    EXPECT_EQ(bundle->gameObject()->tag(), "Untagged");
}

TEST_F(ProductScriptTest, OnlyPackableItemsSwitchTheirLooks) {
    for (ProductScript::PackingType packing : {ProductScript::PackingType::NonPackable, ProductScript::PackingType::Packable}) {
        ProductScript* item = MakeItem(Type::Bouquet);
        item->packingType = packing;
        item->packedObject = engine::GameObject::Create("Packed", item->transform());
        item->unpackedObject = engine::GameObject::Create("Unpacked", item->transform());
        const bool packable = packing == ProductScript::PackingType::Packable;
        item->PackTheObject();
        // Both looks are created active, so an item that cannot be packed keeps both on through
        // either call, while a packable one shows exactly one.
        EXPECT_TRUE(item->packedObject->activeSelf());
        EXPECT_EQ(item->unpackedObject->activeSelf(), !packable);
        item->UnpackObject();
        EXPECT_EQ(item->packedObject->activeSelf(), !packable);
        EXPECT_TRUE(item->unpackedObject->activeSelf());
    }
}

TEST_F(ProductScriptTest, ASaleYieldsTheNotesOfTheItemsLevel) {
    ProductScript* item = MakeItem(Type::milkBottle);
    item->cashBundlesInfo = {2, 4, 7};
    for (int level : {0, 1, 2}) {
        item->SetLevelNo(level);
        EXPECT_EQ(item->GetLevelNo(), level);
        EXPECT_EQ(item->CashBundles(), item->cashBundlesInfo[static_cast<size_t>(level)]);
    }
    // The table has three entries, so 2 is the last valid level.
    item->SetLevelNo(3);  // beyond the authored table: nothing, not a crash
    EXPECT_EQ(item->CashBundles(), 0);
}

TEST_F(ProductScriptTest, ThrownItemsLandInTheBinSmallerAndAreDestroyed) {
    Carry(farmer, {Type::milkBottle});
    ProductScript* milk = farmer.stack->productStack.back().get();
    // The reference turns false once the item is destroyed, whereas the raw pointer must not be
    // used after that.
    engine::Ref<ProductScript> ref = milk;
    // The item leaves the farmer's list first, so the list does not keep an entry for something
    // about to be destroyed.
    farmer.stack->productStack.pop_back();
    milk->transform()->SetParent(nullptr);
    milk->MoveProduct_ToBin({4, 0, 4});
    EXPECT_TRUE(farmer.stack->productAnimate->Stack.empty());
    Seconds(0.45f);
    ASSERT_TRUE(ref);
    // Late in the flight the item is close to its final 0.8 scale and still exists; 0.2 seconds
    // later it is gone.
    EXPECT_NEAR(milk->transform()->localScale().x, 0.8f, 0.05f);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
