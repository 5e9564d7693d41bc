// The lifecycle rules every game class relies on.
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Checks the order in which the engine calls a component's hooks, and what creating, copying,
// finding and destroying objects does to that order. Recorder components append "label.Hook" to
// this shared log; a test acts, steps frames and compares what Take() returns, which also empties
// the log for the next step. Hooks that run inside a call, such as Awake, show up before a frame
// is stepped, while Start and the update phases need a frame. Later tests cover lookup by name,
// path and interface, and engine systems that register others from inside a hook.
std::vector<std::string> g_log;

class Recorder : public Component {
public:
    // Awake and OnEnable run inside AddComponent on an active object, so their entries carry this
    // default unless the label was copied in beforehand.
    std::string label = "R";
    Ref<GameObject> destroyInAwake;
    bool logFixed = false;  // physics steps come 3 per 5 frames; most tests leave them out

    void Awake() override {
        g_log.push_back(label + ".Awake");
        if (destroyInAwake) Destroy(destroyInAwake.get());
    }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void FixedUpdate() override {
        if (logFixed) g_log.push_back(label + ".FixedUpdate");
    }
    void Update() override { g_log.push_back(label + ".Update"); }
    void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }

    // Instantiate copies what is listed here as a Field, which is how a copy has its label before
    // its Awake runs.
    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("label", &Recorder::label);
        v.Field("destroyInAwake", &Recorder::destroyInAwake);
    }
};

// Has no per-frame phases of its own.
class Quiet : public Component {};

// Destroy is deferred, so OnEnable still follows this Awake. The entries read "R" because nothing
// sets a label.
class DestroysItself : public Recorder {
public:
    void Awake() override {
        Recorder::Awake();
        Destroy(gameObject());
    }
};

