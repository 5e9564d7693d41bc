// Animation controllers: parameters and transitions, triggers, playing states by name, playback
// speed, and animation events reaching the components of the animator's object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_event.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Records the animation events it is offered and takes those named in `handles`.
class EventRecorder : public Component, public AnimationEventReceiver {
public:
    // One offered event, with the animator's normalized time read at the moment of delivery.
    struct Call {
        std::string name;
        EventArgument argument;
        float stateTime;
    };
    std::vector<Call> calls;
    // Names outside this list are still recorded, but OnAnimationEvent returns false for them,
    // which sends them on to the fallback.
    std::vector<std::string> handles{"CheckCutter", "Step"};
    Animator* animator = nullptr;
    std::function<void(const std::string&)> onEvent;

    bool OnAnimationEvent(const std::string& name, const EventArgument& argument) override {
        // Recorded before onEvent runs, so the call counts, with its original time, even when the
        // handler switches the state or turns the object off.
        calls.push_back({name, argument, animator ? animator->normalizedTime() : 0});
        if (onEvent) onEvent(name);
        return std::find(handles.begin(), handles.end(), name) != handles.end();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
    }
};

// Sets a parameter during Update, as the game's animation wrapper does.
class RunInUpdate : public Component {
public:
    // Must be set before the next frame: Update uses it without a null check.
    Animator* animator = nullptr;
    bool run = false;
    void Update() override { animator->SetBool("Run", run); }
};

// The time is in seconds of the clip, not a fraction of it, and the argument keeps its defaults.
AnimationEvent Event(float time, const std::string& name) { return {time, name, {}}; }

// Builds a transition without an exit time, so its conditions alone decide; all of them must hold
// together.
AnimatorTransition When(const std::string& from, const std::string& to, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    return t;
}

// Builds the same character for each test, which then edits its public lists. Tests reach states
// by index: 1 is Run, 2 is Cut and 3 is Wave, so a new state belongs at the end.
class AnimatorTest : public testing_support::EngineTest {
protected:
    // A character: idle, running and cutting, with the farmer's parameters.
    Animator* MakeCharacter() {
        GameObject* go = GameObject::Create("Farmer");
        recorder = go->AddComponent<EventRecorder>();
        Animator* a = go->AddComponent<Animator>();
        // The recorder needs the animator to stamp its calls. The fixture's pointer follows the
        // character made last, which matters in tests that build one per case.
        recorder->animator = a;
        // Level is the one parameter with a declared value other than its kind's default: its
        // integer is 2.
        a->parameters = {{"Run", AnimatorParameterType::Bool},
                         {"CutterRun", AnimatorParameterType::Bool},
                         {"Idle", AnimatorParameterType::Trigger},
                         {"Speed", AnimatorParameterType::Float},
                         {"Level", AnimatorParameterType::Int, 0, 2}};
        // Each entry gives name, length in seconds, looping, speed, clip and events. Run lasts
        // half a second, and Wave is the one state that does not loop.
        a->states = {{"Idle", 1.0f, true, 1, "idle", {}},
                     {"Run", 0.5f, true, 1, "run", {Event(0.25f, "Step")}},
                     {"Cut", 1.0f, true, 1, "cut", {Event(0.4f, "CheckCutter")}},
                     {"Wave", 1.0f, false, 1, "wave", {}}};
        // Order counts: when several transitions out of a state hold, the first in the list is
        // taken. Nothing leads out of Cut or Wave except the Idle trigger, so tests can park the
        // character there.
        a->transitions = {When("Idle", "Run", {{AnimatorConditionMode::If, "Run"}}),
                          When("Run", "Idle", {{AnimatorConditionMode::IfNot, "Run"}}),
                          When("Idle", "Cut", {{AnimatorConditionMode::If, "CutterRun"}}),
                          When(std::string(AnimatorTransition::kAnyState), "Idle", {{AnimatorConditionMode::If, "Idle"}})};
        return a;
    }
    EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndReadsDeclaredDefaults) {
    Animator* a = MakeCharacter();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetInteger("Level"), 2);
    // An unknown parameter reads as false or zero, and reading it is no error.
    EXPECT_FALSE(a->GetBool("NoSuchThing"));
    EXPECT_EQ(a->GetFloat("NoSuchThing"), 0);

    // The original has already settled in Idle; the copy starts afresh and so enters the new
    // default.
    a->defaultState = "Cut";
    GameObject* copy = Instantiate(a->gameObject());
    EXPECT_EQ(copy->GetComponent<Animator>()->currentStateName(), "Cut") << "authored lists and default are copied";
    EXPECT_EQ(copy->GetComponent<Animator>()->states[2].events[0].functionName, "CheckCutter");
}

