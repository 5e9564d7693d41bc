// A yard of loose hens: it keeps its count wandering, replaces each one picked up an interval
// later, never lets out more than its count, reuses its pooled members and keeps how many are out
// through a restart.
#include <algorithm>

#include "carry_scene.h"
#include "game/production/animal_script.h"
#include "game/production/animal_yard.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

// Restart tests also rely on this as the upper limit: a saved count above 3 lets out 3 hens.
constexpr int kCount = 3;
constexpr float kRespawn = 5;

// The farmer is made without a collider of his own, so physics does not make him collect a hen by
// walking near it; a pickup happens when a test calls PickUp.
class AnimalYardTest : public game_test::CarryTest {
protected:
    void SetUp() override {
        CarryTest::SetUp();
        farmer = MakeFarmer();
    }

    // The yard, switched on: its Start runs in the next frame.
    AnimalYard* BuildYard() {
        GameObject* hen = TemplateObject("LooseHen");
        hen->SetTag("product");
        hen->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        hen->AddComponent<engine::NavMeshAgent>();
        hen->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        hen->AddComponent<ProductScript>()->type = ProductScript::Type::chicken;
        hen->AddComponent<ChickenScript>();
        // The yard's fields are filled in while its object is off, so it comes up with this
        // prefab, count and area and not with its defaults. The fixed ID gives every yard built
        // here the same saved key, which is what lets Restart find the earlier count.
        GameObject* at = Inactive("Coop");
        at->transform()->SetPosition({10, 0, 10});
        auto* yard = at->AddComponent<AnimalYard>();
        yard->ID = 1;
        yard->animalPrefab = hen;
        yard->count = kCount;
        yard->respawnSeconds = kRespawn;
        // Full extents centred on the yard: 4 by 2 means at most 2 either way along x and 1 along
        // z.
        yard->area = {4, 2};
        at->SetActive(true);
        Frame();
        return yard;
    }

    // A snapshot of the members that are switched on, in pool order. It goes stale with the next
    // pickup or respawn, so tests ask again when they need a current list.
    static std::vector<GameObject*> Out(AnimalYard* yard) {
        std::vector<GameObject*> out;
        for (const auto& member : yard->animals)
            if (member && member->activeSelf()) out.push_back(member.get());
        return out;
    }
    // Members that are switched off are not counted: after a restart with one hen out and two
    // free, this gives 1 while the pool holds 3.
    static int HensInTheScene() { return static_cast<int>(engine::FindObjectsOfType<ChickenScript>().size()); }
    // The -1 tells a count that was never saved from a saved 0.
    static int Saved(AnimalYard* yard) { return PrefStore::GetInt(SavedKeys::LooseAnimals(yard->MyId()), -1); }

    void PickUp(GameObject* hen) { farmer.stack->OnTriggerEnter(hen->GetComponent<engine::Collider>()); }

    // The game is killed and started again on the same saved game.
    AnimalYard* Restart() {
        // Unloading destroys the objects but leaves the saved values. The scene, farmer and yard
        // pointers are dead from here on, so all three are rebuilt, and a caller must take the
        // returned yard in place of its old one.
        engine::Engine::Get().UnloadSceneObjects();
        Frame();
        scene = game_test::LevelScene::Build();
        farmer = MakeFarmer();
        return BuildYard();
    }

    game_test::Carrier farmer;
};

TEST_F(AnimalYardTest, AFreshYardLetsItsCountOutInsideItsArea) {
    AnimalYard* yard = BuildYard();
    std::vector<GameObject*> out = Out(yard);
    ASSERT_EQ(static_cast<int>(out.size()), kCount);
    for (GameObject* hen : out) {
        engine::Vector3 local = hen->transform()->localPosition();
        EXPECT_LE(std::abs(local.x), 2.0f);
        EXPECT_LE(std::abs(local.z), 1.0f);
        EXPECT_NE(hen->GetComponent<ChickenScript>(), nullptr);
    }
    EXPECT_EQ(Saved(yard), kCount);
}

