// From the boot scene to the level scene of the saved level, and the level scene's start-up.
#include "game/core/level_manager.h"

#include <cstdint>

#include "game/core/game_manager.h"
#include "game/core/loading_overlays.h"
#include "level_scene.h"
#include "platform/tween/tween.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::PrefStore;
using game_test::LevelScene;

namespace {

// The boot scene puts both components on one object. maxLevel 2 matches the two farm scenes
// registered in SetUp, so higher saved numbers wrap back onto those two.
const char* kBoot = R"({"objects": [
  {"name": "DontReload", "components": [{"type": "DontReload"}, {"type": "LevelManager", "maxLevel": 2}]}
]})";
const char* kEmpty = R"({"objects": []})";

class BootFlowTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Scene indices follow this order: Splash 0, Boot 1, Farm0 2, Farm1 3. The bare numbers in
        // the tests rely on it: LoadNow(1) is the boot scene and farm n is scene n + 2.
        UseScenes({{"Splash", kEmpty}, {"Boot", kBoot}, {"Farm0", kEmpty}, {"Farm1", kEmpty}});
    }
};

TEST_F(BootFlowTest, SavedLevelChoosesTheLevelScene) {
    struct Case {
        int saved;  // -1: never written
        int scene;
    };
    // The saved number is taken modulo the two farms: 5 gives farm 1 and so scene 3, while 2 wraps
    // to farm 0 and scene 2. With no saved number the result must be the same as for 0.
    for (Case c : {Case{-1, 2}, Case{0, 2}, Case{1, 3}, Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
        // The boot object outlives scene loads. Left over from the previous case, it would make
        // the new copy destroy itself and load nothing, so engine and store start afresh for each
        // case.
        engine::Engine::Get().Reset();
        PrefStore::DeleteAll();
        if (c.saved >= 0) PrefStore::SetInt("main_levelno", c.saved);
        LoadNow(1);
        EXPECT_TRUE(WaitForScene(c.scene)) << "saved " << c.saved << " loaded scene " << ActiveIndex();
        ASSERT_TRUE(DontReload::instance) << "the boot object survives the level load";
        EXPECT_EQ(DontReload::instance->gameObject()->membership(), engine::SceneMembership::Persistent);
        // levelno holds the wrapped farm index, not the saved count: a saved 5 leaves 1 here.
        EXPECT_EQ(LevelManager::instance->levelno, c.scene - 2);
    }
}

TEST_F(BootFlowTest, ReloadedBootSceneKeepsTheFirstBootObject) {
    LoadNow(1);
    ASSERT_TRUE(WaitForScene(2));
    DontReload* first = DontReload::instance.get();
    // The saved farm now points at scene 3, so a second boot object that did its work would show
    // as a change of the active scene.
    PrefStore::SetInt("main_levelno", 1);
    LoadNow(1);
    Frames(10);
    EXPECT_EQ(DontReload::instance.get(), first);
    // The copy destroyed itself before its first frame, so it loaded nothing.
    EXPECT_EQ(ActiveIndex(), 1);
    int copies = 0;
    // Counting by name catches a duplicate that stays alive without taking the instance slot,
    // which the check on instance would miss.
    engine::Engine::Get().ForEachObject([&](GameObject* o) { copies += o->name() == "DontReload"; });
    EXPECT_EQ(copies, 1);
}

TEST_F(BootFlowTest, NextSceneLoadsTheNewLevelAndUncoversTheScreenASecondLater) {
    LoadNow(1);
    ASSERT_TRUE(WaitForScene(2));
    auto* wipe = Make<UiLoadingRounded>("Wipe");
    wipe->loadingImage = GameObject::Create("WipeImage");
    wipe->LoadingIn();
    // Long enough for the cover to reach full scale, so the move to the next farm starts from a
    // covered screen.
    Seconds(1.5f);
    ASSERT_FLOAT_EQ(wipe->loadingImage->transform()->localScale().x, 1);

    LevelManager::instance->LevelComplete();
    EXPECT_EQ(PrefStore::GetInt("main_levelno"), 1);
    // The wipe belongs to the new level scene, as the gate's scene provides one.
    UseScenes({{"Splash", kEmpty},
               {"Boot", kBoot},
               {"Farm0", kEmpty},
               {"Farm1", R"({"objects": [{"name": "Wipe", "components": [{"type": "UiLoadingRounded",
                   "loadingImage": "@Wipe/Image"}], "children": [{"name": "Image"}]}]})"}});
    // The scene list has to be replaced before this call, because the load of scene 3 must find
    // the version of Farm1 that carries a wipe.
    DontReload::instance->GotoNextScene();
    ASSERT_TRUE(WaitForScene(3));
    ASSERT_TRUE(UiLoadingRounded::instance);
    GameObject* image = UiLoadingRounded::instance->loadingImage.get();
    // Straight after the load the wipe must be idle; otherwise the check a second later could not
    // tell a delayed LoadingOut from an immediate one.
    EXPECT_FALSE(engine::Tween::IsTweening(image->transform()));
    Seconds(1.0f);
    EXPECT_TRUE(engine::Tween::IsTweening(image->transform())) << "LoadingOut runs one second after the load";
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 0);
    EXPECT_TRUE(image->activeSelf());
}

