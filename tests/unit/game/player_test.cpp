// The farmer's movement relative to the camera in the physics step, the boosts and the cutter.
#include "game/player/player_controller.h"

#include <cmath>

#include "game/player/camera_dynamics.h"
#include "game/settings/audio_manager.h"
#include "level_scene.h"
#include "game_fixture.h"
#include "platform/camera/camera.h"
#include "platform/tween/tween_animation.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Length of one physics step in seconds. The controls multiply speed by it to get the velocity, so
// 250 becomes 250 x 0.02 = 5 units per second.
constexpr float kStep = 0.02f;
constexpr float kBaseSpeed = 250;  // PlayerSpeed level 0

// One upgrade with three levels. The last number of each row is the speed the controls read: 250,
// 300 and 350.
LevelUpgrades SpeedUpgrade() {
    LevelUpgrades speed;
    speed.upgradeName = UpgradeName::PlayerSpeed;
    speed.UpgradeOption = {{"Lvl0", 0, kBaseSpeed}, {"Lvl1", 100, 300}, {"Lvl2", 200, 350}};
    return speed;
}

// Builds a farmer with the real movement, animation and player components on top of a level scene,
// so the tests can drive the stick and read the resulting velocity, animator flags and gear.
class PlayerTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = game_test::LevelScene::Build();
        // This has to be in place before the farmer is activated, because the controls take their
        // speed from the upgrade at start-up.
        scene.upgrades->GameUpgrades[0].levelUpgrades = {SpeedUpgrade()};

        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        // The camera looks down by 50 degrees, so the movement tests also prove that its pitch is
        // flattened out of the direction.
        camera->transform()->SetEulerAngles({50, 0, 0});

        farmer = GameObject::Create("Farmer");
        // The farmer stays inactive while parts are added, so start-up code does not run before
        // the references below are set.
        farmer->SetActive(false);
        body = farmer->AddComponent<engine::Rigidbody>();
        // Without gravity the vertical velocity stays zero, which the velocity comparisons rely
        // on.
        body->SetUseGravity(false);
        animator = farmer->AddComponent<engine::Animator>();
        animation = farmer->AddComponent<AnimatorController>();
        controls = farmer->AddComponent<JoyStickControls>();
        controls->isMoving = true;
        // With a step of 0.02 this turns the farmer by 10 x 0.02 = 0.2 of the remaining angle per
        // physics step.
        controls->speedRot = 10;
        // One animation speed per upgrade level, so level 1 plays at 1.2.
        controls->animatorSpeed = {1.0f, 1.2f, 1.4f};
        player = farmer->AddComponent<PlayerController>();
        player->isMoving = true;
        player->animatorController = animation;
        shoes = GameObject::Create("Shoes", farmer->transform());
        gloves = GameObject::Create("Gloves", farmer->transform());
        // The empty second slot makes the boost tests cover a gear list with an unset entry.
        player->PowerShoes = {shoes, nullptr};
        player->PowerGloves = {gloves};
        cutter = GameObject::Create("Cutter", farmer->transform());
        cutter->SetActive(false);
        player->grassCutter = cutter;
        swapParticle = GameObject::Create("SwapParticle", farmer->transform());
        swapParticle->SetActive(false);
        player->rotationParticle = swapParticle;
        farmer->SetActive(true);
        Frame();
    }
    // Holds the stick and runs until a physics step has used it.
    void Push(float h, float v, int frames = 5) {
        // The axes stay held after the call returns, until Release or another Push changes them.
        scene.joystick->SetHeldAxes(h, v);
        Frames(frames);
    }
    void Release(int frames = 5) {
        scene.joystick->ReleaseHeldAxes();
        Frames(frames);
    }

    game_test::LevelScene scene;
    GameObject* camera = nullptr;
    GameObject* farmer = nullptr;
    GameObject* shoes = nullptr;
    GameObject* gloves = nullptr;
    GameObject* cutter = nullptr;
    GameObject* swapParticle = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    AnimatorController* animation = nullptr;
    JoyStickControls* controls = nullptr;
    PlayerController* player = nullptr;
};

// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PlayerTest, StartUpTakesItsPartsAndTheSpeedUpgrade) {
    EXPECT_EQ(JoyStickControls::instance.get(), controls);
    EXPECT_EQ(PlayerController::instance.get(), player);
    EXPECT_EQ(controls->rb.get(), body);
    EXPECT_EQ(controls->variableJoystick.get(), scene.joystick);
    EXPECT_EQ(controls->cameraTransform.get(), camera->transform());
    EXPECT_EQ(player->joyStickControls.get(), controls);
    EXPECT_FLOAT_EQ(controls->speed, kBaseSpeed);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    // The gear was created active; start-up has to hide it until a boost is taken.
    EXPECT_FALSE(shoes->activeSelf());
    EXPECT_FALSE(gloves->activeSelf());
}

TEST_F(PlayerTest, StickUpWithAnUnturnedCameraMovesAlongWorldForward) {
    Push(0, 1);
    // 250 x 0.02 = 5 along z and nothing along y, although the camera is pitched down.
    ExpectNear(body->velocity(), {0, 0, kBaseSpeed * kStep});
    EXPECT_FALSE(controls->IsStopped());
}

TEST_F(PlayerTest, CameraYawedNinetyDegreesMovesAlongItsFlattenedForward) {
    camera->transform()->SetEulerAngles({50, 90, 0});
    Push(0, 1);
    // Yawed by 90 degrees, the camera's forward is world +x and its right is world -z, which is
    // why the sideways push below gives a negative z.
    ExpectNear(body->velocity(), {kBaseSpeed * kStep, 0, 0});
    Push(1, 0);
    ExpectNear(body->velocity(), {0, 0, -kBaseSpeed * kStep});
}

TEST_F(PlayerTest, HalfDeflectionGivesHalfSpeed) {
    Push(0.5f, 0);
    // The stick's deflection scales the speed: 0.5 x 250 x 0.02 = 2.5. Normalizing the direction
    // would lose this.
    ExpectNear(body->velocity(), {0.5f * kBaseSpeed * kStep, 0, 0});
}

TEST_F(PlayerTest, ReleasedStickStopsAndKeepsTheHeading) {
    Push(1, 0, 30);
    Quaternion heading = farmer->transform()->rotation();
    // Above 0.5 means he has turned more than 30 degrees, so the heading kept below differs
    // clearly from the starting one.
    EXPECT_GT(farmer->transform()->forward().x, 0.5f);
    Release();
    // The comparison is exact because releasing the stick sets the velocity to zero rather than
    // letting it fade.
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_TRUE(controls->IsStopped());
    EXPECT_TRUE(farmer->transform()->rotation() == heading);
}

TEST_F(PlayerTest, TurnsTowardTheMoveGraduallyAtTheTurnRate) {
    float before = engine::Time::fixedTime();
    Push(1, 0, 3);
    // Frames and physics steps need not match one to one, so the steps are counted from the
    // physics clock; rounding absorbs floating-point error in the division.
    int steps = static_cast<int>(std::lround((engine::Time::fixedTime() - before) / kStep));
    ASSERT_GT(steps, 0);
    // Each step slerps by speedRot x step = 0.2 of the angle left to the 90 degrees.
    float expected = 90 * (1 - std::pow(0.8f, static_cast<float>(steps)));
    EXPECT_NEAR(engine::Vector3::Angle(Vector3::forward(), farmer->transform()->forward()), expected, 0.5f);
}

TEST_F(PlayerTest, StoppedControlsHoldTheBodyStill) {
    Push(0, 1);
    controls->EnableControls(false);
    Frames(5);
    // The stick is still held here, so the stop comes from the disabled controls alone.
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST_F(PlayerTest, SpeedBoostWhileCuttingMultipliesBothFactors) {
    player->AddSpeed();
    player->ShowGrassCutter(true);
    // The boost and the cutter's slowdown are separate factors: 250 x 1.5 x 0.75 = 281.25, or a
    // velocity of 5.625 after the step is applied.
    EXPECT_FLOAT_EQ(controls->GetSpeed(), kBaseSpeed * 1.5f * 0.75f);
    Push(0, 1);
    ExpectNear(body->velocity(), {0, 0, kBaseSpeed * 1.5f * 0.75f * kStep});
    // The animator takes the boost factor but not the 0.75 of cutting.
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);

    // Each factor is cleared by its own call, and both are needed to get back to the base speed.
    player->ResetSpeed();
    player->ShowGrassCutter(false);
    EXPECT_FLOAT_EQ(controls->GetSpeed(), kBaseSpeed);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    EXPECT_FALSE(shoes->activeSelf());
}

