// Trigger volumes: which pairs meet, who is called, the enter / stay / exit order within a step,
// switching colliders off and on, and the grid giving the same events as testing every pair.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/engine.h"

namespace physics_test {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to PhysicsTest. The tests read the log that TriggerLog writes, where a line names
// the object called, then the call, then the other side: in "Zone enter Walker" the zone is told
// about the walker.
class TriggerTest : public PhysicsTest {};

// Compares whole lines, so "Zone enter Walker" does not stand in for "Walker enter Zone".
bool Has(const Lines& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// Counts lines that contain the word anywhere. A trailing space narrows it to the object called:
// "Zone " is found in "Zone stay Walker" but not in "Walker stay Zone", where the name ends the
// line.
int CountWith(const Lines& lines, const std::string& word) {
    int n = 0;
    for (const auto& l : lines)
        if (l.find(word) != std::string::npos) ++n;
    return n;
}

// ---------------------------------------------------------------- enter, stay, exit

TEST_F(TriggerTest, EnterAndStayOnTheFirstStepStayWhileInsideExitOnTheStepTheyPart) {
    Zone("Zone", {0, 0, 0});
    GameObject* walker = Walker("Walker", {5, 0, 0});
    Steps(1);
    EXPECT_TRUE(TakeLog().empty());

    walker->transform()->SetPosition({0.5f, 0, 0});
    Steps(1);
    // The first step of contact sends the stay as well as the enter, and both sides hear the enter
    // before either hears the stay. The exact list pins the order of the two sides too.
    EXPECT_EQ(TakeLog(), (Lines{"Zone enter Walker", "Walker enter Zone", "Zone stay Walker", "Walker stay Zone"}));
    Steps(2);
    EXPECT_EQ(TakeLog(), (Lines{"Zone stay Walker", "Walker stay Zone", "Zone stay Walker", "Walker stay Zone"}));

    walker->transform()->SetPosition({5, 0, 0});
    Steps(1);
    // The step that finds them apart sends the exit without a last stay.
    EXPECT_EQ(TakeLog(), (Lines{"Zone exit Walker", "Walker exit Zone"}));
    Steps(1);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TriggerTest, WithinAStepAllExitsComeBeforeAllEntersBeforeAllStays) {
    Zone("A", {0, 0, 0});
    Zone("B", {10, 0, 0});
    Zone("C", {20, 0, 0});
    GameObject* mover = Walker("Mover", {0, 0, 0});
    Walker("Sitter", {20, 0, 0});
    Steps(1);
    // Throws away the enters and stays of the first step, so the log below holds the moving step
    // alone.
    TakeLog();

    mover->transform()->SetPosition({10, 0, 0});  // from A straight into B
    Steps(1);
    Lines log = TakeLog();
    // Three pairs take part. Mover leaving A gives two exits, Mover meeting B two enters, and the
    // stays of Mover with B and Sitter with C make four more, since both sides are told.
    ASSERT_EQ(log.size(), 8u);
    for (size_t i = 0; i < 2; ++i) EXPECT_NE(log[i].find(" exit "), std::string::npos) << log[i];
    for (size_t i = 2; i < 4; ++i) EXPECT_NE(log[i].find(" enter "), std::string::npos) << log[i];
    for (size_t i = 4; i < 8; ++i) EXPECT_NE(log[i].find(" stay "), std::string::npos) << log[i];
    EXPECT_TRUE(Has(log, "Mover exit A"));
    EXPECT_TRUE(Has(log, "Mover enter B"));
    EXPECT_TRUE(Has(log, "Sitter stay C"));
    EXPECT_TRUE(Has(log, "Mover stay B"));
}

// Keeps the collider pointer itself, which the log cannot show because it holds just names.
class OtherRecorder : public Component {
public:
    Collider* lastOther = nullptr;
    void OnTriggerEnter(Collider* other) override { lastOther = other; }
};

TEST_F(TriggerTest, EachSideIsGivenTheOtherCollider) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    GameObject* walker = Walker("Walker", {0, 0, 0});
    auto* zoneSeen = zone->AddComponent<OtherRecorder>();
    auto* walkerSeen = walker->AddComponent<OtherRecorder>();
    Steps(1);
    EXPECT_EQ(zoneSeen->lastOther, walker->GetComponent<SphereCollider>());
    EXPECT_EQ(walkerSeen->lastOther, zone->GetComponent<BoxCollider>());
}

// ---------------------------------------------------------------- who meets

TEST_F(TriggerTest, APairNeedsATriggerAndABodyThatIsNotShared) {
    struct Case {
        const char* name;
        std::function<void(GameObject* a, GameObject* b)> build;
        bool meets;
    };
    // A pair meets when at least one side is a trigger, at least one has a body, and the two do
    // not share that body. The cases take these conditions away in turn; whether the body is
    // kinematic or dynamic makes no difference.
    const Case cases[] = {
        {"two triggers without bodies",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, true);
             AddBox(b, {1, 1, 1}, true);
         },
         false},
        {"static trigger and static solid",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, true);
             AddBox(b, {1, 1, 1}, false);
         },
         false},
        {"solid body against a static solid",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, false);
             AddSphere(b, 0.5f);
             AddBody(b, true);
         },
         false},
        {"static trigger and a kinematic body",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, true);
             AddSphere(b, 0.5f);
             AddBody(b, true);
         },
         true},
        {"trigger on a body against a static solid",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, false);
             AddSphere(b, 0.5f, true);
             AddBody(b, true);
         },
         true},
        {"a dynamic body without gravity and a static trigger",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, true);
             AddSphere(b, 0.5f);
             AddBody(b, false);
         },
         true},
        {"two kinematic bodies, one a trigger",
         [](GameObject* a, GameObject* b) {
             AddBox(a, {1, 1, 1}, true);
             AddBody(a, true);
             AddSphere(b, 0.5f);
             AddBody(b, true);
         },
         true},
        {"two colliders of one body",
         [](GameObject* a, GameObject* b) {
             AddBody(a, true);
             AddBox(a, {1, 1, 1}, true);
             // Placing b under a gives its sphere a's body, so the overlapping trigger and sphere
             // belong to one body and must not meet.
             b->transform()->SetParent(a->transform());
             AddSphere(b, 0.5f);
         },
         false},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        // Lines left from the previous case would otherwise count for this one, as the object
        // names are the same each time.
        Log().clear();
        GameObject* a = Object("A", {0, 3, 0});
        // The small offset of 0.2 leaves the colliders well inside each other, so whether they
        // meet depends on the rules alone and not on the geometry.
        GameObject* b = Object("B", {0.2f, 3, 0});
        a->AddComponent<TriggerLog>();
        b->AddComponent<TriggerLog>();
        c.build(a, b);
        Steps(2);
        Lines log = TakeLog();
        EXPECT_EQ(Has(log, "A enter B"), c.meets) << c.name;
        EXPECT_EQ(Has(log, "B enter A"), c.meets) << c.name;
        if (!c.meets) {
            // A pair that does not meet must give no stay or exit either, not just no enter.
            EXPECT_TRUE(log.empty()) << c.name;
        }
    }
}

