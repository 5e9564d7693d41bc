// Authored tween animations: playing at start, restarting by id, the completion event and copies.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/tween/tween_animation.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Checks the component that holds a tween's settings as fields and plays them as a tween on its
// own object. AddAnimation fills in those fields, then a test either lets autoPlay start the tween
// in the first frame or starts it by id, steps frames, and reads the transform and the completion
// count. Animations last 0.5 s with a linear ease, so at 60 frames a second 15 frames are half way
// and 30 are the end.
class TweenAnimationTest : public testing_support::EngineTest {
protected:
    // The object owns the component; the pointer is for further setup. Fields changed before the
    // next frame still count, because autoPlay makes its tween in Start, not here.
    static TweenAnimation* AddAnimation(GameObject* on, const char* id, TweenAnimationType type, Vector3 end,
                                        bool autoPlay) {
        auto* a = on->AddComponent<TweenAnimation>();
        a->id = id;
        a->animationType = type;
        a->endValue = end;
        a->duration = 0.5f;
        a->easeType = Ease::Linear;
        a->autoPlay = autoPlay;
        return a;
    }
};

TEST_F(TweenAnimationTest, AutoPlayStartsAtStartAndFiresTheCompletionEvent) {
    GameObject* gate = GameObject::Create("Gate");
    TweenAnimation* anim = AddAnimation(gate, "gateUnlock", TweenAnimationType::LocalMove, {0, 4, 0}, true);
    anim->delay = 0.25f;
    int completed = 0;
    anim->onComplete.AddListener([&] { ++completed; });
    Frames(14);  // Start makes the tween in the first frame, which counts towards the delay
    EXPECT_EQ(gate->transform()->localPosition().y, 0.0f);
    // 14 + 31 = 45 frames, or 0.75 s: the delay of 15 frames plus the 30 of the move. The first 14
    // stop one frame short of the delay's end.
    Frames(31);
    EXPECT_EQ(gate->transform()->localPosition().y, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(anim->tween().IsActive());  // auto-killed
}

TEST_F(TweenAnimationTest, PlayByIdStartsTheMatchingAnimationsOnItsObjectOnly) {
    GameObject* part = GameObject::Create("Part");
    TweenAnimation* lift = AddAnimation(part, "gateUnlock", TweenAnimationType::LocalMove, {0, 2, 0}, false);
    AddAnimation(part, "gateUnlock", TweenAnimationType::Scale, {2, 2, 2}, false);
    AddAnimation(part, "idle", TweenAnimationType::LocalRotate, {0, 90, 0}, false);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    AddAnimation(elsewhere, "gateUnlock", TweenAnimationType::LocalMove, {0, 2, 0}, false);
    Frames(30);
    EXPECT_EQ(Tween::ActiveCount(), 0);  // nothing plays by itself

    // The call goes through one component but reaches its siblings with the same id, so the scale
    // plays as well. The "idle" rotation and the other object stay still.
    lift->DOPlayById("gateUnlock");
    Frames(30);
    EXPECT_EQ(part->transform()->localPosition().y, 2.0f);
    EXPECT_EQ(part->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(elsewhere->transform()->localPosition().y, 0.0f);

    TweenAnimation::PlayAllById("gateUnlock");
    Frames(30);
    EXPECT_EQ(elsewhere->transform()->localPosition().y, 2.0f);
}

TEST_F(TweenAnimationTest, RestartByIdReplaysFromTheStartAfterCompletion) {
    GameObject* note = GameObject::Create("Note");
    TweenAnimation* drop = AddAnimation(note, "dropRot", TweenAnimationType::LocalRotate, {360, 0, 0}, false);
    // Relative makes 360 degrees a full turn; as an absolute end it would equal the start and
    // nothing would move.
    drop->isRelative = true;
    for (bool keep : {false, true}) {
        // With auto-kill the finished tween is gone and a restart needs a new one; without it the
        // finished tween is still there to rewind. Both have to look the same from outside.
        drop->autoKill = !keep;
        int completed = 0;
        // The previous pass's listener refers to a counter that has gone out of scope, so it must
        // go before anything can fire.
        drop->onComplete.RemoveAllListeners();
        drop->onComplete.AddListener([&] { ++completed; });
        for (int round = 0; round < 2; ++round) {
            drop->DORestartById("dropRot");
            Frames(15);
            EXPECT_NEAR(Quaternion::Angle(note->transform()->localRotation(), Quaternion::Euler(180, 0, 0)), 0, 0.2f)
                << "keep " << keep << " round " << round;
            Frames(15);
            // A full turn and no turn look alike here; the 180 degree check half way tells them
            // apart.
            EXPECT_NEAR(Quaternion::Angle(note->transform()->localRotation(), Quaternion::identity()), 0, 0.2f);
        }
        EXPECT_EQ(completed, 2) << "keep " << keep;
        drop->DOKill();
    }
}

TEST_F(TweenAnimationTest, KillSkipsTheCompletionEventAndDestroyingTheObjectEndsTheTween) {
    GameObject* a = GameObject::Create("A");
    TweenAnimation* move = AddAnimation(a, "", TweenAnimationType::Move, {3, 0, 0}, true);
    int completed = 0;
    move->onComplete.AddListener([&] { ++completed; });
    Frames(5);
    move->DOKill();
    Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(a->transform()->position().x, 3.0f);

    GameObject* b = GameObject::Create("B");
    // Endless loops mean the tween cannot finish by itself, so a count of 0 later can come only
    // from the object's destruction.
    AddAnimation(b, "", TweenAnimationType::PunchScale, {1, 1, 1}, true)->loops = -1;
    Frames(5);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Destroy(b);
    // The object goes at the end of the first frame, and the tween's record is dropped by the step
    // of the second.
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenAnimationTest, CopiesCarryTheAuthoredFieldsAndAnimateThemselves) {
    GameObject* prefab = GameObject::Create("Cash");
    TweenAnimation* jump = AddAnimation(prefab, "dropRot", TweenAnimationType::LocalJump, {2, 0, 0}, true);
    jump->jumpPower = 3;
    jump->jumps = 1;
    prefab->SetActive(false);  // a switched-off original never plays
    GameObject* copy = Instantiate(prefab);
    // Switching the copy on lets its own Start run, and the copied autoPlay then starts the jump.
    copy->SetActive(true);
    auto* copied = copy->GetComponent<TweenAnimation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->id, "dropRot");
    EXPECT_EQ(copied->jumpPower, 3.0f);
    Frames(15);
    // Half way through a single hop is its top: 0 on the straight line plus the jump power of 3.
    EXPECT_NEAR(copy->transform()->localPosition().y, 3.0f, 1e-3f);
    EXPECT_EQ(prefab->transform()->localPosition(), Vector3::zero());
    Frames(15);
    EXPECT_EQ(copy->transform()->localPosition(), (Vector3{2, 0, 0}));
}

}  // namespace
