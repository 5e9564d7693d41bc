// The animals' own motion: the cow's belly as she eats, the sheep's fleece while a portion turns
// into wool, and the loose hens and pigs that wander among their kind until picked up.
#include "carry_scene.h"
#include "game/production/animal_script.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/visual/renderer.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Makes single animals without a pen and drives their scripts directly or through an animation
// clip. The belly and fleece tests read a blend shape weight after a set time; the tests of loose
// animals look at where they head and what is left on them once carried.
class AnimalScriptTest : public game_test::CarryTest {
protected:
    // The one blend shape is at index 0 and starts at weight 0, so what the tests read there was
    // put there by the animal's script.
    static engine::SkinnedMeshRenderer* Mesh(GameObject* on) {
        auto* mesh = on->AddComponent<engine::SkinnedMeshRenderer>();
        mesh->blendShapes = {{"Full", 0}};
        return mesh;
    }
    // The animal's script is added last, when the body, agent, collider and product it may look
    // for are already there. Pigs get the chicken type too, so hens and pigs here differ by script
    // class and not by product type.
    template <class T> static T* Loose(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("product");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        go->AddComponent<engine::NavMeshAgent>();
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        go->AddComponent<ProductScript>()->type = ProductScript::Type::chicken;
        return go->AddComponent<T>();
    }
};

TEST_F(AnimalScriptTest, TheCowFillsOutTwoPointsATenthWhileEatingAndEmptiesWhenIdle) {
    auto* cow = Make<CowScript>("Cow");
    cow->skinBlend = Mesh(cow->gameObject());
    cow->PlayEat();
    EXPECT_FLOAT_EQ(cow->val, 2);
    // PlayEat makes its first step of 2 at once, and ten more follow in this second: 2 + 10 * 2 =
    // 22. The extra 0.01 s makes sure the tenth step is included.
    Seconds(1.01f);
    EXPECT_FLOAT_EQ(cow->val, 22);
    // Five more seconds would lead to 122, so this also checks that the belly stops at 100.
    Seconds(5);
    EXPECT_FLOAT_EQ(cow->val, 100);
    EXPECT_FLOAT_EQ(cow->skinBlend->GetBlendShapeWeight(0), 100);

    cow->PlayIdle(true);
    Seconds(1.01f);
    EXPECT_FLOAT_EQ(cow->val, 78);
    // Emptying also starts with an immediate step, so 100 fell to 78 in eleven steps. If this call
    // started the motion afresh, an additional step would take the value below the expected 78 -
    // 20 = 58.
    cow->PlayIdle(true);  // asked again: the running motion goes on
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cow->val, 58);
}

TEST_F(AnimalScriptTest, TheCowsGrazingClipFillsAndEmptiesHerBelly) {
    auto* cow = Make<CowScript>("Cow");
    cow->skinBlend = Mesh(cow->gameObject());
    // The clip of the farms' cow: eat from 0.5 s, idle from 3.5 s (its argument a bool).
    auto* animator = cow->gameObject()->AddComponent<engine::Animator>();
    engine::AnimatorState graze;
    graze.name = "Graze";
    graze.length = 8;
    engine::EventArgument idle;
    idle.kind = engine::EventArgument::Kind::Bool;
    idle.boolValue = true;
    graze.events = {{0.5f, "PlayEat", {}}, {3.5f, "PlayIdle", idle}};
    animator->states = {graze};
    // Eating has run for about 2.9 s of the clip by now, which gives roughly 60. The next 1.5 s
    // pass the idle event at 3.5 s and stay inside the 8 s clip, so it does not start over.
    Seconds(3.4f);
    EXPECT_GT(cow->val, 50) << "she ate for three seconds";
    float full = cow->val;
    Seconds(1.5f);
    EXPECT_LT(cow->val, full - 20) << "and then let it go down";
    EXPECT_TRUE(cow->oneTime);
}

TEST_F(AnimalScriptTest, TheSheepGrowsItsFleeceOverThePortionWithTheTrimmerOut) {
    auto* sheep = Make<SheepScript>("Sheep");
    sheep->whool = Mesh(sheep->gameObject());
    sheep->trimmer = GameObject::Create("Trimmer");
    sheep->trimmer->SetActive(false);
    // The portion lasts 2 s, so the fleece is half grown after one second. The tolerance of 2
    // allows for the frame already spent.
    sheep->StartProduction(2);
    Frame();
    EXPECT_TRUE(sheep->trimmer->activeSelf());
    Seconds(1);
    EXPECT_NEAR(sheep->whool->GetBlendShapeWeight(0), 50, 2);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(sheep->whool->GetBlendShapeWeight(0), 100);
    EXPECT_FALSE(sheep->trimmer->activeSelf());
}

TEST_F(AnimalScriptTest, LooseHensHeadForOneOfTheirKindAndFaceWhereTheyGo) {
    std::vector<ChickenScript*> hens = {Loose<ChickenScript>("Hen0", {0, 0, 0}), Loose<ChickenScript>("Hen1", {4, 0, 0}),
                                        Loose<ChickenScript>("Hen2", {0, 0, 4})};
    Loose<PigScript>("Pig", {-4, 0, 0});
    Frame();
    for (ChickenScript* hen : hens) {
        Vector3 to = hen->GetComponent<engine::NavMeshAgent>()->destination();
        bool atAHen = false;
        // Each destination has to match a hen's position; the pig stands 4 away from the nearest
        // hen, so heading for it would fail.
        for (ChickenScript* other : hens) atAHen |= (to - other->transform()->position()).magnitude() < 1e-3f;
        EXPECT_TRUE(atAHen) << "a hen never heads for the pig";
    }
    auto* body = hens[0]->GetComponent<engine::Rigidbody>();
    body->SetVelocity({1, 0, 0});
    Frame();
    // Compares the direction the body faces with its direction of travel, as two different
    // quaternions can describe the same rotation.
    EXPECT_NEAR((body->rotation() * Vector3::forward() - Vector3{1, 0, 0}).magnitude(), 0, 1e-3f);
}

TEST_F(AnimalScriptTest, APickedUpPigStopsWalkingAndLosesItsWalkingAnimation) {
    game_test::Carrier farmer = MakeFarmer();
    auto* pig = Loose<PigScript>("Pig", {2, 0, 0});
    GameObject* model = GameObject::Create("Model", pig->transform());
    model->AddComponent<engine::Animator>();
    Frame();
    // The object is kept in its own variable because the PigScript is removed by the pick-up,
    // after which pig must not be used.
    GameObject* item = pig->gameObject();
    // Calls the stack's trigger handler directly, so the pick-up does not depend on the farmer
    // walking into the pig. The frame after it lets the removals take effect.
    farmer.stack->OnTriggerEnter(item->GetComponent<engine::Collider>());
    Frame();
    EXPECT_EQ(item->GetComponent<PigScript>(), nullptr);
    EXPECT_EQ(item->GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_EQ(model->GetComponent<engine::Animator>(), nullptr);
    EXPECT_EQ(farmer.products(), 1);
}

}  // namespace
