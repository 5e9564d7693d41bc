// Procedural motion from animation parameters: it moves what is drawn, never the engine's state.
// No window.
#include "app/desktop/character_motion.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace desktop_test {
namespace {

using namespace engine;
using desktop::BodyPoseMatrix;
using desktop::CharacterPose;
using desktop::LimbPoseMatrix;
using desktop::Mat4;
using desktop::PoseOf;

// Transforms a point, with the translation in column 3. The bottom row is not read, so this suits
// matrices that move, turn and scale, not projections.
Vector3 Apply(const Mat4& m, Vector3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

// The farmer stands away from the origin and is turned, so a pose applied about the world's origin
// or along the wrong axis shows up in the numbers. With forward on +x, the arm's local offset
// (0.3, 1.2, 0) puts its pivot at (3, 1.2, 1.7) in the world.
class CharacterMotionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        farmer = GameObject::Create("Farmer");
        farmer->transform()->SetPosition({3, 0, 2});
        farmer->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
        animator = farmer->AddComponent<Animator>();
        arm = GameObject::Create("RightArm", farmer->transform());
        arm->transform()->SetLocalPosition({0.3f, 1.2f, 0});
    }
    GameObject* farmer = nullptr;
    GameObject* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(CharacterMotionTest, EachParameterGivesItsPose) {
    struct Case {
        const char* parameter;
        bool walking, carrying, sitting, eating;
    };
    const Case cases[] = {
        {"", false, false, false, false},      {"Run", true, false, false, false},  {"BoxRun", true, true, false, false},
        {"CarryStill", false, true, false, false}, {"CutterRun", true, false, false, false}, {"Sit", false, false, true, false},
        {"Eat", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // The cases share one animator, so a parameter left on by an earlier case would leak into
        // the next pose.
        for (const char* name : {"Run", "BoxRun", "CarryStill", "CutterRun", "Sit", "Eat"}) animator->SetBool(name, false);
        // The first case has an empty name and sets nothing, which checks the idle pose.
        if (*c.parameter) animator->SetBool(c.parameter, true);
        CharacterPose pose = PoseOf(*animator, 0.3f);
        EXPECT_EQ(pose.walking, c.walking);
        EXPECT_EQ(pose.carrying, c.carrying);
        EXPECT_EQ(pose.sitting, c.sitting);
        EXPECT_EQ(pose.eating, c.eating);
    }
}

TEST_F(CharacterMotionTest, AWalkBobsTheBodyAndASeatLowersItWithoutMovingTheCharacter) {
    animator->SetBool("Run", true);
    float lowest = 1e9f, highest = -1e9f;
    // Forty samples 0.025 apart cover times 0 to 0.975. The point starts at height 1, and the
    // bounds below say that the bob only lifts the body: it returns to about 1 and peaks between
    // 1.08 and 1.2.
    for (int i = 0; i < 40; ++i) {
        Mat4 m = BodyPoseMatrix(PoseOf(*animator, float(i) * 0.025f), *farmer->transform());
        float y = Apply(m, {3, 1, 2}).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_NEAR(lowest, 1, 0.01f);
    EXPECT_GT(highest, 1.08f);
    EXPECT_LT(highest, 1.2f);

    animator->SetBool("Run", false);
    animator->SetBool("Sit", true);
    Vector3 seated = Apply(BodyPoseMatrix(PoseOf(*animator, 0), *farmer->transform()), {3, 1, 2});
    // Sitting lowers the body by 0.35, from 1 to 0.65.
    EXPECT_NEAR(seated.y, 0.65f, 0.01f);
    EXPECT_NEAR(seated.x, 3, 1e-4f);
    EXPECT_EQ(farmer->transform()->position(), (Vector3{3, 0, 2})) << "the engine's state is untouched";

    // Scaled characters move in proportion.
    farmer->transform()->SetLocalScale({2, 2, 2});
    // At scale 2 the drop doubles to 0.7, and the same world point goes from 1 to 0.3.
    EXPECT_NEAR(Apply(BodyPoseMatrix(PoseOf(*animator, 0), *farmer->transform()), {3, 1, 2}).y, 0.3f, 0.01f);
}

TEST_F(CharacterMotionTest, EatingNodsForwardAndCarryingRaisesTheArmsForward) {
    animator->SetBool("Eat", true);
    // The head ahead of and above the pivot dips forward (the farmer faces +x).
    float lowestHead = 1e9f;
    // The point is 0.5 ahead of the farmer at height 1.5. The nod changes over time, so the lowest
    // sample is the one tested.
    for (int i = 0; i < 40; ++i)
        lowestHead = std::min(lowestHead, Apply(BodyPoseMatrix(PoseOf(*animator, float(i) * 0.025f), *farmer->transform()), {3.5f, 1.5f, 2}).y);
    EXPECT_LT(lowestHead, 1.4f);
    // Cleared so that the nod does not mix with the carrying pose.
    animator->SetBool("Eat", false);

    animator->SetBool("CarryStill", true);
    CharacterPose pose = PoseOf(*animator, 0);
    // The hand hangs below the shoulder pivot; carrying swings it forward (+x) and up.
    Vector3 shoulder = arm->transform()->position(), hand = shoulder + Vector3{0, -0.6f, 0};
    Vector3 raised = Apply(LimbPoseMatrix(pose, *arm->transform()), hand);
    // The hand starts 0.6 below the shoulder, at height 0.6. For a plain swing about the shoulder,
    // rising by more than 0.4 takes a turn of over 70 degrees, close to level.
    EXPECT_GT(raised.x, shoulder.x + 0.5f);
    EXPECT_GT(raised.y, hand.y + 0.4f);
    // The shoulder is the pivot, so the swing must leave it in place; otherwise the arm would come
    // off the body.
    EXPECT_NEAR(Apply(LimbPoseMatrix(pose, *arm->transform()), shoulder).y, shoulder.y, 1e-4f);
    EXPECT_TRUE(desktop::IsLimbName("RightArm"));
    EXPECT_TRUE(desktop::IsLimbName("hand_l"));
    EXPECT_FALSE(desktop::IsLimbName("Head"));
}

TEST_F(CharacterMotionTest, AFrozenAnimatorHoldsItsPose) {
    animator->SetBool("Run", true);
    animator->speed = 0;
    Mat4 a = BodyPoseMatrix(PoseOf(*animator, 0.1f), *farmer->transform());
    Mat4 b = BodyPoseMatrix(PoseOf(*animator, 0.6f), *farmer->transform());
    // Run is still on, so there is a bob to hold: with speed 0, two different times have to give
    // the same matrix.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], b.m[i]);
}

}  // namespace
}  // namespace desktop_test

namespace desktop_test {
namespace {

TEST_F(CharacterMotionTest, AWalkingStackSwaysItsHigherItemsTheMore) {
    GameObject* column = GameObject::Create("Back", farmer->transform());
    column->transform()->SetLocalPosition({0, 0.9f, -0.5f});
    animator->SetBool("Run", true);
    float most[2] = {0, 0};
    const float heights[2] = {0.25f, 1.25f};
    // The sway swings back and forth, so each item's largest offset over the walk is kept instead
    // of the offset at one moment.
    for (float t = 0; t < 1.25f; t += 0.05f) {
        CharacterPose pose = PoseOf(*animator, t);
        for (int i = 0; i < 2; ++i) {
            Vector3 item = column->transform()->position() + Vector3{0, heights[i], 0};
            Vector3 moved = Apply(desktop::StackSwayMatrix(pose, *column->transform(), heights[i]), item);
            most[i] = std::max(most[i], (moved - item).magnitude());
        }
    }
    EXPECT_GT(most[0], 0.001f) << "the bottom item sways a little";
    // The top item is 5 times as high as the bottom one, so a sway in plain proportion to height
    // would give a ratio of 5. Asking for more than 10 requires it to grow faster than the height,
    // which bends the stack instead of tilting it.
    EXPECT_GT(most[1], most[0] * 10) << "the top one far more";
    EXPECT_LT(most[1], 0.3f) << "a little sway, not a fall";

    animator->SetBool("Run", false);
    // The time is not 0, where a swing could be passing through its middle anyway.
    CharacterPose still = PoseOf(*animator, 0.4f);
    Vector3 top = column->transform()->position() + Vector3{0, 1.25f, 0};
    EXPECT_LT((Apply(desktop::StackSwayMatrix(still, *column->transform(), 1.25f), top) - top).magnitude(), 1e-5f)
        << "standing still, the stack stands still";
}

}  // namespace
}  // namespace desktop_test