class Holder : public Component {
public:
    // Filled with one object inside the copied tree and one outside it, to tell remapped
    // references from kept ones.
    Ref<GameObject> inside, other;
    int runtimeCounter = 0;
    template <class V> static void Describe(V& v) {
        v.Field("inside", &Holder::inside);
        v.Field("other", &Holder::other);
        // Listed as State rather than Field: a copy gets the default 0, not the original's value.
        v.State("runtimeCounter", &Holder::runtimeCounter);
    }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log is global and would otherwise carry over entries from the test before.
        g_log.clear();
    }
    // The label is set after AddComponent, so on an active object the first two entries still say
    // "R". On an inactive object or a template Awake waits, and they carry the label.
    static Recorder* Make(const std::string& label, GameObject* on = nullptr) {
        GameObject* go = on ? on : GameObject::Create(label);
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    static std::vector<std::string> Take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesAndEnablesAtOnceThenStartsBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable ran inside AddComponent, before the label could be set.
    EXPECT_EQ(Take(), (Log{"R.Awake", "R.OnEnable"}));
    r->label = "A";
    r->logFixed = true;
    Frame();
    // One frame at 1/60 s runs no physics step (0.0167 < 0.02).
    EXPECT_EQ(Take(), (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    // Two frames make 0.0333 s, enough for one step of 0.02, and FixedUpdate comes ahead of
    // Update.
    Frame();
    EXPECT_EQ(Take(), (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivatedAndDisabledComponentsStillWake) {
    GameObject* parent = GameObject::Create("P");
    // Deactivated before the child exists, so components added to the child find it inactive in
    // the hierarchy and do not wake.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    Make("C", child);
    auto* disabled = Make("D", child);
    // Disabled before it has woken, so activation gives it Awake without OnEnable.
    disabled->SetEnabled(false);
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // A component is woken and enabled before the next one wakes, so C.OnEnable comes ahead of
    // D.Awake.
    EXPECT_EQ(Take(), (Log{"C.Awake", "C.OnEnable", "D.Awake"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"C.Start", "C.Update", "C.LateUpdate"}));
    // OnEnable runs inside this call; Awake has already run and is not repeated.
    disabled->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"D.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndStopsRoutinesBelowIt) {
    GameObject* parent = GameObject::Create("P");
    Make("P", parent);
    Recorder* child = Make("C", GameObject::Create("C", parent->transform()));
    Frame();
    Take();
    parent->SetActive(false);
    // The parent's components are told before the child's, both here and on activation.
    EXPECT_EQ(Take(), (Log{"P.OnDisable", "C.OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"P.OnEnable", "C.OnEnable"}));  // no second Awake or Start
    Frame();
    // A phase runs for all components before the next phase begins, so both Updates precede either
    // LateUpdate.
    EXPECT_EQ(Take(), (Log{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
    EXPECT_TRUE(child->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAbsent) {
    Recorder* r = Make("A");
    // The Refs can be tested after the object is gone; the raw pointer r must not be used past
    // that frame.
    Ref<GameObject> handle(r->gameObject());
    Ref<Recorder> component(r);
    Frame();
    Take();
    Destroy(r->gameObject());
    EXPECT_TRUE(handle);  // still there until the frame ends
    Frame();
    // An object destroyed before a frame still gets that frame's Update and LateUpdate; OnDisable
    // and OnDestroy follow at its end.
    EXPECT_EQ(Take(), (Log{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(LifecycleTest, AnObjectDestroyedDuringCreationNeverGetsItsFirstFrame) {
    // The second of two singletons destroys itself on creation: it must never run Start.
    GameObject::Create("Second")->AddComponent<DestroysItself>();
    Frame();
    // OnEnable is still matched by OnDisable, although Start and Update were skipped.
    EXPECT_EQ(Take(), (Log{"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelayAndDestroyingOneComponent) {
    Recorder* a = Make("A");
    Recorder* b = Make("B", a->gameObject());
    Ref<Recorder> bRef(b);
    Ref<GameObject> go(a->gameObject());
    Frame();
    // Destroying a component leaves its object and the object's other components in place.
    Destroy(b);
    Frame();
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(go);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    // The delay counts from this call: the object is there after 0.45 s and gone after 0.55 s.
    Destroy(go.get(), 0.5f);
    Seconds(0.45f);
    EXPECT_TRUE(go);
    Seconds(0.1f);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, CopyRunsCreationAtOnceWithAuthoredFieldsAndReferencesRemapped) {
    GameObject* original = GameObject::Create("Spawner");
    Recorder* r = Make("Orig", original);
    GameObject* inner = GameObject::Create("Inner", original->transform());
    GameObject* outside = GameObject::Create("Outside");
    r->destroyInAwake = nullptr;
    Frame();
    // Clears the original's own entries, so that what follows in the log comes from the copy.
    Take();

    // A reference to an object inside the copied tree points at the copy; one outside stays.
    auto* holder = original->AddComponent<Holder>();
    holder->inside = inner;
    holder->other = outside;
    holder->runtimeCounter = 7;

    GameObject* copy = Instantiate(original);
    EXPECT_EQ(Take(), (Log{"Orig.Awake", "Orig.OnEnable"}));  // the label was copied before Awake
    EXPECT_EQ(copy->name(), "Spawner(Clone)");
    auto* copiedHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copiedHolder, nullptr);
    // The original's inside points at its own Inner child, so the copy's must point at the child
    // of the same name under the copy.
    EXPECT_EQ(copiedHolder->inside.get(), copy->transform()->Find("Inner")->gameObject());
    EXPECT_EQ(copiedHolder->other.get(), outside);
    EXPECT_EQ(copiedHolder->runtimeCounter, 0);  // run-time state starts at its default
}

TEST_F(LifecycleTest, TemplatesAreNeverSteppedNorFoundButCopiesOfThemLive) {
    GameObject* prefab = Engine::Get().CreateObject("Cow", nullptr, SceneMembership::Template);
    // A template's components do not wake even though the template is not deactivated, so the
    // label is in place before any hook runs.
    Make("T", prefab);
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(GameObject::Find("Cow"), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
    GameObject* copy = Instantiate(prefab, Vector3{1, 0, 2}, Quaternion::identity());
    EXPECT_EQ(copy->membership(), SceneMembership::Scene);
    EXPECT_EQ(copy->transform()->position(), (Vector3{1, 0, 2}));
    // The template's own Recorder is left out of the count; this one belongs to the copy.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(Take(), (Log{"T.Awake", "T.OnEnable"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneUnload) {
    Recorder* keep = Make("Keep");
    Recorder* lose = Make("Lose");
    DontDestroyOnLoad(keep->gameObject());
    Ref<Recorder> keepRef(keep), loseRef(lose);
    // Unloading destroys at once, so loseRef reads absent without a frame being run.
    Engine::Get().UnloadSceneObjects();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrameAndIdleOnesAreNotStepped) {
    struct SpawnOnce : Component {
        bool done = false;
        void Update() override {
            // Without the flag a new object would be made in each frame and the second log would
            // hold its entries too.
            if (done) return;
            done = true;
            auto* r = GameObject::Create("New")->AddComponent<Recorder>();
            // Set after Awake and OnEnable have run, so the log shows "R" for those and "New" from
            // Start on.
            r->label = "New";
        }
    };
    GameObject::Create("S")->AddComponent<SpawnOnce>();
    GameObject::Create("Q")->AddComponent<Quiet>();
    // No phase is overridden, so the mask is empty and there is nothing to step.
    EXPECT_EQ(TypeOf<Quiet>().phases, 0u);
    Frame();
    EXPECT_EQ(Take(), (Log{"R.Awake", "R.OnEnable"}));  // no Update or LateUpdate before its Start
    Frame();
    EXPECT_EQ(Take(), (Log{"New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, FindByNameAndPathAndGetComponentVariants) {
    GameObject* root = GameObject::Create("Farm");
    GameObject* pen = GameObject::Create("CowPen", root->transform());
    GameObject* trough = GameObject::Create("Trough", pen->transform());
    trough->AddComponent<Quiet>();
    EXPECT_EQ(GameObject::Find("Farm/CowPen/Trough"), trough);
    // A bare name matches at any depth, while a path given to GameObject::Find starts at a root.
    EXPECT_EQ(GameObject::Find("Trough"), trough);
    // Transform::Find starts below the transform, so its own name is not part of the path.
    EXPECT_EQ(root->transform()->Find("CowPen/Trough"), trough->transform());
    EXPECT_EQ(trough->transform()->Path(), "Farm/CowPen/Trough");
    EXPECT_NE(root->GetComponentInChildren<Quiet>(), nullptr);
    pen->SetActive(false);
    // Trough is inactive through its parent, which is enough to be passed over unless inactive
    // objects are asked for.
    EXPECT_EQ(root->GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Quiet>(true), nullptr);
    EXPECT_EQ(GameObject::Find("Trough"), nullptr);  // inactive objects are not found
    EXPECT_NE(trough->GetComponentInParent<Transform>(), nullptr);
}

// Find meets objects as a walk over all of them in creation order would: the first active one of
// the name, after renames, destroys (and the registry closing up behind them) and deactivation.
TEST_F(LifecycleTest, FindByNameGivesTheFirstActiveOneAfterRenamesAndDestroys) {
    GameObject* first = GameObject::Create("Cow");
    GameObject* second = GameObject::Create("Cow");
    GameObject* barn = GameObject::Create("Barn");
    GameObject* inBarn = GameObject::Create("Cow", barn->transform());
    GameObject* otherBarn = GameObject::Create("Barn");
    GameObject* inOtherBarn = GameObject::Create("Stall", otherBarn->transform());
    EXPECT_EQ(GameObject::Find("Cow"), first);
    first->SetActive(false);
    EXPECT_EQ(GameObject::Find("Cow"), second);
    // Renaming moves the object from one name to the other at once: "Cow" passes on to inBarn.
    second->SetName("Bull");
    EXPECT_EQ(GameObject::Find("Cow"), inBarn);
    EXPECT_EQ(GameObject::Find("Bull"), second);
    // A reactivated object takes back its place in creation order, ahead of inBarn.
    first->SetActive(true);
    EXPECT_EQ(GameObject::Find("Cow"), first);
    Destroy(first);
    EXPECT_EQ(GameObject::Find("Cow"), inBarn) << "one being destroyed is not found";
    Frame();
    EXPECT_EQ(GameObject::Find("Cow"), inBarn);
    GameObject* late = GameObject::Create("Cow");
    second->SetName("Cow");  // renamed back: it still stands before the later ones
    EXPECT_EQ(GameObject::Find("Cow"), second);
    second->SetName("Bull");
    barn->SetActive(false);
    // Inactive barn hides the Cow inside it, and second is called Bull again, so the one created
    // last is left.
    EXPECT_EQ(GameObject::Find("Cow"), late);
    EXPECT_EQ(GameObject::Find("Bull"), second);
    EXPECT_EQ(GameObject::Find("Horse"), nullptr);
    // A path starts at the first active root of its first name that holds the rest.
    EXPECT_EQ(GameObject::Find("Barn/Stall"), inOtherBarn);
    // A leading slash restricts the search to roots; barn is inactive, so the other Barn answers.
    EXPECT_EQ(GameObject::Find("/Barn"), otherBarn);
    barn->SetActive(true);
    EXPECT_EQ(GameObject::Find("/Barn"), barn);
    EXPECT_EQ(GameObject::Find("Barn/Cow"), inBarn);
    // The first Barn is active again but has no Stall, so the search must go on to the next root
    // of that name.
    EXPECT_EQ(GameObject::Find("Barn/Stall"), inOtherBarn);
    EXPECT_EQ(GameObject::Find("Cow/Barn"), nullptr) << "no root of that name holds it";
    GameObject* copy = Instantiate(barn);
    EXPECT_EQ(GameObject::Find("Barn(Clone)"), copy);
    EXPECT_EQ(GameObject::Find("Barn(Clone)/Cow"), copy->transform()->GetChild(0)->gameObject());
    Destroy(copy);
    Frame();
    EXPECT_EQ(GameObject::Find("Barn(Clone)"), nullptr);
}

// Interfaces found on components whose classes hold them at different places among their bases;
// the lookups are remembered per class, so each is asked twice.
struct Sells {
    virtual ~Sells() = default;
    virtual int Price() const = 0;
};
// Has data of its own, so in Shop the Sells part lies at another offset than in Stall, and a
// pointer adjustment that suits one class is wrong for the other.
struct Counts {
    virtual ~Counts() = default;
    int counted = 7;
};
class Stall : public Component, public Sells {
public:
    int Price() const override { return 3; }
};
class Shop final : public Component, public Counts, public Sells {
public:
    int Price() const override { return 5; }
};

TEST_F(LifecycleTest, InterfacesAreFoundOnEveryClassThatHasThemWhereverTheyLie) {
    GameObject* go = GameObject::Create("Market");
    go->AddComponent<Quiet>();
    // A miss is asked for twice as well, and must not hide the Shop added to this same object
    // next.
    for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(go->GetComponent<Sells>(), nullptr);
    Shop* shop = go->AddComponent<Shop>();
    Stall* stall = go->AddComponent<Stall>();
    for (int ask = 0; ask < 2; ++ask) {
        Sells* first = go->GetComponent<Sells>();
        // Components answer in the order they were added, so Shop comes before Stall. The cast
        // moves the pointer to the Sells part, which is the address the lookup must return.
        ASSERT_EQ(first, static_cast<Sells*>(shop));
        EXPECT_EQ(first->Price(), 5);
        EXPECT_EQ(go->GetComponent<Counts>()->counted, 7);
        std::vector<Sells*> all = go->GetComponents<Sells>();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[1], static_cast<Sells*>(stall));
        EXPECT_EQ(all[1]->Price(), 3);
    }
    GameObject* other = GameObject::Create("Stand");
    Stall* second = other->AddComponent<Stall>();
    EXPECT_EQ(other->GetComponent<Sells>(), static_cast<Sells*>(second)) << "another object of the same class";
    // Stall has no Counts, so what was found for Shop must not leak to another class.
    EXPECT_EQ(other->GetComponent<Counts>(), nullptr);
}

}  // namespace

namespace {

// A system that registers another from inside its own hook, as a service does on first use.
struct CountingSystem : engine::EngineSystem {
    int frames = 0;
    void AfterRoutines() override { ++frames; }
};
struct RegisteringSystem : engine::EngineSystem {
    CountingSystem* late = nullptr;
    // Runs while the engine is going through its systems, and the new one sorts ahead of this one,
    // so the list changes in front of the current position.
    void BeginFrame() override {
        if (late) engine::Engine::Get().AddSystem(late, engine::kInputSystem);  // earlier priority than ours
    }
};

class SystemTest : public testing_support::EngineTest {};

TEST_F(SystemTest, ASystemRegisteredInsideAHookJoinsSafelyAndRunsFromTheNextHook) {
    CountingSystem late;
    RegisteringSystem registering;
    registering.late = &late;
    engine::Engine::Get().AddSystem(&registering, engine::kPhysicsSystem);
    Frame();
    EXPECT_EQ(late.frames, 1);  // joined after BeginFrame, in time for this frame's AfterRoutines
    // Cleared so that the next BeginFrame does not add the same system again; a second entry would
    // count two per frame.
    registering.late = nullptr;
    Frame();
    EXPECT_EQ(late.frames, 2);
    // The engine holds pointers to these two locals, so they must be removed before the test
    // returns.
    engine::Engine::Get().RemoveSystem(&late);
    engine::Engine::Get().RemoveSystem(&registering);
    Frame();
    EXPECT_EQ(late.frames, 2);
}

}  // namespace