TEST_F(AnimatorTest, BoolParametersChooseTheStateInTheFrameTheyAreSet) {
    Animator* a = MakeCharacter();
    auto* driver = a->gameObject()->AddComponent<RunInUpdate>();
    // Assigned before the first frame, as the driver's Update needs it.
    driver->animator = a;
    Frame();
    EXPECT_EQ(a->currentStateName(), "Idle");
    driver->run = true;
    Frame();
    EXPECT_EQ(a->currentStateName(), "Run") << "set in Update, taken after Update in the same frame";
    EXPECT_TRUE(a->GetBool("Run"));
    Frames(5);
    EXPECT_EQ(a->currentStateName(), "Run");
    driver->run = false;
    Frame();
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ConditionsOnNumbersAndOnEveryConditionOfATransition) {
    Animator* a = MakeCharacter();
    // Speed 0.5 passes the Greater 0.1 test, but Run is still false, so the first transition stays
    // shut. Level starts at 2 and opens the second only once it is 3.
    a->transitions = {When("Idle", "Run", {{AnimatorConditionMode::Greater, "Speed", 0.1f}, {AnimatorConditionMode::If, "Run"}}),
                      When("Idle", "Wave", {{AnimatorConditionMode::Equals, "Level", 3}})};
    a->SetFloat("Speed", 0.5f);
    Frame();
    EXPECT_EQ(a->currentStateName(), "Idle") << "only one of two conditions holds";
    a->SetInteger("Level", 3);
    Frame();
    EXPECT_EQ(a->currentStateName(), "Wave");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesItAndOnlyThen) {
    Animator* a = MakeCharacter();
    // The fixture has no Wave parameter and no way from Run to Wave; both are added here for the
    // second half of the test.
    a->transitions.push_back(When("Run", "Wave", {{AnimatorConditionMode::If, "Wave"}}));
    a->parameters.push_back({"Wave", AnimatorParameterType::Trigger});
    a->Play("Cut");
    // Cut is left through the any-state transition, which proves the trigger works without a
    // transition written for Cut itself.
    a->SetTrigger("Idle");
    EXPECT_TRUE(a->GetBool("Idle"));
    Frame();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Idle")) << "consumed by the transition";
    a->Play("Cut");
    Frames(3);
    EXPECT_EQ(a->currentStateName(), "Cut") << "a consumed trigger fires nothing more";

    // A trigger no transition can take yet waits for one.
    a->Play("Idle");
    // Wave leads out of Run only, so in Idle the trigger stays set through all three frames.
    a->SetTrigger("Wave");
    Frames(3);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(a->GetBool("Wave"));
    a->SetBool("Run", true);
    // One step takes one transition: the waiting trigger already opens Run to Wave, yet this frame
    // ends in Run and the next one reaches Wave.
    Frame();
    EXPECT_EQ(a->currentStateName(), "Run");
    Frame();
    EXPECT_EQ(a->currentStateName(), "Wave");
    EXPECT_FALSE(a->GetBool("Wave"));

    // Set and reset without a frame between them, so no step sees the trigger.
    a->SetTrigger("Idle");
    a->ResetTrigger("Idle");
    Frame();
    EXPECT_EQ(a->currentStateName(), "Wave") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, AnyStateTransitionsDoNotRestartTheirOwnTargetUnlessAllowed) {
    Animator* a = MakeCharacter();
    a->transitions = {When(std::string(AnimatorTransition::kAnyState), "Cut", {{AnimatorConditionMode::If, "CutterRun"}})};
    a->SetBool("CutterRun", true);
    // The first frame enters Cut and also advances it, so 30 frames at 1/60 s give exactly half of
    // the one-second clip.
    Frames(30);
    EXPECT_EQ(a->currentStateName(), "Cut");
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-3f) << "a held bool does not restart the state every frame";
    // With the bool still held, the state now restarts in the next step and then advances one
    // frame, which leaves 1/60 instead of 31/60.
    a->transitions[0].canTransitionToSelf = true;
    Frame();
    EXPECT_NEAR(a->normalizedTime(), 1.0f / 60.0f, 1e-3f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToPlayThrough) {
    Animator* a = MakeCharacter();
    AnimatorTransition back;
    back.from = "Wave";
    back.to = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1;
    a->transitions = {back};
    a->Play("Wave");
    // After 59 frames the clip is at 59/60, just short of its exit time of 1. The two further
    // frames step clearly past the end, so rounding at frame 60 cannot decide the test.
    Frames(59);
    EXPECT_EQ(a->currentStateName(), "Wave");
    Frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayByNameSwitchesAtOnceAndOnlyRestartsWhenGivenATime) {
    Animator* a = MakeCharacter();
    a->Play("Cut");
    EXPECT_EQ(a->currentStateName(), "Cut");
    EXPECT_EQ(a->normalizedTime(), 0);
    Frames(30);
    const float halfway = a->normalizedTime();
    EXPECT_NEAR(halfway, 0.5f, 1e-3f);
    // Without a time, Play on the current state changes nothing; with one, it jumps there even
    // though the state is the same.
    a->Play("Cut");
    EXPECT_EQ(a->normalizedTime(), halfway) << "already playing: carries on";
    a->Play("Cut", 0.25f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    // An unknown state name is ignored and the current state goes on.
    a->Play("Nope");
    EXPECT_EQ(a->currentStateName(), "Cut");
}

TEST_F(AnimatorTest, PlaybackSpeedScalesClipTimeAndZeroFreezesIt) {
    struct Case {
        float animatorSpeed, stateSpeed, timeScale;
        int frames;
        float expected;
    };
    // Thirty frames are 0.5 s, multiplied by the three factors: animator speed 2 gives 1.0. That
    // value is not wrapped to 0 although Cut loops, since normalized time counts whole passes. A
    // negative animator speed acts like zero.
    const Case cases[] = {
        {1, 1, 1, 30, 0.5f}, {2, 1, 1, 30, 1.0f}, {1, 2, 1, 30, 1.0f},
        {0, 1, 1, 30, 0.0f}, {-1, 1, 1, 30, 0.0f}, {1, 1, 0, 30, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.animatorSpeed << " state " << c.stateSpeed << " scale " << c.timeScale);
        // Each case needs a new engine, because the time scale and the character of the last case
        // would otherwise carry over.
        Engine::Get().Reset();
        Animator* a = MakeCharacter();
        a->speed = c.animatorSpeed;
        a->states[2].speed = c.stateSpeed;
        a->Play("Cut");
        Time::SetTimeScale(c.timeScale);
        Frames(c.frames);
        EXPECT_NEAR(a->normalizedTime(), c.expected, 1e-3f);
        if (c.expected == 0) {
            EXPECT_EQ(recorder->calls.size(), 0u) << "a frozen clip fires nothing";
        }
    }
}

TEST_F(AnimatorTest, AnEventFiresOncePerPassOfTheClip) {
    struct Case {
        const char* what;
        bool loop;
        float eventTime, speed;
        int frames;
        int expected;
    };
    // The clip lasts one second and 60 frames make a second. At speed 1, 210 frames cover 3.5 s
    // and hit 0.4, 1.4, 2.4 and 3.4, four times; at speed 2 they cover 7 passes, seven times. In
    // 150 frames, or 2.5 s, a start event fires at 0, 1 and 2, and an end event at 1 and 2. Twenty
    // frames reach only 0.33.
    const Case cases[] = {
        {"looping, 3.5 passes", true, 0.4f, 1, 210, 4},
        {"speed 2 fires twice as often", true, 0.4f, 2, 210, 7},
        {"a clip that does not loop fires once", false, 0.4f, 1, 210, 1},
        {"not yet reached", true, 0.4f, 1, 20, 0},
        {"at the start of every pass", true, 0.0f, 1, 150, 3},
        {"at the end of every pass", true, 1.0f, 1, 150, 2},
        {"at the end of a clip that does not loop", false, 1.0f, 1, 150, 1},
        {"beyond the clip counts as its end", false, 5.0f, 1, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        Animator* a = MakeCharacter();
        a->states[2].loop = c.loop;
        // Replaced before Play, so that an event at time 0 is in place when the first pass starts.
        a->states[2].events = {Event(c.eventTime, "CheckCutter")};
        a->speed = c.speed;
        a->Play("Cut");
        Frames(c.frames);
        EXPECT_EQ(recorder->Count("CheckCutter"), c.expected);
    }
}

TEST_F(AnimatorTest, SeveralPassesInOneLongFrameFireOncePerPass) {
    Animator* a = MakeCharacter();
    a->states[2].length = 0.1f;
    a->Play("Cut");
    a->states[2].events = {Event(0.05f, "CheckCutter")};
    // With a clip of 0.1 s, the step crosses the event at 0.05, 0.15 and 0.25 s.
    Engine::Get().Step(0.3f);  // three passes in one step
    EXPECT_EQ(recorder->Count("CheckCutter"), 3);
}

TEST_F(AnimatorTest, EventsCarryTheirArgumentAndFireAtTheirTime) {
    Animator* a = MakeCharacter();
    AnimationEvent withArgument = Event(0.5f, "Step");
    withArgument.argument.kind = EventArgument::Kind::Int;
    withArgument.argument.intValue = 7;
    a->states[1].events = {withArgument};  // Run: 0.5 s clip, so at its end
    // Run must be true, or the transition from Run back to Idle would leave the state before the
    // event is due.
    a->SetBool("Run", true);
    a->Play("Run");
    // Frame 29 is at 0.483 s, before the event at 0.5 s; frame 31 is at 0.517 s, after it, and
    // well before the next pass ends.
    Frames(29);
    EXPECT_TRUE(recorder->calls.empty());
    Frames(2);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].argument.kind, EventArgument::Kind::Int);
    EXPECT_EQ(recorder->calls[0].argument.intValue, 7);
}