TEST_F(TriggerTest, IgnoredLayerPairsDoNotMeet) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    GameObject* walker = Walker("Walker", {0, 0, 0});
    zone->SetLayer(8);
    walker->SetLayer(9);
    Physics::IgnoreLayerCollision(9, 8);
    Steps(2);
    EXPECT_TRUE(TakeLog().empty());
    // Set as (9, 8) and lifted as (8, 9), so the order of the layers must not matter. Neither
    // object moves in between: lifting the rule is enough to start the pair at the next step.
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_TRUE(Has(TakeLog(), "Walker enter Zone"));
}

// ---------------------------------------------------------------- who is called

TEST_F(TriggerTest, ChildCollidersReportToTheirObjectAndToTheBodyAbove) {
    GameObject* farmer = Object("Farmer", {0, 0, 0});
    AddBody(farmer, true);
    farmer->AddComponent<TriggerLog>();
    GameObject* feet = Object("Feet", {0, 0, 0}, farmer->transform());
    AddSphere(feet, 0.4f);
    feet->AddComponent<TriggerLog>();
    // A grandchild with a body of its own belongs to that body, not to the farmer's.
    GameObject* basket = Object("Basket", {0, 0, 0}, feet->transform());
    AddBody(basket, true);
    AddSphere(basket, 0.2f);
    basket->AddComponent<TriggerLog>();
    // The zone meets two colliders, the feet's and the basket's. The feet and basket are both
    // solid and do not meet each other, so they add no lines.
    Zone("Zone", {0, 0, 0});
    Steps(1);
    Lines log = TakeLog();
    EXPECT_TRUE(Has(log, "Zone enter Feet"));
    EXPECT_TRUE(Has(log, "Feet enter Zone"));
    EXPECT_TRUE(Has(log, "Farmer enter Zone"));
    EXPECT_TRUE(Has(log, "Zone enter Basket"));
    EXPECT_TRUE(Has(log, "Basket enter Zone"));
    EXPECT_EQ(CountWith(log, "Farmer enter"), 1);  // only for the feet
    EXPECT_EQ(CountWith(log, "Feet enter"), 1);    // not for the basket's collider
}

