// The level gate: bought, it opens, walks the farmer out and takes the game to the next farm; a
// walk-out cut short by a kill is taken up again at the next start.
#include "game/progression/next_level_gate_script.h"

#include "game/core/level_manager.h"
#include "game/core/loading_overlays.h"
#include "game/player/player_controller.h"
#include "game/progression/cash_unlock_system.h"
#include "level_scene.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_animation.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::PrefStore;
using engine::Vector3;

namespace {

const char* kBoot = R"({"objects": [
  {"name": "DontReload", "components": [{"type": "DontReload"}, {"type": "LevelManager", "maxLevel": 2}]}
]})";
const char* kEmpty = R"({"objects": []})";

const Vector3 kZone{0, 0, 16};
const Vector3 kRoad{0, 0, 27};

class GateTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        UseScenes({{"Splash", kEmpty}, {"Boot", kBoot}, {"Farm0", kEmpty}, {"Farm1", kEmpty}});
    }

    // Boots with `saved` farms completed, onto the level scene that count chooses.
    void Boot(int saved) {
        PrefStore::SetInt("main_levelno", saved);
        LoadNow(1);
        ASSERT_TRUE(WaitForScene(2 + saved % 2));
    }

    // The farm's HUD, catalogue and farmer, the gate with two doors (and a part that only wobbles),
    // and, when asked, the start bar and the round wipe.
    void BuildFarm(int farm, bool overlays) {
        level = game_test::LevelScene::Build(farm);
        farmer = GameObject::Create("Farmer")->AddComponent<PlayerController>();
        farmer->isMoving = true;
        if (overlays) {
            GameObject* bar = GameObject::Create("StartBar");
            bar->SetActive(false);
            Make<UILoading>("Loading")->onStartLoading = bar;
            wipe = Make<UiLoadingRounded>("Wipe");
            wipe->loadingImage = GameObject::Create("Circle");
            wipe->loadingImage->transform()->SetLocalScale({0, 0, 0});
        }
        GameObject* holder = Inactive("Gate");
        gate = holder->AddComponent<NextLevelGateScript>();
        parts.clear();
        for (const char* id : {"gateUnlock", "gateUnlock", "wobble"}) {
            auto* part = GameObject::Create("Part", holder->transform())->AddComponent<engine::TweenAnimation>();
            part->id = id;
            part->animationType = engine::TweenAnimationType::LocalRotate;
            part->endValue = {0, -100, 0};
            part->autoPlay = false;
            parts.push_back(part);
        }
        gate->gateParts = {parts[0], parts[1], parts[2]};
        GameObject* zone = GameObject::Create("GateZone", holder->transform());
        zone->transform()->SetPosition(kZone);
        zone->AddComponent<CashUnlockSystem>()->ID = 1;
        gate->cashSystem = zone;
        GameObject* road = GameObject::Create("Target", holder->transform());
        road->transform()->SetPosition(kRoad);
        gate->playerRoadTargetPos = road->transform();
        holder->SetActive(true);
    }

    static void Buy(int farm) { PrefStore::SetInt("unlock_GateZone1" + std::to_string(farm), 1); }

    game_test::LevelScene level;
    PlayerController* farmer = nullptr;
    UiLoadingRounded* wipe = nullptr;
    NextLevelGateScript* gate = nullptr;
    std::vector<engine::TweenAnimation*> parts;
};

// The walk-out step by step, with the loading screen and without one: the Part ends the routine
// without a loading screen before the farm counts as completed, leaving the farmer frozen behind
// the gate; here the farm is completed and the next one loads either way.
TEST_F(GateTest, BoughtGateOpensWalksTheFarmerOutAndLoadsTheNextFarm) {
    for (bool overlays : {true, false}) {
        SCOPED_TRACE(overlays ? "with the loading screen" : "without a loading screen");
        engine::Engine::Get().Reset();
        PrefStore::DeleteAll();
        Boot(0);
        BuildFarm(0, overlays);
        Frame();
        gate->OnGateUnlock();
        EXPECT_TRUE(engine::Tween::IsTweening(parts[0]->transform()));
        EXPECT_TRUE(engine::Tween::IsTweening(parts[1]->transform()));
        EXPECT_FALSE(engine::Tween::IsTweening(parts[2]->transform())) << "only the gate's \"gateUnlock\" animations";
        EXPECT_FALSE(level.joystick->gameObject()->activeSelf());
        EXPECT_FALSE(farmer->isMoving);

        Seconds(0.6f);
        EXPECT_NEAR((farmer->transform()->position() - kZone).magnitude(), 0, 1e-3) << "first to the gate's zone";
        Seconds(1.0f);
        EXPECT_GT(farmer->transform()->position().z, kZone.z) << "then along the road";
        EXPECT_EQ(PrefStore::GetInt("main_levelno"), 0);

        Seconds(0.5f);
        EXPECT_EQ(PrefStore::GetInt("main_levelno"), 1) << "two seconds in, the farm counts as completed";
        if (overlays) {
            EXPECT_TRUE(engine::Tween::IsTweening(wipe->loadingImage->transform())) << "the screen closes in";
        }
        EXPECT_EQ(ActiveIndex(), 2);

        Seconds(1.5f);
        EXPECT_TRUE(WaitForScene(3)) << "farm 1 loads a second and a half later";
        EXPECT_EQ(PrefStore::GetInt("main_levelno"), 1);
    }
}

// Whether a start finds a walk-out that a kill cut short: the gate is bought and the counter has
// not yet counted this farm. A farm revisited through the map, or replayed after the counter
// wrapped around, has its gate bought long ago and stays put.
TEST_F(GateTest, AStartTakesUpOnlyAWalkOutThatNeverCompletedTheFarm) {
    struct Case {
        const char* what;
        int saved, farm;
        bool bought, pending;
    };
    for (Case c : {Case{"not bought", 0, 0, false, false}, Case{"bought, farm 0 not completed", 0, 0, true, true},
                   Case{"bought, farm 1 not completed", 1, 1, true, true},
                   Case{"farm 0 revisited after its gate", 1, 0, true, false},
                   Case{"farm 0 again after farm 1's gate", 2, 0, true, false}}) {
        SCOPED_TRACE(c.what);
        engine::Engine::Get().Reset();
        PrefStore::DeleteAll();
        PrefStore::SetInt("main_levelno", c.saved);
        if (c.bought) Buy(c.farm);
        BuildFarm(c.farm, false);
        EXPECT_EQ(gate->WalkOutPending(), c.pending);
    }
}

TEST_F(GateTest, AStartAfterAKillMidWalkOutWalksTheFarmerOutOnceTheStartBarIsGone) {
    Boot(0);
    Buy(0);
    BuildFarm(0, true);
    UILoading::onceloading = true;
    UILoading::instance->onStartLoadingDuration = 2;
    UILoading::instance->onStartLoading->SetActive(true);
    Seconds(1.5f);
    EXPECT_TRUE(level.joystick->gameObject()->activeSelf()) << "nothing happens under the start bar";
    Seconds(1.0f);
    EXPECT_FALSE(level.joystick->gameObject()->activeSelf());
    EXPECT_TRUE(engine::Tween::IsTweening(parts[0]->transform())) << "the gate opens again";
    Seconds(3.0f);
    EXPECT_TRUE(WaitForScene(3));
    EXPECT_EQ(PrefStore::GetInt("main_levelno"), 1);
}

}  // namespace
