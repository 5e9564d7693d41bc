// The bundle pool: filling spread over frames, free members reused, growth by one when all are busy.
#include "game/core/object_pool.h"

#include "game_fixture.h"
#include "platform/core/engine.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneMembership;

namespace {

// Each test starts with one pool component holding a single settings entry, so index 0 is the one
// valid pool index. SetUp leaves that entry empty: a test fills it through SpawnPools or lets
// GetPooledObject create members on demand.
class ObjectPoolTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The source object is a template, not a scene object; the first test checks that the
        // copies made from it do belong to the scene.
        bundle = Engine::Get().CreateObject("GrassBundle", nullptr, SceneMembership::Template);
        pool = Make<ObjectPool>("Pool");
        parent = GameObject::Create("PoolParent");
        pool->poolParnet = parent->transform();
        ObjectPool::PoolSettings settings;
        settings.objectToPool = bundle;
        // The batch sizes in the tests follow from this amount: 11 + 10 + 4 = 25.
        settings.amountToPool = 25;
        pool->poolSettings = {settings};
    }
    size_t Members() const { return pool->poolSettings[0].pooledObjects.size(); }
    GameObject* Member(size_t i) const { return pool->poolSettings[0].pooledObjects[i].get(); }
    // Takes a member the way a field does: the caller activates it.
    GameObject* Take() {
        // GetPooledObject leaves the member inactive, so without the activation below the next
        // call would hand out the same one again.
        GameObject* member = pool->GetPooledObject(0);
        member->SetActive(true);
        return member;
    }
    void Fill() {
        pool->SpawnPools(0);
        // SpawnPools makes 11 members at once and the next two frames add the other 14, so three
        // frames leave one to spare.
        Frames(3);
        // A failed ASSERT here returns from Fill alone; the calling test still goes on.
        ASSERT_EQ(Members(), 25u);
    }

    GameObject* bundle = nullptr;
    GameObject* parent = nullptr;
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, FillsElevenThenTenThenFourPerFrame) {
    EXPECT_EQ(ObjectPool::SharedInstance.get(), pool);
    pool->SpawnPools(0);
    // The first batch exists as soon as the call returns, before any frame has run.
    EXPECT_EQ(Members(), 11u);
    Frame();
    EXPECT_EQ(Members(), 21u);
    Frame();
    EXPECT_EQ(Members(), 25u);
    // Further frames must add nothing once the amount is reached.
    Frames(3);
    EXPECT_EQ(Members(), 25u);
    for (size_t i = 0; i < Members(); ++i) {
        EXPECT_FALSE(Member(i)->activeSelf());
        EXPECT_EQ(Member(i)->transform()->parent(), parent->transform());
        EXPECT_EQ(Member(i)->membership(), SceneMembership::Scene);
    }
}

TEST_F(ObjectPoolTest, HandsOutFreeMembersInListOrder) {
    Fill();
    EXPECT_EQ(Take(), Member(0));
    EXPECT_EQ(Take(), Member(1));
    // Member 1 stays busy, so getting member 0 back shows that each search starts again at the
    // front of the list.
    Member(0)->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(0), Member(0));
}

TEST_F(ObjectPoolTest, MemberUnderAnInactiveParentCountsAsFree) {
    Fill();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* first = Take();
    first->transform()->SetParent(holder->transform());
    // The member's own flag stays true while its parent switches it off, so the pool has to judge
    // by the state in the hierarchy, not by activeSelf.
    holder->SetActive(false);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pool->GetPooledObject(0), first);
}

TEST_F(ObjectPoolTest, GrowsByOneWhenAllAreBusyAndReusesGrownMembers) {
    Fill();
    for (int i = 0; i < 25; ++i) Take();
    GameObject* grown = Take();
    EXPECT_EQ(Members(), 26u);
    // The new member is appended, so it takes index 25, right after the original 0 to 24.
    EXPECT_EQ(grown, Member(25));
    EXPECT_EQ(grown->transform()->parent(), parent->transform());

    // A freed grown member goes out again instead of the pool growing on every busy request.
    grown->SetActive(false);
    EXPECT_EQ(Take(), grown);
    EXPECT_EQ(Members(), 26u);

    // Freed first members still come before grown ones.
    grown->SetActive(false);
    Member(7)->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(0), Member(7));
}

TEST_F(ObjectPoolTest, AskedWhileFillingScansOnlyTheMembersThatExist) {
    pool->SpawnPools(0);
    ASSERT_EQ(Members(), 11u);
    for (int i = 0; i < 11; ++i) Take();
    GameObject* extra = Take();  // all 11 busy: one more is made, no crash on the missing 14
    EXPECT_EQ(Members(), 12u);
    EXPECT_EQ(extra, Member(11));
    Frames(2);
    // 11 from the first batch, 1 made on demand, then 10 and 4 from the routine give 26: the
    // routine counts what it made itself, not the length of the list.
    EXPECT_EQ(Members(), 26u);  // the filling routine still makes its 25
    // Members 0 to 11 are all busy, which makes 12 the first free one.
    EXPECT_EQ(pool->GetPooledObject(0), Member(12));
}

TEST_F(ObjectPoolTest, NeverFilledPoolMakesMembersOnDemand) {
    GameObject* first = pool->GetPooledObject(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Members(), 1u);
    EXPECT_EQ(pool->GetPooledObject(0), first);  // still inactive, so still free
}

TEST_F(ObjectPoolTest, RepoolDeactivatesAndReparents) {
    Fill();
    GameObject* member = Take();
    GameObject* stack = GameObject::Create("Stack");
    member->transform()->SetParent(stack->transform());
    pool->RepoolObject(member);
    EXPECT_FALSE(member->activeSelf());
    // Repooling must undo the carrier's parenting too; otherwise the member would stay attached to
    // the stack and follow it.
    EXPECT_EQ(member->transform()->parent(), parent->transform());
}

TEST_F(ObjectPoolTest, UnknownPoolIndexIsRefusedWithoutCrashing) {
    EXPECT_EQ(pool->GetPooledObject(3), nullptr);
    EXPECT_EQ(pool->GetPooledObject(-1), nullptr);
    pool->SpawnPools(5);
    Frame();
    // The refused requests must not touch the valid pool either, so it stays empty even after a
    // frame.
    EXPECT_EQ(Members(), 0u);
}

}  // namespace