TEST_F(TriggerTest, DisabledComponentsAreStillCalled) {
    // Just the listening component is switched off; the colliders stay on, so the pair still forms
    // and the calls must still arrive.
    Zone("Zone", {0, 0, 0})->GetComponent<TriggerLog>()->SetEnabled(false);
    Walker("Walker", {0, 0, 0})->GetComponent<TriggerLog>()->SetEnabled(false);
    Steps(1);
    Lines log = TakeLog();
    EXPECT_TRUE(Has(log, "Zone enter Walker"));
    EXPECT_TRUE(Has(log, "Walker stay Zone"));
}

// Components that handle only some of the calls, one through a base class.
class EnterOnly : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Log().push_back(name() + " enter-only " + other->name()); }
};
// Overrides nothing itself, so a search for handlers has to count an override that comes from a
// base class.
class InheritsEnter : public EnterOnly {};
class StayOnly : public Component {
public:
    void OnTriggerStay(Collider* other) override { Log().push_back(name() + " stay-only " + other->name()); }
};

TEST_F(TriggerTest, EachCallReachesEveryComponentThatHandlesItInComponentOrder) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    zone->AddComponent<StayOnly>();
    zone->AddComponent<InheritsEnter>();
    // Starting outside keeps the first step free of events, so that enter and stay both fall into
    // the step counted below.
    GameObject* walker = Walker("Walker", {5, 0, 0});
    Steps(1);
    walker->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(CountWith(TakeLog(), "Zone "), 4) << "TriggerLog's enter and stay, StayOnly's stay, InheritsEnter's enter";
    Steps(1);
    Lines log = TakeLog();
    // TriggerLog was on the zone before StayOnly was added, so its line must come first within the
    // same call.
    EXPECT_EQ(Lines(log.begin(), log.begin() + 2), (Lines{"Zone stay Walker", "Zone stay-only Walker"}));

    // A handler added after the collider joined is called; once the last handler of a call is gone,
    // nothing is.
    GameObject* patch = Object("Patch", {0, 0, 0});
    // The walker stands at the origin too and meets this patch, but its own lines end in the name
    // "Patch" without a space and are not counted.
    AddBox(patch, {1, 1, 1}, true);
    Steps(1);
    EXPECT_EQ(CountWith(TakeLog(), "Patch "), 0) << "a patch without handlers";
    // The pair is already running when this handler arrives, so a list of handlers made once, when
    // the pair or collider began, would miss it.
    StayOnly* late = patch->AddComponent<StayOnly>();
    Steps(1);
    EXPECT_EQ(CountWith(TakeLog(), "Patch stay-only Walker"), 1);
    Destroy(late);  // at the end of this frame
    // The handler may still be called during this step, as it goes at the frame's end. Its lines
    // are thrown away, and the step after must be silent.
    Steps(1);
    TakeLog();
    Steps(1);
    EXPECT_EQ(CountWith(TakeLog(), "Patch "), 0);

    // The same for the body above a child collider: the body's object handles nothing at first.
    GameObject* cart = Object("Cart", {0, 0, 0});
    AddBody(cart, true);
    GameObject* wheel = Object("Wheel", {0, 0, 0}, cart->transform());
    // The sphere sits on the child while the body sits on the cart, so the cart can hear of the
    // zone only through the body above the collider.
    AddSphere(wheel, 0.4f);
    Steps(1);
    EXPECT_EQ(CountWith(TakeLog(), "Cart "), 0);
    cart->AddComponent<StayOnly>();
    Steps(1);
    EXPECT_EQ(CountWith(TakeLog(), "Cart stay-only Zone"), 1) << "the wheel's stay reaches the cart's new handler";
}

// ---------------------------------------------------------------- switching off and on