TEST_F(AnimatorTest, AHandlerThatSwitchesStateStopsTheRestOfTheOldStatesEvents) {
    Animator* a = MakeCharacter();
    // The 0.3 s step covers three passes, so without the switch each of the two events would fire
    // three times.
    a->states[2].length = 0.1f;
    a->states[2].events = {Event(0.02f, "CheckCutter"), Event(0.05f, "Step")};
    recorder->onEvent = [a](const std::string& name) {
        // Play takes effect inside the handler: Step, due later in the same pass, belongs to a
        // state that is no longer current.
        if (name == "CheckCutter") a->Play("Idle");
    };
    a->Play("Cut");
    Engine::Get().Step(0.3f);
    EXPECT_EQ(recorder->Count("CheckCutter"), 1);
    EXPECT_EQ(recorder->Count("Step"), 0);
    EXPECT_EQ(a->currentStateName(), "Idle");

    // Switching the object off from a handler ends the step's events too.
    a->Play("Cut");
    // Replaces the first handler, so this time no state is switched and only the deactivation can
    // cut the events short.
    recorder->onEvent = [a](const std::string&) { a->gameObject()->SetActive(false); };
    recorder->calls.clear();
    Engine::Get().Step(0.3f);
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(AnimatorTest, UnhandledEventsGoToTheFallbackAndHandledOnesDoNot) {
    struct FallbackCall {
        GameObject* target;
        std::string name;
    };
    std::vector<FallbackCall> fallbackCalls;
    // The return value says whether the fallback took the event. PlayEat is taken and Nobody is
    // not, but both reach it, because the recorder refuses both names.
    AnimationEvents::SetFallback([&](GameObject& target, const std::string& name, const EventArgument&) {
        fallbackCalls.push_back({&target, name});
        return name == "PlayEat";
    });
    Animator* a = MakeCharacter();
    a->states[2].events = {Event(0.1f, "CheckCutter"), Event(0.2f, "PlayEat"), Event(0.3f, "Nobody")};
    a->Play("Cut");
    Frames(30);
    // The fallback is static and its lambda refers to a local vector, so it is removed before the
    // test can leave. The ASSERT below comes after it for that reason: a failure there returns
    // early.
    AnimationEvents::SetFallback(nullptr);

    EXPECT_EQ(recorder->calls.size(), 3u) << "the receiver is offered every event";
    ASSERT_EQ(fallbackCalls.size(), 2u) << "only those no receiver took";
    EXPECT_EQ(fallbackCalls[0].name, "PlayEat");
    EXPECT_EQ(fallbackCalls[0].target, a->gameObject());
    EXPECT_EQ(fallbackCalls[1].name, "Nobody");
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsStateAndDoesNotAdvance) {
    Animator* a = MakeCharacter();
    a->Play("Cut");
    // Twelve frames bring Cut to 0.2 s, before its event at 0.4 s, so the pause falls ahead of the
    // event.
    Frames(12);
    const float before = a->normalizedTime();
    a->SetEnabled(false);
    a->SetBool("Run", true);
    Frames(60);
    EXPECT_EQ(a->normalizedTime(), before);
    EXPECT_EQ(recorder->calls.size(), 0u);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    Frames(60);
    EXPECT_EQ(a->normalizedTime(), before);
    a->gameObject()->SetActive(true);
    // Another 0.5 s from 0.2 s ends at 0.7 s and passes 0.4 s once. Had the state restarted, or
    // advanced while off, the position or the count would differ.
    Frames(30);
    EXPECT_EQ(recorder->Count("CheckCutter"), 1);
}

TEST_F(AnimatorTest, ParameterKindsAreKeptApart) {
    Animator* a = MakeCharacter();
    // A setter of the wrong kind is ignored: it neither changes the bool nor adds a float of the
    // same name.
    a->SetFloat("Run", 1);  // Run is a bool
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetFloat("Run"), 0);
    a->SetBool("Run", true);
    EXPECT_TRUE(a->GetBool("Run"));

    // A name the controller does not declare is added with the setter's kind.
    a->SetBool("Sit", true);
    EXPECT_TRUE(a->HasParameter("Sit"));
    EXPECT_TRUE(a->GetBool("Sit"));

    // With no declarations at all, parameters simply appear as they are set.
    a->parameters.clear();
    a->SetTrigger("Jump");
    EXPECT_TRUE(a->GetBool("Jump"));
}

