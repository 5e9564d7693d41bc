// The on-screen cash burst: what it credits in each variant and that its icons reach the HUD.
#include "game/selling/collect_anim.h"
#include "selling_fixture.h"

namespace {

// Builds a canvas with a counter on it, fires a burst of cash icons and follows them home.
// ShowAnim creates the icons; each waits a short delay, plays its opening and flies to the
// counter, and in the flat variant its share is credited as it sets off. The checks are timed by
// the class's own constants, so they move along when the timing is tuned.
class CollectAnimTest : public game_test::SellingTest {
protected:
    CollectAnim* Burst(bool canvasCamera) {
        engine::GameObject* canvas = engine::GameObject::Create("RewardCanvas");
        canvas->transform()->SetPosition({540, 960, 0});
        engine::GameObject* counter = engine::GameObject::Create("CashCounter", canvas->transform());
        counter->transform()->SetPosition({900, 1800, 0});
        auto* anim = canvas->AddComponent<CollectAnim>();
        anim->endTarget = counter->transform();
        anim->parentTransform = canvas->transform();
        anim->itemPrefab =
            engine::Engine::Get().CreateObject("CashIcon", nullptr, engine::SceneMembership::Template);
        anim->noOfItemsToGenerate = 5;
        anim->isCanvasCamera = canvasCamera;
        return anim;
    }
    static int Icons() {
        int count = 0;
        engine::Engine::Get().ForEachObject([&](engine::GameObject* o) {
            // Leaves out the template and any icon already marked for destruction, so only icons
            // still in use are counted.
            if (o->membership() == engine::SceneMembership::Scene && o->name() == "CashIcon(Clone)" && !o->destroyPending())
                ++count;
        });
        return count;
    }
};

TEST_F(CollectAnimTest, FiveIconsCreditTwoHundredFiftyOnlyInTheFlatVariant) {
    struct Case {
        bool canvasCamera;
        int32_t credited;
    };
    // Five icons at 50 each make 250; the canvas-camera variant shows the same icons but credits
    // nothing.
    for (const Case c : {Case{false, 250}, Case{true, 0}}) {
        scene.economy->SetMainCashDirect(0);
        CollectAnim* anim = Burst(c.canvasCamera);
        anim->ShowAnim();
        EXPECT_EQ(anim->prefabsReference.size(), 5u);
        EXPECT_EQ(Icons(), 5);
        // By now even the icon with the longest delay has begun its flight home.
        Seconds(CollectAnim::kMaxStartDelay + anim->timeToAnimate + 0.1f);
        EXPECT_EQ(scene.economy->GetMainCash(), c.credited) << "credited as each icon heads home";
        Seconds(CollectAnim::kFlyHomeSeconds + 0.1f);
        EXPECT_EQ(scene.economy->GetMainCash(), c.credited);
        EXPECT_EQ(Icons(), 0) << "every icon is gone once home";
        engine::Destroy(anim->gameObject());
        Frame();
    }
}

TEST_F(CollectAnimTest, IconsHeadForTheCounterAndStayFlat) {
    CollectAnim* anim = Burst(false);
    anim->noOfItemsToGenerate = 1;
    anim->ShowAnim();
    engine::Transform* icon = anim->prefabsReference.front()->transform();
    Seconds(CollectAnim::kMaxStartDelay + anim->timeToAnimate + 1.5f);
    engine::Vector3 home = anim->endTarget->position();
    EXPECT_LT((icon->position() - engine::Vector3{home.x, home.y, 0}).magnitude(), 5.0f);
    EXPECT_EQ(icon->position().z, 0);
}

TEST_F(CollectAnimTest, InitSpreadsTheAmountOverTheIcons) {
    CollectAnim* anim = Burst(false);
    // 251 over 5 icons is 50 each in whole numbers; the remaining 1 is dropped.
    anim->Init(251);
    EXPECT_EQ(anim->NoToAddInPlayerPref, 50);
    // No icons must give a share of 0 and not a division by zero.
    anim->noOfItemsToGenerate = 0;
    anim->Init(100);
    EXPECT_EQ(anim->NoToAddInPlayerPref, 0);
}

}  // namespace