TEST_F(TriggerTest, SwitchingOffSendsNoExitAndSwitchingOnEntersAfresh) {
    // The set function switches one part off or on. The cases cover both sides of the pair, and
    // the zone's parent as well, where nothing on the zone itself is touched.
    struct Case {
        const char* name;
        std::function<void(GameObject* zone, GameObject* walker, bool on)> set;
    };
    const Case cases[] = {
        {"zone collider", [](GameObject* z, GameObject*, bool on) { z->GetComponent<BoxCollider>()->SetEnabled(on); }},
        {"zone object", [](GameObject* z, GameObject*, bool on) { z->SetActive(on); }},
        {"zone's parent", [](GameObject* z, GameObject*, bool on) { z->transform()->parent()->gameObject()->SetActive(on); }},
        {"walker collider", [](GameObject*, GameObject* w, bool on) { w->GetComponent<SphereCollider>()->SetEnabled(on); }},
        {"walker object", [](GameObject*, GameObject* w, bool on) { w->SetActive(on); }},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Log().clear();
        GameObject* area = Object("Area", {0, 0, 0});
        GameObject* zone = Zone("Zone", {0, 0, 0});
        zone->transform()->SetParent(area->transform());
        GameObject* walker = Walker("Walker", {0, 0, 0});
        Steps(2);
        TakeLog();

        c.set(zone, walker, false);
        // Three steps of silence: the walker hears no exit from a zone that was switched off
        // around it, and no late one follows.
        Steps(3);
        EXPECT_TRUE(TakeLog().empty()) << c.name;
        c.set(zone, walker, true);
        Steps(1);
        Lines log = TakeLog();
        EXPECT_TRUE(Has(log, "Zone enter Walker")) << c.name;
        EXPECT_TRUE(Has(log, "Walker enter Zone")) << c.name;
        // The new enter must come without an exit before it: the pair was forgotten when it was
        // switched off, not kept to be closed later.
        EXPECT_EQ(CountWith(log, "exit"), 0) << c.name;

        // Off and straight back on between two steps (an area refreshing itself) enters again too.
        c.set(zone, walker, false);
        // No step runs between the two calls, so comparing the state at one step with the next
        // would see no change and send a stay. The switching itself has to end the old pair.
        c.set(zone, walker, true);
        Steps(1);
        log = TakeLog();
        EXPECT_TRUE(Has(log, "Walker enter Zone")) << c.name;
        EXPECT_EQ(CountWith(log, "exit"), 0) << c.name;
    }
}

TEST_F(TriggerTest, DestroyingAColliderOrItsObjectSendsNoExit) {
    // Destroying the object takes the body and its listener with it, while destroying just the
    // collider leaves a listener behind that could still hear an exit.
    for (bool wholeObject : {false, true}) {
        Engine::Get().Reset();
        Log().clear();
        Zone("Zone", {0, 0, 0});
        GameObject* walker = Walker("Walker", {0, 0, 0});
        Steps(1);
        TakeLog();
        if (wholeObject)
            Destroy(walker);
        else
            Destroy(walker->GetComponent<SphereCollider>());
        Steps(3);
        // Counts exits alone, because stays may still come before the destruction takes effect.
        EXPECT_EQ(CountWith(TakeLog(), "exit"), 0) << wholeObject;
    }
}

// Switches the other side's collider off as soon as it enters.
class SwitchOffOnEnter : public Component {
public:
    // Acts in the middle of a step's calls, while others for the same pair are still waiting to be
    // sent.
    void OnTriggerEnter(Collider* other) override { other->SetEnabled(false); }
};

TEST_F(TriggerTest, ACallbackSwitchingAColliderOffDropsItsRemainingCallsOfThatStep) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    zone->AddComponent<SwitchOffOnEnter>();
    Walker("Walker", {0, 0, 0});
    Steps(1);
    // The zone is told first: TriggerLog writes its line, then the component added after it
    // switches the walker's collider off. The walker's own enter and the stays of both sides were
    // still to come and must be dropped.
    EXPECT_EQ(TakeLog(), (Lines{"Zone enter Walker"}));
    Steps(2);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TriggerTest, ChangingTheTriggerFlagStartsThePairsAgainWithoutAnExit) {
    GameObject* zone = Zone("Zone", {0, 0, 0});
    Walker("Walker", {0, 0, 0});
    Steps(1);
    TakeLog();
    zone->GetComponent<BoxCollider>()->SetIsTrigger(false);  // solid against solid: no pair
    Steps(2);
    EXPECT_TRUE(TakeLog().empty());
    // Neither object has moved, so the pair has to begin again from the changed flag alone, with a
    // fresh enter.
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(1);
    EXPECT_TRUE(Has(TakeLog(), "Zone enter Walker"));
}