TEST_F(AnimatorTest, AnAnimatorWithoutStatesIsHarmless) {
    GameObject* go = GameObject::Create("Empty");
    Animator* a = go->AddComponent<Animator>();
    // Parameters, Play and stepping must all cope with an empty state list; the name then reads as
    // empty and the time as zero.
    a->SetBool("Run", true);
    a->Play("Idle");
    Frames(3);
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_EQ(a->normalizedTime(), 0);
}

TEST_F(AnimatorTest, StatesAuthoredAfterTheComponentWasAddedAreUsed) {
    GameObject* go = GameObject::Create("Late");
    Animator* a = go->AddComponent<Animator>();
    // This frame runs with no states, so the animator must not settle for good on having none.
    Frame();
    a->states = {{"A", 1, true, 1, "", {}}, {"B", 1, true, 1, "", {}}};
    a->defaultState = "B";
    // Read without another step: the default state is found on demand.
    EXPECT_EQ(a->currentStateName(), "B");
}

// The transitions' names are looked up once, not on every step: lists that grow after the first
// steps, and a parameter first set after them, still count.
TEST_F(AnimatorTest, TransitionsAndParametersAddedAfterTheFirstStepsAreUsed) {
    Animator* a = MakeCharacter();
    // Both the target state and the parameter are unknown here. Each is supplied in turn, and the
    // transition works only when the second has arrived.
    a->transitions.push_back(When("Idle", "Dance", {{AnimatorConditionMode::If, "Dance"}}));
    Frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle") << "no state Dance yet, no parameter Dance";
    a->states.push_back({"Dance", 1.0f, true, 1, "dance", {}});
    Frame();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetBool("Dance", true);  // undeclared: added as it is set
    Frame();
    EXPECT_EQ(a->currentStateName(), "Dance");

    // Dance was itself added late, and now a transition leaves it. The fixture's Idle to Run also
    // waits for Run, but Idle is no longer the current state.
    a->transitions.push_back(When("Dance", "Wave", {{AnimatorConditionMode::If, "Run"}}));
    a->SetBool("Run", true);
    Frame();
    EXPECT_EQ(a->currentStateName(), "Wave");
}

