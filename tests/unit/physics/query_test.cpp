// Ray casts, sphere overlaps and layer masks against colliders in the world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/layer_mask.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

GameObject* Crate(const std::string& name, Vector3 position, int layer, bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    o->SetLayer(layer);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetIsTrigger(trigger);
    return o;
}

TEST_F(QueryTest, ARayHitsTheNearestColliderOnAMaskedLayer) {
    Crate("Near", {5, 0, 0}, 8);
    Crate("Middle", {10, 0, 0}, 9);
    Crate("Far", {15, 0, 0}, 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectNear(hit.point, {4.5f, 0, 0});
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_EQ(hit.transform(), hit.collider->transform());

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 9, &hit));
    EXPECT_EQ(hit.collider->name(), "Middle");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 10));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.4f));  // too short

    std::vector<RaycastHit> all = Physics::RaycastAll({20, 0, 0}, {-1, 0, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Far");
    EXPECT_EQ(all[1].collider->name(), "Middle");
    EXPECT_EQ(all[2].collider->name(), "Near");
}

TEST_F(QueryTest, RaysWorkInEveryDirectionAcrossManyCells) {
    const Vector3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1},  {0, 0, -1}, {0, 1, 0},
                                  {0, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 1, -1}, {-0.3f, -1, 0.7f}};
    const float reach = 37;  // many 2-unit grid cells away
    for (size_t i = 0; i < std::size(directions); ++i) {
        Engine::Get().Reset();
        Vector3 d = directions[i].normalized();
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition(d * reach);
        target->AddComponent<SphereCollider>()->SetRadius(1);
        GameObject* decoy = GameObject::Create("Decoy");  // beside the line, not on it
        decoy->transform()->SetPosition(d * (reach * 0.5f) + Vector3::Cross(d, std::fabs(d.y) > 0.9f ? Vector3::right() : Vector3::up()).normalized() * 3);
        decoy->AddComponent<SphereCollider>()->SetRadius(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({}, directions[i], Physics::kInfinity, Physics::kAllLayers, &hit)) << i;
        EXPECT_EQ(hit.collider->name(), "Target") << i;
        EXPECT_NEAR(hit.distance, reach - 1, 1e-3f) << i;
        ExpectNear(hit.normal, -d, 1e-3f);
    }
}

TEST_F(QueryTest, DownwardRaysFindAGroundSlabTooBigForTheGrid) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    int hits = 0;
    for (float x = -90; x <= 90; x += 15)
        for (float z = -90; z <= 90; z += 15) {
            RaycastHit hit;
            if (Physics::Raycast({x, 5, z}, Vector3::down(), 30, Physics::kAllLayers, &hit)) {
                ++hits;
                EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
            }
        }
    EXPECT_EQ(hits, 13 * 13);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::up(), 30));
}

TEST_F(QueryTest, TriggerVolumesAreHitAsTheQueryOrTheGlobalSettingSays) {
    Crate("Zone", {5, 0, 0}, 0, true);
    Crate("Wall", {10, 0, 0}, 0);
    RaycastHit hit;
    struct Case {
        QueryTriggerInteraction triggers;
        bool global;
        const char* expected;
    };
    const Case cases[] = {
        {QueryTriggerInteraction::UseGlobal, true, "Zone"},
        {QueryTriggerInteraction::UseGlobal, false, "Wall"},
        {QueryTriggerInteraction::Ignore, true, "Wall"},
        {QueryTriggerInteraction::Collide, false, "Zone"},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit, c.triggers));
        EXPECT_EQ(hit.collider->name(), c.expected);
    }
}

TEST_F(QueryTest, RaysFromInsideAColliderPassOutOfIt) {
    Crate("Around", {0, 0, 0}, 0);
    Crate("Beyond", {5, 0, 0}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->name(), "Beyond");
}

TEST_F(QueryTest, TheIgnoreRaycastLayerIsLeftOutByDefault) {
    Crate("Hidden", {5, 0, 0}, Physics::kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers));
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouchesOnMaskedLayers) {
    Crate("Touching", {1.4f, 0, 0}, 8);   // face at 0.9
    Crate("Apart", {-1.6f, 0, 0}, 8);     // face at -1.1
    Crate("OtherLayer", {0, 0, 1.2f}, 9);
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 1.0f, 1 << 8);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->name(), "Touching");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 2u);
}

TEST_F(QueryTest, QueriesSeeCollidersThatMovedAfterTheStepOrASync) {
    GameObject* crate = Crate("Crate", {5, 0, 0}, 0);
    Steps(1);
    crate->transform()->SetPosition({0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100));  // where the last step saw it
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(QueryTest, LayerNamesMapToNumbersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    LayerMask::SetLayerName(8, "Ground");
    LayerMask::SetLayerName(9, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::LayerToName(9), "Player");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Player"}), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nowhere"}), 1 << 8);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    Engine::Get().Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
}

}  // namespace
}  // namespace physics_test