TEST_F(TriggerTest, AddingABodyLetsAStaticColliderMeetTriggersAndRemovingItEndsSilently) {
    Zone("Zone", {0, 0, 0});
    GameObject* bundle = Object("Bundle", {0, 0, 0});
    AddSphere(bundle, 0.3f);
    bundle->AddComponent<TriggerLog>();
    Steps(2);
    // The sphere is a solid without a body and so is static, just like the zone; two static
    // colliders do not meet even though one is a trigger.
    EXPECT_TRUE(TakeLog().empty());
    // The body arrives after the sphere has already taken part in two steps, so the collider has
    // to change from static to moving without being switched off and on.
    Rigidbody* rb = AddBody(bundle, true);
    Steps(1);
    EXPECT_TRUE(Has(TakeLog(), "Bundle enter Zone"));
    // The sphere stays behind as a static solid in the same place. The pair ends without an exit,
    // and as neither side has a body now, it must not start again.
    Destroy(rb);
    Steps(3);
    Lines log = TakeLog();
    EXPECT_EQ(CountWith(log, "exit"), 0);
    EXPECT_EQ(CountWith(log, "enter"), 0);
}

// ---------------------------------------------------------------- static volumes that move

TEST_F(TriggerTest, AStaticVolumeThatCodeMovesIsNoticedAtTheNextStep) {
    // The move brings the zone from x = 10 to the walker at the origin, in most cases without
    // touching the zone's own transform.
    struct Case {
        const char* name;
        void (*move)(GameObject* zone);
    };
    // The zone keeps a local x of 5 under its parent at 5. Moving the parent to -5 gives -5 + 5 =
    // 0; turning it half round or scaling x by -1 gives 5 - 5 = 0. The last case passes false to
    // keep the local 5, which under Near at -5 is 0 again.
    const Case cases[] = {
        {"the zone moved", [](GameObject* z) { z->transform()->SetPosition({0, 0, 0}); }},
        {"its parent moved", [](GameObject* z) { z->transform()->parent()->SetPosition({-5, 0, 0}); }},
        {"its parent turned", [](GameObject* z) { z->transform()->parent()->SetEulerAngles({0, 180, 0}); }},
        {"its parent scaled", [](GameObject* z) { z->transform()->parent()->SetLocalScale({-1, 1, 1}); }},
        {"moved under another parent", [](GameObject* z) { z->transform()->SetParent(GameObject::Find("Near")->transform(), false); }},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Log().clear();
        GameObject* area = Object("Area", {5, 0, 0});
        Object("Near", {-5, 0, 0});
        GameObject* zone = Zone("Zone", {10, 0, 0});  // 5 along its parent's x
        // Without the second argument the world position is kept, so the zone stays at 10 and its
        // local x becomes 5.
        zone->transform()->SetParent(area->transform());
        Walker("Walker", {0, 0, 0});
        Steps(2);
        EXPECT_TRUE(TakeLog().empty()) << c.name;
        c.move(zone);
        Steps(1);
        EXPECT_TRUE(Has(TakeLog(), "Zone enter Walker")) << c.name;
        // Moved back between two steps: the next step sees it gone.
        zone->transform()->SetPosition({10, 0, 0});
        Steps(1);
        EXPECT_TRUE(Has(TakeLog(), "Zone exit Walker")) << c.name;
    }
}

// Zone and walker overlap throughout while just the parent of the zone changes, so the results
// follow from whose body the box belongs to and not from movement.
TEST_F(TriggerTest, AColliderGivenANewParentBelongsToTheNearestBodyAboveIt) {
    GameObject* walker = Walker("Walker", {0, 0, 0});
    GameObject* carried = Object("Carried", {3, 0, 0});
    // Carried hangs under the walker and has a body of its own, so a collider below it has two
    // bodies above and must take the nearer.
    carried->transform()->SetParent(walker->transform());
    Rigidbody* carriedBody = AddBody(carried, true);
    GameObject* zone = Zone("Zone", {0, 0, 0});
    Steps(1);
    EXPECT_TRUE(Has(TakeLog(), "Zone enter Walker"));
    auto* box = zone->GetComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    zone->transform()->SetParent(walker->transform());
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), walker->GetComponent<Rigidbody>());
    EXPECT_EQ(CountWith(TakeLog(), "Zone enter Walker"), 0);  // one body's own colliders never meet

    zone->transform()->SetParent(carried->transform());
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), carriedBody);

    // Taken out from under both bodies: a static volume again, that meets the walker afresh.
    zone->transform()->SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Has(TakeLog(), "Zone enter Walker"));
}

