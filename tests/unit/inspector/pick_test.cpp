// Click-to-select: the ray from the main camera through the clicked point picks the first solid
// collider it meets, behind any trigger volumes in front of it; with no solid one, the nearest
// trigger; with nothing along it, nothing.
#include <gtest/gtest.h>

#include "app/inspector/pick.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"

namespace inspector_test {
namespace {

using namespace engine;
using inspector::PickObject;

class Pick : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1080, 1920);
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});  // looking along +Z at the boxes
        camera->AddComponent<Camera>();
    }
    GameObject* Box(const char* name, float z, bool trigger) {
        GameObject* box = GameObject::Create(name);
        box->transform()->SetPosition({0, 0, z});
        auto* collider = box->AddComponent<BoxCollider>();
        collider->SetSize({2, 2, 2});
        collider->SetIsTrigger(trigger);
        return box;
    }
    static constexpr Vector2 kCentre{540, 960};
};

TEST_F(Pick, TheFirstSolidColliderBehindTheTriggersElseTheNearestTrigger) {
    EXPECT_EQ(PickObject(kCentre), nullptr);
    GameObject* zone = Box("Zone", -4, true);
    Box("FartherZone", 0, true);
    EXPECT_EQ(PickObject(kCentre), zone);
    GameObject* pen = Box("Pen", 4, false);
    Box("Barn", 8, false);
    EXPECT_EQ(PickObject(kCentre), pen);
    EXPECT_EQ(PickObject({20, 20}), nullptr);  // the corner's ray passes them all
}

}  // namespace
}  // namespace inspector_test