// A designer's edit (the inspector, a scenario's `set`) keeps every list's length: the names are
// looked up again all the same.
TEST_F(AnimatorTest, AnEditThatRenamesATransitionsStateOrParameterIsUsedFromTheNextStep) {
    Animator* a = MakeCharacter();
    Frame();
    a->transitions[0].to = "Wave";  // Idle -> Wave on Run, where it led to Run
    // An edit in place leaves the list sizes alone, so OnValidate is what tells the animator to
    // look the names up again.
    a->OnValidate();
    a->SetBool("Run", true);
    Frame();
    EXPECT_EQ(a->currentStateName(), "Wave");

    a->Play("Idle");
    // Run is still true from above, so staying in Idle shows that the old condition is no longer
    // consulted.
    a->transitions[0].conditions[0].parameter = "CutterRun";  // and now on CutterRun instead
    a->OnValidate();
    Frame();
    EXPECT_EQ(a->currentStateName(), "Idle") << "Run alone no longer leads out of Idle";
    // This opens two ways out of Idle: the edited entry 0 to Wave and the fixture's entry 2 to
    // Cut. Entry 0 comes first and wins.
    a->SetBool("CutterRun", true);
    Frame();
    EXPECT_EQ(a->currentStateName(), "Wave") << "the first of Idle's transitions that holds";

    a->states[1].name = "Sprint";  // the Run state renamed, with Idle -> Sprint on Run
    a->transitions[0] = When("Idle", "Sprint", {{AnimatorConditionMode::If, "Run"}});
    a->OnValidate();
    // Run is still set, so with CutterRun off the renamed transition is the only way out of Idle.
    a->SetBool("CutterRun", false);
    a->Play("Idle");
    Frame();
    EXPECT_EQ(a->currentStateName(), "Sprint");
}

}  // namespace