// ---------------------------------------------------------------- the grid against every pair

// A seeded scene: static volumes of every shape and size (some too big for the grid's cells),
// solid posts, and kinematic and dynamic walkers that wander across many cells.
Lines RunRandomScene(Broadphase broadphase) {
    Engine::Get().Reset();
    Log().clear();
    Physics::SetBroadphase(broadphase);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-30, 30), unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        GameObject* o = GameObject::Create("Static" + std::to_string(i));
        o->transform()->SetPosition({place(rng), unit(rng) * 2, place(rng)});
        o->transform()->SetEulerAngles({unit(rng) * 90, unit(rng) * 360, 0});
        // One static object in five is solid. Those can meet just the walkers that carry a
        // trigger, so both directions of the rule occur.
        bool trigger = i % 5 != 0;
        float r = unit(rng);
        if (i % 3 == 0) {
            auto* c = o->AddComponent<BoxCollider>();
            // In this branch the test holds for 0 and 150, so two boxes may be up to 0.3 + 3 * 40
            // = 120.3 long. Both numbers also divide by 5, which makes these boxes solid.
            float big = i % 50 == 0 ? 40.0f : 1.0f;
            c->SetSize({0.3f + r * 3 * big, 0.5f + unit(rng) * 2, 0.3f + unit(rng) * 3});
            c->SetIsTrigger(trigger);
        } else if (i % 3 == 1) {
            auto* c = o->AddComponent<SphereCollider>();
            c->SetRadius(0.2f + r * 2);
            c->SetIsTrigger(trigger);
        } else {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->SetRadius(0.2f + r);
            c->SetHeight(1 + unit(rng) * 4);
            c->SetDirection(static_cast<CapsuleCollider::Axis>(i % 3));
            c->SetIsTrigger(trigger);
        }
        o->AddComponent<TriggerLog>();
    }
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 25; ++i) {
        GameObject* o = GameObject::Create("Walker" + std::to_string(i));
        o->transform()->SetPosition({place(rng), 1, place(rng)});
        if (i % 2)
            o->AddComponent<SphereCollider>()->SetRadius(0.3f + unit(rng));
        else
            o->AddComponent<BoxCollider>()->SetIsTrigger(i % 4 == 0);
        // Kinematic walkers go exactly where the loop puts them, so no contact can shift their
        // paths and make the two runs drift apart.
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        o->AddComponent<TriggerLog>();
        walkers.push_back(o);
    }
    Lines all;
    for (int step = 0; step < 120; ++step) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            // The index shifts the time and, below, the phase as well, so the walkers spread out.
            // Their paths stay within 25 of the centre on both axes, inside the field of statics
            // that reaches to 30.
            float t = static_cast<float>(step) * 0.05f + static_cast<float>(i);
            walkers[i]->transform()->SetPosition(
                {25 * std::sin(t * 0.7f + static_cast<float>(i)), 1, 25 * std::cos(t * 0.4f)});
        }
        Engine::Get().Step(Time::kFixedDeltaTime);
        // The step number goes in front of the line, so an event that comes a step early or late
        // counts as a difference even when the order is the same.
        for (auto& line : Log()) all.push_back(std::to_string(step) + " " + line);
        Log().clear();
    }
    return all;
}

// Testing every pair is the plain method and serves as the reference; the grid may save work but
// must not add, lose or reorder a single event.
TEST_F(TriggerTest, TheGridGivesExactlyTheEventsOfTestingEveryPair) {
    Lines reference = RunRandomScene(Broadphase::AllPairs);
    Lines grid = RunRandomScene(Broadphase::Grid);
    // Two empty logs would also be equal, so the scene first has to prove that it produces plenty
    // of enters and exits.
    EXPECT_GT(CountWith(reference, " enter "), 100);
    EXPECT_GT(CountWith(reference, " exit "), 100);
    // Stops before the loop if the lengths differ, since the loop reads both logs with one index
    // and would run past the end of a shorter reference.
    ASSERT_EQ(grid.size(), reference.size());
    for (size_t i = 0; i < grid.size(); ++i) ASSERT_EQ(grid[i], reference[i]) << "line " << i;
}

}  // namespace
}  // namespace physics_test
