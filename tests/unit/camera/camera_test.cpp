// Projection between world and screen, the main-camera rule, and the rigs the view blends between.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_system.h"
#include "platform/camera/screen.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Checks how a camera maps world points to pixels and back, which camera counts as the main one,
// and how virtual rigs drive the camera's pose. CameraTest builds cameras from a position and
// Euler angles and questions them directly. CameraRigTest adds a brain to the camera's object; a
// rig's pose reaches the camera when a frame runs, so those tests change rigs, step time and then
// read the camera's transform. Vectors are compared per axis within a tolerance, because they come
// out of float arithmetic.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// The resolution is shared state that outlives a test, so it is set to the default both before and
// after one. A test may change it in between.
class CameraTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    void TearDown() override {
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        EngineTest::TearDown();
    }
    // The default tag is the one Camera::main() prefers; pass another to get a camera that serves
    // as a fallback.
    static Camera* MakeCamera(Vector3 position, Vector3 euler, const std::string& tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointsInFrontAndToTheCameraSidesLandWhereTheViewerSeesThem) {
    // Yawed a quarter turn: the camera looks along +X and its right is -Z.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 90, 0});
    const float cx = Screen::kDefaultWidth / 2.0f, cy = Screen::kDefaultHeight / 2.0f;
    Vector3 ahead = camera->WorldToScreenPoint({10, 0, 0});
    // The z of a screen point is the depth in world units along the view, here 10.
    ExpectNear(ahead, {cx, cy, 10});
    // One unit right at depth 10 with a 60 degree vertical view on a 9:16 screen.
    float expectedX = (0.5f + 0.5f / (10 * std::tan(30 * Mathf::Deg2Rad) * (1080.0f / 1920.0f))) * 1080;
    // Half the view's width at depth 10 is 10 * tan(30 degrees) * 0.5625, about 3.25 units, so one
    // unit right is about 0.31 of it: 540 + 0.31 * 540, about 706 pixels.
    Vector3 right = camera->WorldToScreenPoint({10, 0, -1});
    EXPECT_NEAR(right.x, expectedX, 0.01f);
    EXPECT_NEAR(right.y, cy, 1e-3f);
    // Screen y grows upwards, so the higher point gets the larger y.
    EXPECT_GT(camera->WorldToScreenPoint({10, 1, 0}).y, cy);
    EXPECT_LT(camera->WorldToScreenPoint({10, 0, 1}).x, cx);
    EXPECT_LT(camera->WorldToScreenPoint({-10, 0, 0}).z, 0) << "behind the camera reads as negative depth";
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenForEveryKindOfView) {
    struct Case {
        Vector3 position, euler;
        bool orthographic;
        int width, height;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, 1080, 1920},
        {{3, 12, -8}, {50, 30, 0}, false, 1080, 1920},
        {{-5, 2, 4}, {10, 200, 5}, false, 1920, 1080},
        {{1, 20, 1}, {90, 0, 0}, true, 800, 600},
    };
    // These are in camera space, where z is the distance ahead, so they stay in front of the
    // camera whatever its pose.
    const Vector3 points[] = {{0, 0, 10}, {2, -1, 14}, {-3, 4, 30}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        Camera* camera = MakeCamera(c.position, c.euler);
        camera->orthographic = c.orthographic;
        for (Vector3 local : points) {
            Vector3 world = camera->transform()->TransformPoint(local);
            Vector3 screen = camera->WorldToScreenPoint(world);
            // The way back needs the depth in screen.z: a pixel alone gives a line of sight, not a
            // point on it.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
            // The ray through that pixel passes through the point.
            Ray ray = camera->ScreenPointToRay(screen);
            // Measured from the ray's own origin, which need not be the camera's position.
            Vector3 toPoint = world - ray.origin;
            ExpectNear(ray.GetPoint(toPoint.magnitude()), world, 2e-3f);
        }
    }
}

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongTheCameraForward) {
    Camera* camera = MakeCamera({2, 10, -6}, {50, 30, 0});
    Ray ray = camera->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
    Vector3 forward = camera->transform()->forward();
    ExpectNear(ray.direction, forward, 1e-5f);
    // The ray starts on the near plane, so a distance along this one is nearClipPlane shorter than
    // the distance from the camera.
    ExpectNear(ray.origin, camera->transform()->position() + forward * camera->nearClipPlane, 1e-4f);
}

// The untagged camera is made first yet loses to a tagged one made later, so the tag counts before
// creation order. Disabling the component and deactivating its object both take a camera out of
// the choice.
TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOneOrElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), untagged);
    Camera* tagged = MakeCamera({}, {});
    Camera* secondTagged = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), secondTagged);
    secondTagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), untagged);
    Destroy(untagged->gameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the object is gone.
    Frame();
    EXPECT_EQ(Camera::main(), nullptr);
}

class CameraRigTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        camera = MakeCamera({0, 0, 0}, {});
        brain = camera->gameObject()->AddComponent<CameraBrain>();
        farmer = GameObject::Create("Farmer")->transform();
    }
    VirtualCamera* MakeRig(const std::string& name, Vector3 position, Vector3 euler, int priority = 10) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
        auto* rig = go->AddComponent<VirtualCamera>();
        // The rig is already enabled by now, so the choice of the active rig has to read the
        // priority when asked, not when the rig is enabled.
        rig->priority = priority;
        return rig;
    }
    Vector3 cameraPosition() const { return camera->transform()->position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform* farmer = nullptr;
};

