// Which components make an object a mover with a blob shadow: the real rigid body and navigation
// agent classes, told apart from everything else by their registered names. (This file keeps the
// physics headers apart from the look components, whose ShapeKind shares their name.)
#include "app/desktop/movers.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace desktop_test {
namespace {

using namespace engine;
using MoversTest = testing_support::EngineTest;

TEST_F(MoversTest, RigidBodiesAndAgentsMoveCollidersAndOthersDoNot) {
    GameObject* bundle = GameObject::Create("Bundle");
    Rigidbody* body = bundle->AddComponent<Rigidbody>();
    BoxCollider* box = bundle->AddComponent<BoxCollider>();
    GameObject* customer = GameObject::Create("Customer");
    NavMeshAgent* agent = customer->AddComponent<NavMeshAgent>();
    EXPECT_TRUE(desktop::IsBodyOrAgent(*body));
    EXPECT_TRUE(desktop::IsBodyOrAgent(*agent));
    EXPECT_FALSE(desktop::IsBodyOrAgent(*box));
    EXPECT_FALSE(desktop::IsBodyOrAgent(*bundle->transform()));
    // Asked again (the answer is remembered per class), the same.
    EXPECT_TRUE(desktop::IsBodyOrAgent(*body));
    EXPECT_FALSE(desktop::IsBodyOrAgent(*box));
}

}  // namespace
}  // namespace desktop_test
