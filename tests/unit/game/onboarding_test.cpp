// Guidance hints by name: a non-repeating hint is finished when hidden (per scene, across
// restarts), a repeating one never is, and only the first DisableAllOnboarding acts.
#include "game/progression/onboarding_controller.h"

#include "game/progression/arrow_script.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::PrefStore;

namespace {

// Two farm scenes, each with a controller that has one non-repeating and one repeating hint.
const char* kFarm = R"({"objects": [
  {"name": "OnBoarding", "components": [{"type": "OnBoardingController", "onboardingsContainer": [
      {"name": "FirstPickMilk", "onboardingObject": "@MilkArrow", "repeat": false},
      {"name": "UnlockTableArea", "onboardingObject": "@TableArrow", "repeat": true},
      {"name": "NoObject", "repeat": false}]}]},
  {"name": "MilkArrow", "active": false},
  {"name": "TableArrow", "active": false}
]})";

// Runs the controller inside loaded scenes, because the saved keys contain the scene name and
// survive a reload.
class OnBoardingTest : public game_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The position in this list is the load index: Farm0 is 2 and Farm1 is 3. Both farms share
        // the same JSON, so any difference between them comes from the scene name in the key.
        UseScenes({{"Splash", R"({"objects": []})"}, {"Boot", R"({"objects": []})"}, {"Farm0", kFarm}, {"Farm1", kFarm}});
        Load(2);
    }
    void Load(int index) {
        LoadNow(index);
        // The controller belongs to the loaded scene, so the pointer is fetched again after each
        // load instead of being kept from the one before.
        controller = OnBoardingController::instance.get();
        ASSERT_NE(controller, nullptr);
    }
    // Looks the object up by name among live scene objects, skipping templates and those waiting
    // to be destroyed. An unknown name gives false, the same as a hidden object, and with
    // duplicates the last one visited decides.
    static bool Shown(const std::string& object) {
        GameObject* go = nullptr;
        engine::Engine::Get().ForEachObject([&](GameObject* o) {
            if (o->name() == object && o->membership() == engine::SceneMembership::Scene && !o->destroyPending()) go = o;
        });
        return go != nullptr && go->activeSelf();
    }
    OnBoardingController* controller = nullptr;
};

TEST_F(OnBoardingTest, HidingANonRepeatingHintFinishesItInThatSceneOnly) {
    controller->EnableOnboarding("FirstPickMilk");
    EXPECT_TRUE(Shown("MilkArrow"));
    controller->DisableOnboarding("FirstPickMilk");
    EXPECT_FALSE(Shown("MilkArrow"));
    // The key joins "OnBoarding", the hint name and the scene name; 1 marks the hint as finished.
    EXPECT_EQ(PrefStore::GetInt("OnBoardingFirstPickMilkFarm0"), 1);
    // A finished hint ignores later requests to show it, within the same scene instance as well as
    // after a reload.
    controller->EnableOnboarding("FirstPickMilk");
    EXPECT_FALSE(Shown("MilkArrow"));

    Load(2);  // a restart of the same farm scene
    controller->EnableOnboarding("FirstPickMilk");
    EXPECT_FALSE(Shown("MilkArrow"));

    Load(3);  // the other farm keeps its own key
    controller->EnableOnboarding("FirstPickMilk");
    EXPECT_TRUE(Shown("MilkArrow"));
}

TEST_F(OnBoardingTest, RepeatingHintShowsAndHidesAnyNumberOfTimes) {
    for (int i = 0; i < 3; ++i) {
        controller->EnableOnboarding("UnlockTableArea");
        EXPECT_TRUE(Shown("TableArrow"));
        controller->DisableOnboarding("UnlockTableArea");
        EXPECT_FALSE(Shown("TableArrow"));
    }
    // A repeating hint must leave no key behind, since a stored 1 would mark it as finished.
    EXPECT_FALSE(PrefStore::HasKey("OnBoardingUnlockTableAreaFarm0"));
}

TEST_F(OnBoardingTest, UnknownNameOrMissingObjectDoesNothing) {
    controller->EnableOnboarding("NoSuchHint");
    // This entry exists and does not repeat, but it has no object to hide, so it must not be saved
    // as finished.
    controller->DisableOnboarding("NoObject");
    EXPECT_TRUE(PrefStore::Current().Entries().empty());
}

TEST_F(OnBoardingTest, OnlyTheFirstDisableAllActs) {
    controller->EnableOnboarding("UnlockTableArea");
    controller->DisableAllOnboarding();
    EXPECT_TRUE(controller->disable);
    EXPECT_FALSE(Shown("TableArrow"));
    // The milk hint was never shown here, yet disabling all finishes it too, while the repeating
    // table hint gets no key.
    EXPECT_EQ(PrefStore::GetInt("OnBoardingFirstPickMilkFarm0"), 1);
    EXPECT_FALSE(PrefStore::HasKey("OnBoardingUnlockTableAreaFarm0"));

    // The disable flag does not block showing hints; it only makes a second DisableAllOnboarding
    // return without effect.
    controller->EnableOnboarding("UnlockTableArea");
    controller->DisableAllOnboarding();  // ignored: the repeating hint stays up
    EXPECT_TRUE(Shown("TableArrow"));
}

TEST_F(OnBoardingTest, TheFirstControllerOfASceneKeepsTheSlot) {
    auto* second = Make<OnBoardingController>("Second");
    EXPECT_NE(OnBoardingController::instance.get(), second);
    // A later controller must not replace the first, or callers going through instance would reach
    // one without the scene's hints.
    EXPECT_EQ(OnBoardingController::instance.get(), controller);
}

class ArrowScriptTest : public game_test::GameTest {};

TEST_F(ArrowScriptTest, TurnsOnlyAboutTheVerticalAxis) {
    auto* script = Make<ArrowScript>("Guide");
    GameObject* arrow = GameObject::Create("Arrow");
    GameObject* target = GameObject::Create("Target");
    // The target is 5 to the side and 30 up. Looking straight at it would give a forward of about
    // (0.16, 0.99, 0); ignoring height gives (1, 0, 0).
    target->transform()->SetPosition({5, 30, 0});
    script->arrow = arrow->transform();
    script->targetForLookAt = target->transform();
    Frame();
    engine::Vector3 forward = arrow->transform()->forward();
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);

    script->EnableArrow(false);
    EXPECT_FALSE(arrow->activeSelf());
    script->SetTargetToLake();
    // Choosing a target also switches the arrow back on after EnableArrow(false) hid it.
    EXPECT_TRUE(arrow->activeSelf());
}

}  // namespace