TEST_F(CameraRigTest, FollowRigKeepsTheCameraAtItsWorldOffsetFromTheTarget) {
    VirtualCamera* rig = MakeRig("Follow", {}, {50, 0, 0});
    rig->follow = farmer;
    rig->followOffset = {0, 12, -9};
    Frame();
    // The offset is not turned by the rig's 50 degree pitch; it is added to the target's position
    // as it stands.
    ExpectNear(cameraPosition(), {0, 12, -9});
    EXPECT_EQ(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(50, 0, 0)) < 0.01f, true);
    farmer->SetPosition({4, 0, 7});
    Frame();
    // {4, 0, 7} + {0, 12, -9} is {4, 12, -2}, reached within one frame without lag.
    ExpectNear(cameraPosition(), {4, 12, -2});
    // A look-at target turns the rig towards it.
    GameObject* truck = GameObject::Create("Truck");
    // At the camera's own x and height and 22 units ahead, so the view must level out from 50
    // degrees to straight along +Z.
    truck->transform()->SetPosition({4, 12, 20});
    rig->lookAt = truck->transform();
    Frame();
    ExpectNear(camera->transform()->forward(), {0, 0, 1}, 1e-4f);
}

TEST_F(CameraRigTest, SwitchingRigsBlendsOverTheBlendTimeWithAnEasedMiddle) {
    VirtualCamera* follow = MakeRig("Follow", {0, 10, 0}, {0, 0, 0});
    Frame();
    ExpectNear(cameraPosition(), {0, 10, 0});  // the first live rig is a cut
    EXPECT_FALSE(brain->isBlending());

    VirtualCamera* truck = MakeRig("Truck", {20, 10, 0}, {0, 90, 0});
    // The rig being left is inactive for the whole blend, which must still start from its pose.
    follow->gameObject()->SetActive(false);
    Seconds(1.0f);  // half of the default 2 s blend
    EXPECT_EQ(brain->liveCamera(), truck);
    EXPECT_TRUE(brain->isBlending());
    // An ease that is symmetric about its middle is halfway at half time: 10 of 20 units and 45 of
    // 90 degrees.
    ExpectNear(cameraPosition(), {10, 10, 0}, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(camera->transform()->rotation(), Quaternion::Euler(0, 45, 0)), 0, 0.05f);
    Seconds(0.5f);  // ease in-out: three quarters of the time covers more than three quarters of the way
    EXPECT_GT(cameraPosition().x, 15.0f);
    Seconds(0.5f);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(cameraPosition(), {20, 10, 0});
}

TEST_F(CameraRigTest, TheActiveRigIsTheHighestPriorityThenTheMostRecentlyEnabled) {
    VirtualCamera* low = MakeRig("Low", {1, 0, 0}, {}, 5);
    VirtualCamera* high = MakeRig("High", {2, 0, 0}, {}, 20);
    VirtualCamera* sameAsHigh = MakeRig("SameAsHigh", {3, 0, 0}, {}, 20);
    CameraSystem& system = CameraSystem::Get();
    // High and SameAsHigh tie at 20, so the one enabled later wins. The answer needs no frame to
    // run.
    EXPECT_EQ(system.ActiveVirtualCamera(), sameAsHigh);
    high->SetEnabled(false);
    high->SetEnabled(true);
    EXPECT_EQ(system.ActiveVirtualCamera(), high);
    // High stays enabled but drops below Low's 5, so Low wins once SameAsHigh is inactive.
    high->priority = 1;
    sameAsHigh->gameObject()->SetActive(false);
    EXPECT_EQ(system.ActiveVirtualCamera(), low);
}

TEST_F(CameraRigTest, CutStyleJumpsAndASwitchMidBlendStartsFromWhereTheCameraIs) {
    VirtualCamera* a = MakeRig("A", {0, 0, 0}, {});
    Frame();
    VirtualCamera* b = MakeRig("B", {10, 0, 0}, {});
    Seconds(1.0f);
    Vector3 midway = cameraPosition();
    ExpectNear(midway, {5, 0, 0}, 1e-3f);
    // Back to A before the blend ends: the next frame is a small step from the midway pose.
    b->SetEnabled(false);
    Frame();
    // A linear blend over 2 s would already move 5 / 120, about 0.04, in this frame; the slow
    // start of the ease keeps the step under 0.01.
    EXPECT_LT(Vector3::Distance(cameraPosition(), midway), 0.01f);
    EXPECT_EQ(brain->liveCamera(), a);

    // The blend back to A is still running, so the cut must end it as well as start none of its
    // own.
    brain->blendStyle = CameraBlendStyle::Cut;
    b->SetEnabled(true);
    Frame();
    ExpectNear(cameraPosition(), {10, 0, 0});
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraRigTest, WithoutALiveRigTheCameraStaysPut) {
    camera->transform()->SetPosition({1, 2, 3});
    Frames(3);
    ExpectNear(cameraPosition(), {1, 2, 3});
    VirtualCamera* rig = MakeRig("Rig", {5, 5, 5}, {});
    Frame();
    rig->gameObject()->SetActive(false);
    Frames(2);
    // The last rig's pose stays; the camera does not go back to {1, 2, 3}.
    ExpectNear(cameraPosition(), {5, 5, 5});
    EXPECT_EQ(brain->liveCamera(), nullptr);
}

}  // namespace
