// How the farms' follow camera frames a fresh farm on a 540x960 phone: high and tilted, the farmer
// in the middle of the screen, about 30 units of ground from the bottom of the screen to the top,
// and the first things a new player is pointed at (the start cash, the first zone) in view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "game/game_components.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/data/asset_source.h"
#include "platform/data/assets.h"
#include "platform/data/object_paths.h"
#include "platform/data/scene_manager.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;

// Each test runs once per farm, the parameter being the farm's number. SetUp loads the game's real
// scene with an empty store and a phone-sized screen, and the tests then measure the framing by
// projecting both ways: screen points down to the ground, and scene objects onto the screen.
class FarmFraming : public testing_support::EngineTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PrefStore::UseInMemory();
        // Store, resolution and assets are all set before the scene loads, so the farm comes up as
        // a new player's on the phone's aspect ratio.
        engine::Screen::SetResolution(540, 960);
        auto assets = std::make_shared<engine::DirectoryAssets>(std::filesystem::path(FARM_SOURCE_DIR) / "assets");
        engine::Assets::Use(assets);
        engine::LoadResult configured = engine::SceneManager::Configure(GameRegistry(), assets);
        ASSERT_TRUE(configured) << configured.error;
        // The farms' scenes start at build index 2, so farm 0 is scene 2 and farm 1 is scene 3.
        engine::LoadResult loaded = engine::SceneManager::LoadSceneNow(2 + GetParam());
        ASSERT_TRUE(loaded) << loaded.error;
        // A second of play gives the follow camera time to settle on the farmer before anything is
        // measured.
        Seconds(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Resolution and store are static and would carry over into later tests, so both are put
        // back.
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::PrefStore::Close();
    }
    // Where the ray through a screen point meets the ground.
    static Vector3 Ground(float x, float y) {
        engine::Ray ray = engine::Camera::main()->ScreenPointToRay({x, y, 0});
        EXPECT_LT(ray.direction.y, 0) << "the ray at " << x << ", " << y << " looks down";
        // The ground is the plane y = 0. From a height of 20 with a direction y of -0.5 the
        // distance is 20 / 0.5 = 40. A level ray would divide by zero, hence the check above.
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }
    static Vector3 PositionOf(const char* path) {
        engine::GameObject* object = engine::FindSceneObject(path);
        EXPECT_NE(object, nullptr) << path;
        // A missing object is already recorded as a failure; the zero vector only lets the test
        // run on without a null access.
        return object ? object->transform()->position() : Vector3{};
    }
};

TEST_P(FarmFraming, TheCameraLooksDownFromHighBehindOverAWidePieceOfTheFarm) {
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    Vector3 forward = camera->transform()->forward();
    // The forward vector has length 1, so the arcsine of its downward part is the angle below the
    // horizon: a y of -0.707 gives 45 degrees.
    float pitch = std::asin(-forward.y) * 180 / 3.14159265f;
    EXPECT_GE(pitch, 40);
    EXPECT_LE(pitch, 55);

    Vector3 farmer = PositionOf("Farm/Farmer");
    Vector3 onScreen = camera->WorldToScreenPoint(farmer);
    EXPECT_NEAR(onScreen.x / 540, 0.5f, 0.05f);
    // Dividing by the screen size makes the tolerances fractions: about 27 pixels across and 77
    // pixels up or down.
    EXPECT_NEAR(onScreen.y / 960, 0.5f, 0.08f) << "the farmer stands in the middle of the screen";

    Vector3 bottom = Ground(270, 0), top = Ground(270, 960);
    // Both widths are measured on the ground from the left screen edge to the right. The view
    // widens with distance, so the far edge has the higher minimum.
    float atFarmer = (Ground(540, onScreen.y) - Ground(0, onScreen.y)).magnitude();
    float farEdge = (Ground(540, 960) - Ground(0, 960)).magnitude();
    EXPECT_GE(top.z - bottom.z, 30) << "ground from the bottom of the screen to the top";
    EXPECT_LE(top.z - bottom.z, 40);
    EXPECT_GE(atFarmer, 12) << "across the screen at the farmer";
    EXPECT_GE(farEdge, 20) << "across the far edge";
    EXPECT_LT(bottom.z, farmer.z - 9) << "what lies behind him shows too";
}

TEST_P(FarmFraming, TheFirstThingsANewPlayerIsPointedAtAreInView) {
    for (const char* hint : {"Farm/Hints/PickCash", "Farm/Hints/firstFish"}) {
        Vector3 p = PositionOf(hint);
        // The height is replaced by 0 so that the spot on the ground is tested, not a marker that
        // may float above it.
        Vector3 s = engine::Camera::main()->WorldToScreenPoint({p.x, 0, p.z});
        EXPECT_GT(s.x, 0) << hint;
        EXPECT_LT(s.x, 540) << hint;
        EXPECT_GT(s.y, 0) << hint;
        EXPECT_LT(s.y, 960) << hint;
    }
}

INSTANTIATE_TEST_SUITE_P(Farms, FarmFraming, testing::Values(0, 1), [](const auto& info) {
    return "Farm" + std::to_string(info.param);
});

}  // namespace
