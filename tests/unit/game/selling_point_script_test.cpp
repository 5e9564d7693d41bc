// The selling pad swells while the farmer stands on it and shrinks back when he leaves.
#include "game/carry/selling_point_script.h"

#include "game_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

using engine::GameObject;

namespace {

// Calls the pad's trigger callbacks by hand with a collider tagged Player and an untagged one,
// then reads inTrigger and the scale.
class SellingPointScriptTest : public game_test::GameTest {};

TEST_F(SellingPointScriptTest, ThePadSwellsOnlyForTheFarmer) {
    auto* pad = GameObject::Create("Pad")->AddComponent<SellingPointScript>();
    GameObject* farmer = GameObject::Create("Farmer");
    farmer->SetTag("Player");
    engine::Collider* him = farmer->AddComponent<engine::SphereCollider>();
    engine::Collider* other = GameObject::Create("Customer")->AddComponent<engine::SphereCollider>();

    // The wait gives a wrongly started tween time to show in the scale.
    pad->OnTriggerStay(other);
    Seconds(0.3f);
    EXPECT_FALSE(pad->inTrigger);
    EXPECT_NEAR(pad->transform()->localScale().x, 1, 1e-4f);

    pad->OnTriggerStay(him);
    // A repeated stay must not swell the pad again: 1.3 applied twice would give 1.69.
    pad->OnTriggerStay(him);  // once per stay
    Seconds(0.3f);
    EXPECT_TRUE(pad->inTrigger);
    EXPECT_NEAR(pad->transform()->localScale().x, 1.3f, 1e-3f);

    // Somebody else leaving must not end the farmer's stay.
    pad->OnTriggerExit(other);
    EXPECT_TRUE(pad->inTrigger);
    pad->OnTriggerExit(him);
    Seconds(0.3f);
    EXPECT_FALSE(pad->inTrigger);
    EXPECT_NEAR(pad->transform()->localScale().x, 1, 1e-3f);
}

}  // namespace