class LevelManagerTest : public game_test::GameTest {};

TEST_F(LevelManagerTest, FirstManagerKeepsTheSlotAndSecondIsNeitherRegisteredNorDestroyed) {
    auto* first = Make<LevelManager>("First");
    auto* second = Make<LevelManager>("Second");
    Frame();
    EXPECT_EQ(LevelManager::instance.get(), first);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    // A manager without the slot still answers from the store: nothing saved is farm 0, and farm +
    // 1 is 1.
    EXPECT_EQ(second->GetLevelSceneNumber(), 1);
}

TEST_F(LevelManagerTest, CompletedFarmsCountUp) {
    auto* manager = Make<LevelManager>();
    manager->LevelComplete();
    manager->LevelComplete();
    EXPECT_EQ(PrefStore::GetInt("main_levelno"), 2);
    // The count of 2 is below 3 and does not wrap: 2 % 3 + 1 = 3. With two farms the same count
    // would give 1.
    manager->maxLevel = 3;
    EXPECT_EQ(manager->GetLevelSceneNumber(), 3);
}

TEST_F(LevelManagerTest, TheSavedFarmNumberChoosesTheLevelSceneAndANegativeOneIsFarmZero) {
    struct Case {
        int32_t saved;
        int32_t maxLevel;
        int32_t scene;  // GetLevelSceneNumber: farm + 1
    };
    // A negative number (a damaged or hand-edited store) named no scene: the game stayed on the boot
    // scene for good.
    const Case cases[] = {{0, 2, 1}, {1, 2, 2}, {2, 2, 1}, {5, 3, 3}, {-1, 2, 1}, {-3, 2, 1}, {INT32_MIN, 2, 1}};
    // In C++ -1 % 2 is -1, so a bare remainder plus one would give 0 instead of farm zero's 1.
    // INT32_MIN is in the list because negating it overflows. One manager serves all cases, as the
    // saved number and maxLevel are read at each call.
    auto* manager = Make<LevelManager>();
    for (const Case& c : cases) {
        PrefStore::SetInt("main_levelno", c.saved);
        manager->maxLevel = c.maxLevel;
        EXPECT_EQ(manager->GetLevelSceneNumber(), c.scene) << "saved " << c.saved;
        EXPECT_EQ(PrefStore::GetInt("main_levelno"), c.saved) << "the store is read, not rewritten";
    }
}

class GameStartTest : public game_test::GameTest {};

TEST_F(GameStartTest, FirstLevelSceneEverKeepsOnboardingLaterOnesSwitchItOff) {
    LevelScene first = LevelScene::Build(0, true);
    Frame();
    EXPECT_EQ(PrefStore::GetInt("OneTime"), 1);
    EXPECT_FALSE(first.onboarding->disable);
    EXPECT_TRUE(first.Hint("PickCash")->activeSelf());

    // Unloading removes the objects but not the store, so the second scene starts with OneTime
    // already at 1, as a later level would.
    engine::Engine::Get().UnloadSceneObjects();
    LevelScene later = LevelScene::Build(0, true);
    Frame();
    EXPECT_TRUE(later.onboarding->disable);
    EXPECT_FALSE(later.Hint("PickCash")->activeSelf());
    // Switching onboarding off also records the hint as done in the store, not just on the object.
    EXPECT_EQ(PrefStore::GetInt("OnBoardingPickCash"), 1);
}

TEST_F(GameStartTest, InitStartsTheEconomyAndTheHud) {
    PrefStore::SetInt("MainCash", 4321);
    // A slowed clock and a hidden joystick stand for what an earlier scene may leave behind; the
    // start has to put both right.
    engine::Time::SetTimeScale(0.25f);
    LevelScene scene = LevelScene::Build(0, true);
    scene.joystick->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(scene.game->gameState, GameStates::Ready);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(scene.ui->mainCashText->text, "4,321");
    EXPECT_TRUE(scene.joystick->gameObject()->activeSelf());
    EXPECT_EQ(GameManager::instance.get(), scene.game);
}

TEST_F(GameStartTest, PrefClearSwitchStartsAsAFreshInstall) {
    PrefStore::SetInt("MainCash", 900);
    PrefStore::SetInt("OneTime", 1);
    LevelScene scene = LevelScene::Build();
    // The manager is added to an inactive object so that the clear switch is set before it wakes.
    // Build's own manager would wake with the switch still off, which is why it is not requested
    // here.
    GameObject* holder = GameObject::Create("GM");
    holder->SetActive(false);
    holder->AddComponent<GameManager>()->isPlayerPrefClear = true;
    holder->SetActive(true);
    Frame();
    EXPECT_EQ(scene.ui->mainCashText->text, "0");
    EXPECT_EQ(PrefStore::GetInt("OneTime"), 1);  // written again by this very start
    // A surviving OneTime of 1 would have disabled onboarding, so this shows that the store is
    // cleared before the flag is read.
    EXPECT_FALSE(scene.onboarding->disable);
}

}  // namespace