TEST_F(PlayerTest, CutterComesOutOnceAndGoesAwayOnlyWhenOut) {
    player->ShowGrassCutter(true);
    EXPECT_EQ(animation->animationState, AnimatorController::AnimationState::Cutting);
    EXPECT_TRUE(swapParticle->activeSelf());
    EXPECT_TRUE(player->cutterInHand);
    EXPECT_FALSE(cutter->activeSelf()) << "the model appears only through the animation event";
    // The cutting clip's event reaches the farmer's hub.
    EXPECT_TRUE(engine::AnimationEvents::Dispatch(*farmer, "CheckCutter", {}));
    EXPECT_TRUE(cutter->activeSelf());

    // The particle is switched off by hand so that a second swap would be visible as it coming
    // back on.
    swapParticle->SetActive(false);
    player->ShowGrassCutter(true);  // already out: no second swap
    EXPECT_FALSE(swapParticle->activeSelf());

    player->ShowGrassCutter(false);
    EXPECT_EQ(animation->animationState, AnimatorController::AnimationState::Sell);
    EXPECT_FALSE(cutter->activeSelf());
    EXPECT_TRUE(swapParticle->activeSelf());
    EXPECT_FLOAT_EQ(controls->speedMultiplierAnimation, 1);

    swapParticle->SetActive(false);
    // Sets the flag without the cutting state, a mix that ShowGrassCutter(true) would not leave,
    // to show that putting the cutter away depends on the animation state.
    player->cutterInHand = true;
    player->ShowGrassCutter(false);  // not cutting: only the flag changes
    EXPECT_FALSE(player->cutterInHand);
    EXPECT_FALSE(swapParticle->activeSelf());
    // An animation event that arrives after the flag was cleared must not bring the model back.
    player->CheckCutter();
    EXPECT_FALSE(cutter->activeSelf());
}

TEST_F(PlayerTest, SpeedUpgradeIsReadAgainWhenAnUpgradeCompletes) {
    scene.upgrades->IncreaseUpgradeLevel(UpgradeName::PlayerSpeed);
    // Completing the upgrade is what makes the controls read the level again; level 1 gives speed
    // 300 and animation speed 1.2.
    scene.upgrades->UpgradeCompleted();
    EXPECT_FLOAT_EQ(controls->speed, 300);
    EXPECT_FLOAT_EQ(controls->newSpeed, 300);
    EXPECT_FLOAT_EQ(animator->speed, 1.2f);

    // Disabled controls no longer listen.
    controls->SetEnabled(false);
    scene.upgrades->IncreaseUpgradeLevel(UpgradeName::PlayerSpeed);
    scene.upgrades->UpgradeCompleted();
    // Level 2 would give 350, so the unchanged 300 proves that the disabled controls did not
    // react.
    EXPECT_FLOAT_EQ(controls->speed, 300);
}

TEST_F(PlayerTest, AnimationFollowsTheStickEveryFrame) {
    scene.joystick->SetHeldAxes(0, 0.8f);
    Frame();
    EXPECT_TRUE(animator->GetBool("Run"));
    // A deflection this small, about 0.07 in length, counts as standing still for the animation.
    scene.joystick->SetHeldAxes(0.05f, 0.05f);
    Frame();
    EXPECT_FALSE(animator->GetBool("Run"));
    player->PlayBoxRun(true);
    EXPECT_TRUE(animator->GetBool("BoxRun"));
    // Calls go through the interface here, as from code that knows the farmer only as an
    // IAnimator.
    IAnimator* carrier = player;
    carrier->PlayIdleTrigger();
    EXPECT_TRUE(animator->GetBool("Idle"));
}