TEST_F(AnimalYardTest, APickedUpHenIsReplacedOneIntervalLaterAndTheYardNeverHoldsMoreThanItsCount) {
    AnimalYard* yard = BuildYard();
    std::vector<GameObject*> out = Out(yard);
    PickUp(out[0]);
    PickUp(out[1]);
    Frame();
    EXPECT_EQ(farmer.products(), 2);
    EXPECT_EQ(yard->wandering, 1);
    EXPECT_EQ(Saved(yard), 1) << "saved as soon as they are gone";

    // Checks at about 4.8 s and then 5.2 s bracket the 5 s interval, leaving room for whole
    // frames.
    Seconds(kRespawn - 0.2f);
    EXPECT_EQ(yard->wandering, 1) << "not before the interval";
    Seconds(0.4f);
    EXPECT_EQ(yard->wandering, kCount);
    EXPECT_EQ(Saved(yard), kCount);

    // Four more intervals with nobody missing: a surplus respawn would show up here.
    Seconds(4 * kRespawn);
    EXPECT_EQ(yard->wandering, kCount);
    EXPECT_EQ(HensInTheScene(), kCount) << "the carried hens are goods now: only the yard's walk";
    EXPECT_EQ(static_cast<int>(yard->animals.size()), kCount);

    // A hen picked up while the others' respawn waits: each missing one gets one respawn.
    PickUp(Out(yard)[0]);
    // The picks are 1 s apart, so the hens are due at 5 s and 6 s. The next check falls at 5.2 s,
    // with one back and two wandering, and the last one at 6.2 s, with all three.
    Seconds(1);
    PickUp(Out(yard)[0]);
    Seconds(kRespawn - 0.8f);
    EXPECT_EQ(yard->wandering, 2);
    Seconds(1);
    EXPECT_EQ(yard->wandering, kCount);
    EXPECT_EQ(yard->pending, 0);
}

TEST_F(AnimalYardTest, ARestartLetsOutAsManyAsWereOutAndTheFreeMembersFillTheGaps) {
    AnimalYard* yard = BuildYard();
    PickUp(Out(yard)[0]);
    // The list is fetched again after the first pick, and index 1 is a different hen whether or
    // not the first has already left it.
    PickUp(Out(yard)[1]);
    Frame();
    ASSERT_EQ(Saved(yard), 1);

    yard = Restart();
    EXPECT_EQ(yard->wandering, 1) << "the picked-up ones do not come back at once";
    EXPECT_EQ(HensInTheScene(), 1);
    ASSERT_EQ(yard->FreeMembers(), 2) << "the pool is made once, up front";
    std::vector<GameObject*> pool;
    // Pointers are kept, not just a count, so a respawn that made a new hen in place of a free
    // member would fail the comparison.
    for (const auto& member : yard->animals) pool.push_back(member.get());

    Seconds(kRespawn + 0.2f);
    EXPECT_EQ(yard->wandering, kCount);
    std::vector<GameObject*> after;
    for (const auto& member : yard->animals) after.push_back(member.get());
    EXPECT_EQ(after, pool) << "the respawns reused the free members";

    // Cases the saved count cannot be trusted for: more than the yard now keeps, or less than none.
    for (int saved : {kCount + 4, -2}) {
        // Written before the restart because the new yard reads it as it starts. The saved 7 is
        // cut to 3 and -2 is raised to 0, and in both cases the pool still holds 3 members.
        PrefStore::SetInt(SavedKeys::LooseAnimals(yard->MyId()), saved);
        yard = Restart();
        EXPECT_EQ(yard->wandering, std::clamp(saved, 0, kCount)) << saved;
        EXPECT_EQ(static_cast<int>(yard->animals.size()), kCount) << saved;
    }
}

TEST_F(AnimalYardTest, AYardSwitchedOffWhileARespawnWaitsStartsItAfreshWhenItIsBack) {
    AnimalYard* yard = BuildYard();
    PickUp(Out(yard)[0]);
    Seconds(kRespawn - 1);
    yard->gameObject()->SetActive(false);
    Seconds(2);
    yard->gameObject()->SetActive(true);
    // The hen had waited 4 s before the yard went off. Had the remaining 1 s been kept, it would
    // be back by now, 4.5 s after the return; with a fresh interval it comes at 5 s, before the
    // last check at 5.5 s.
    Seconds(kRespawn - 0.5f);
    EXPECT_EQ(yard->wandering, kCount - 1) << "a whole interval from when it is back";
    Seconds(1);
    EXPECT_EQ(yard->wandering, kCount);
    EXPECT_EQ(static_cast<int>(yard->animals.size()), kCount);
}

}  // namespace
