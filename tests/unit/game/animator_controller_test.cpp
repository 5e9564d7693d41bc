// The animation rule: run above a deflection of 0.1 (strictly), carry-still while loaded and
// standing, a two-frame start out of carry-still, and the cutter poses.
#include "game/player/animator_controller.h"

#include "game/settings/haptic_manager.h"
#include "game_fixture.h"

namespace {

class AnimatorControllerTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject* farmer = engine::GameObject::Create("Farmer");
        animator = farmer->AddComponent<engine::Animator>();
        // The animator is not assigned here: the controller finds it on the same object, and the
        // assertion below stops a test early if it has not done so after one frame.
        controller = farmer->AddComponent<AnimatorController>();
        Frame();
        ASSERT_EQ(controller->animator.get(), animator);
    }
    bool Flag(std::string_view name) const { return animator->GetBool(name); }

    engine::Animator* animator = nullptr;
    AnimatorController* controller = nullptr;
};

TEST_F(AnimatorControllerTest, RunsOnlyStrictlyAboveTheThreshold) {
    struct Case {
        float input;
        bool run;
    };
    for (Case c : {Case{0, false}, Case{0.05f, false}, Case{0.1f, false}, Case{0.1001f, true}, Case{1, true}}) {
        // Starting from the opposite value means a call that leaves Run untouched fails the case.
        animator->SetBool("Run", !c.run);
        controller->ControlPlayerAnimation(c.input);
        EXPECT_EQ(Flag("Run"), c.run) << "input " << c.input;
    }
}

TEST_F(AnimatorControllerTest, CarryingAndStoppingHoldsCarryStillAndLeavesRunAlone) {
    controller->PlayBoxRun(true);
    controller->ControlPlayerAnimation(1);
    ASSERT_TRUE(Flag("Run"));
    // Stopping with a load sets CarryStill but does not clear Run, unlike stopping with empty
    // hands.
    controller->ControlPlayerAnimation(0);
    EXPECT_TRUE(Flag("CarryStill"));
    EXPECT_TRUE(Flag("Run"));
    EXPECT_TRUE(controller->GetCarryStillState());
}

TEST_F(AnimatorControllerTest, StartingFromCarryStillTakesTwoFrames) {
    controller->PlayBoxRun(true);
    // Run is cleared by hand because a loaded stop may leave it set, and then the first call below
    // could not be seen to hold it back.
    controller->PlayRun(false);
    controller->SetCarryStillState(true);
    // The first call above the threshold only drops CarryStill. The same input on the second call,
    // with CarryStill already off, sets Run.
    controller->ControlPlayerAnimation(0.8f);
    EXPECT_FALSE(Flag("CarryStill"));
    EXPECT_FALSE(Flag("Run"));
    controller->ControlPlayerAnimation(0.8f);
    EXPECT_TRUE(Flag("Run"));
}

TEST_F(AnimatorControllerTest, EmptyHandsStoppingClearsRun) {
    controller->ControlPlayerAnimation(1);
    // Exactly 0.1 counts as standing, so this is a stop even though the input is not zero.
    controller->ControlPlayerAnimation(0.1f);
    EXPECT_FALSE(Flag("Run"));
    EXPECT_FALSE(Flag("CarryStill"));
}

TEST_F(AnimatorControllerTest, CuttingForcesRunOffAndCountsHaptics) {
    auto* haptics = Make<HapticManager>("Haptics");
    Frame();
    // Made before the cutting state is set, so Run is on when cutting begins and this call adds
    // nothing to the haptic count.
    controller->ControlPlayerAnimation(1);
    controller->animationState = AnimatorController::AnimationState::Cutting;
    // The input is above the threshold, yet it drives CutterRun and Run is switched off; while
    // cutting, the threshold chooses between the two cutter poses.
    controller->ControlPlayerAnimation(0.5f);
    EXPECT_FALSE(Flag("Run"));
    EXPECT_TRUE(Flag("CutterRun"));
    EXPECT_FALSE(Flag("idleCutter"));
    controller->ControlPlayerAnimation(0.1f);
    EXPECT_FALSE(Flag("CutterRun"));
    EXPECT_TRUE(Flag("idleCutter"));
    EXPECT_FALSE(Flag("CarryStill"));
    // One for each call made while cutting, the moving one and the standing one alike.
    EXPECT_EQ(haptics->haptic, 2);

    // Back to the hands-free state: the cutter poses are cleared on the next call.
    controller->animationState = AnimatorController::AnimationState::Sell;
    controller->ControlPlayerAnimation(0.5f);
    EXPECT_FALSE(Flag("idleCutter"));
    EXPECT_FALSE(Flag("CutterRun"));
    EXPECT_TRUE(Flag("Run"));
}

TEST_F(AnimatorControllerTest, CuttingWithoutAHapticManagerStillAnimates) {
    // No HapticManager is created in this test, so the pose has to be set without one to count the
    // request.
    controller->animationState = AnimatorController::AnimationState::Cutting;
    controller->ControlPlayerAnimation(0.5f);
    EXPECT_TRUE(Flag("CutterRun"));
}

TEST_F(AnimatorControllerTest, SimpleSettersAndTheIdleTrigger) {
    controller->PlayIdleSit(true);
    controller->PlayEating(true);
    EXPECT_TRUE(Flag("Sit"));
    EXPECT_TRUE(Flag("Eat"));
    controller->PlayIdleTrigger();
    EXPECT_TRUE(Flag("Idle"));  // a trigger reads as set until a transition consumes it
    controller->PlayRunWithCutter(true);
    EXPECT_TRUE(Flag("CutterRun"));
    controller->PlayIdleWithCutter();
    EXPECT_TRUE(Flag("idleCutter"));
}

}  // namespace