TEST_F(PlayerTest, BoostsShowTheirGearAndPlayTheirSound) {
    GameObject* audio = GameObject::Create("Audio");
    // The sound list must be filled before the manager is activated, since it builds soundsObjects
    // from it.
    audio->SetActive(false);
    auto* manager = audio->AddComponent<AudioManager>();
    manager->sounds = {Sound{"givePower", "givePower"}};
    audio->SetActive(true);
    player->AddCapacity();
    EXPECT_TRUE(gloves->activeSelf());
    Frame();
    EXPECT_TRUE(manager->soundsObjects[0]->GetComponent<engine::AudioSource>()->isPlaying());
    player->ResetCapacity();
    EXPECT_FALSE(gloves->activeSelf());
    player->AddSpeed();
    EXPECT_TRUE(shoes->activeSelf());
}

TEST_F(PlayerTest, PickupTextShowsTheSumWithADollar) {
    GameObject* label = GameObject::Create("CashText", farmer->transform());
    label->SetActive(false);
    player->cashText = label->AddComponent<engine::RichTextLabel>();
    player->SetCash("1,200");
    EXPECT_TRUE(label->activeSelf());
    // The sum arrives already formatted as text; only the dollar sign is appended.
    EXPECT_EQ(player->cashText->text, "1,200$");
}

TEST_F(PlayerTest, GateWalkTurnsByYawOnlyRunsThereAndStopsAnimationControl) {
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({10, 5, 0});
    player->MoveToNextLevel(gate->transform(), 1.0f);
    // With this off, the per-frame animation update no longer follows the stick, which is idle
    // during the walk and would otherwise end the run.
    EXPECT_FALSE(player->isMoving);
    EXPECT_TRUE(animator->GetBool("Run"));
    // The gate is 5 higher than the farmer, so a full look at it would tilt him; turning by yaw
    // alone keeps forward level.
    ExpectNear(farmer->transform()->forward(), {1, 0, 0});
    Seconds(1.1f);
    // The walk itself does take the gate's height, unlike the turn.
    ExpectNear(farmer->transform()->position(), {10, 5, 0});
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(PlayerTest, StepsAwayFromAPenThatUnlockedUnderHim) {
    farmer->transform()->SetPosition({0, 0.5f, 0});
    player->MoveAwayAfterUnlock({3, 9, -2});
    Seconds(0.3f);
    // Only x and z come from the given point. His own height of 0.5 is kept and the 9 is ignored,
    // so he is not lifted off the ground.
    ExpectNear(farmer->transform()->position(), {3, 0.5f, -2});
}

// This test has no fixture, so it resets the shared engine itself, both before and after, to keep
// its objects apart from other tests.
TEST(CameraRigsTest, DynamicsRecordsTheRigOffsetsAndTheManagerSwitchesRigs) {
    engine::Engine::Get().Reset();
    GameObject* follow = GameObject::Create("Follow");
    auto* walk = follow->AddComponent<engine::VirtualCamera>();
    walk->followOffset = {0, 12, -9};
    GameObject* grassRig = GameObject::Create("GrassFollow");
    auto* grass = grassRig->AddComponent<engine::VirtualCamera>();
    grass->followOffset = {0, 14, -11};
    auto* dynamics = GameObject::Create("Dynamics")->AddComponent<CameraDynamics>();
    dynamics->cineCamera = walk;
    dynamics->grassCineCamera = grass;
    auto* manager = GameObject::Create("Cameras")->AddComponent<CameraManager>();
    GameObject* truck = GameObject::Create("TruckRig");
    manager->followPlayerCam = follow;
    manager->truckLocation = truck;
    // One step runs the start-up code that records the offsets and sets the manager's instance.
    engine::Engine::Get().Step(engine::Engine::kHeadlessFrame);
    // The outer parentheses keep the macro from reading the commas in the braces as separate
    // arguments.
    EXPECT_EQ(dynamics->tempPos, (Vector3{0, 12, -9}));
    EXPECT_EQ(dynamics->tempPosGrass, (Vector3{0, 14, -11}));
    EXPECT_EQ(CameraManager::instance.get(), manager);
    manager->EnableTruckLocationCam(false);
    manager->EnablePlayerFollowCam(false);
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_FALSE(follow->activeSelf());
    engine::Engine::Get().Reset();
}

}  // namespace
