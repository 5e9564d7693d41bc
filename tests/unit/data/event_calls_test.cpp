// Authored event lists call registered operations with each kind of argument.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/core/transform.h"

namespace data_test {
namespace {

class EventCalls : public DataTest {
protected:
    // A button object whose Kinds.onClick holds `calls`, beside a pen and a second feeder.
    Kinds* Button(const std::string& calls) {
        // The calls text is spliced in as the value of onClick, so it must be a complete JSON
        // array; "[]" gives a button with no calls.
        auto roots = Load(R"json({"objects": [
            {"name": "Pen", "components": [{"type": "Feeder"}]},
            {"name": "Other", "components": [{"type": "Feeder"}, {"type": "Life"}]},
            {"name": "Button", "components": [{"type": "Kinds", "onClick": )json" +
                          calls + "}]}]}");
        // Load has already recorded the failure; null lets the test stop at its ASSERT_NE instead
        // of indexing a missing root.
        if (roots.size() != 3) return nullptr;
        return roots[2]->GetComponent<Kinds>();
    }
};

TEST_F(EventCalls, EachArgumentKindReachesTheOperation) {
    // Several arguments need converting: the integer 3 goes to a float, "@Other:Life" names a
    // component where Follow wants its GameObject, and "@Other" names an object where Pair wants
    // the Feeder on it.
    Kinds* button = Button(R"json([
        {"target": "@Pen:Feeder", "call": "Feed"},
        {"target": "@Pen:Feeder", "call": "AddPortions", "argument": 2},
        {"target": "@Pen:Feeder", "call": "SetRate", "argument": 1.5},
        {"target": "@Pen:Feeder", "call": "SetRate", "argument": 3},
        {"target": "@Pen:Feeder", "call": "SetOpen", "argument": true},
        {"target": "@Pen:Feeder", "call": "SetLabel", "argument": "milk"},
        {"target": "@Pen:Feeder", "call": "Follow", "argument": "@Other"},
        {"target": "@Pen:Feeder", "call": "Follow", "argument": "@Other:Life"},
        {"target": "@Pen:Feeder", "call": "Pair", "argument": "@Other"},
        {"target": "@Pen:Feeder", "call": "Pair", "argument": null},
        {"target": "@Pen:Feeder", "call": "Count"},
        {"target": "@Pen:Feeder", "call": "Double"},
        {"target": "@Pen:Feeder", "call": "AddTwice", "argument": 3}
    ])json");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    // Thirteen calls leave twelve entries: Double logs nothing, and AddTwice shows up as
    // AddPortions(6).
    EXPECT_EQ(g_calls.calls, (std::vector<std::string>{
                                 "Pen.Feed()", "Pen.AddPortions(2)", "Pen.SetRate(1.500000)", "Pen.SetRate(3.000000)",
                                 "Pen.SetOpen(true)", "Pen.SetLabel(milk)", "Pen.Follow(Other)", "Pen.Follow(Other)",
                                 "Pen.Pair(Other)", "Pen.Pair(null)", "Pen.Count()", "Pen.AddPortions(6)"}));
    // The order of the calls matters: 1 + 2 = 3, doubled to 6, plus 6 from AddTwice makes 12.
    EXPECT_EQ(GameObject::Find("Pen")->GetComponent<Feeder>()->portions, (1 + 2) * 2 + 6);
}

TEST_F(EventCalls, ObjectTargetsFindTheComponentThatHasTheOperation) {
    // "@Pen" names no component, so AddPortions has to be found on its Feeder, while SetActive
    // acts on the object itself. "enabled" works on a Feeder although RegisterTestComponents lists
    // no such operation.
    Kinds* button = Button(R"json([
        {"target": "@Pen", "call": "AddPortions", "argument": 4},
        {"target": "@Other", "call": "SetActive", "argument": false},
        {"target": "@Pen:Feeder", "call": "enabled", "argument": false}
    ])json");
    ASSERT_NE(button, nullptr);
    // Looked up before Invoke, so the checks do not depend on finding Other once the list has
    // deactivated it.
    GameObject* pen = GameObject::Find("Pen");
    GameObject* other = GameObject::Find("Other");
    button->onClick.Invoke();
    EXPECT_EQ(pen->GetComponent<Feeder>()->portions, 5);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_FALSE(pen->GetComponent<Feeder>()->enabled());
}

TEST_F(EventCalls, CallsOnDestroyedTargetsAreSkipped) {
    Kinds* button = Button(R"([{"target": "@Pen:Feeder", "call": "Feed"}, {"target": "@Other:Feeder", "call": "Feed"}])");
    ASSERT_NE(button, nullptr);
    Destroy(GameObject::Find("Pen"));
    // Runs a frame so that the destruction has been carried out before the list is invoked.
    Frame();
    button->onClick.Invoke();
    // The dead first target neither logs nor stops the call after it.
    EXPECT_EQ(g_calls.calls, (std::vector<std::string>{"Other.Feed()"}));
}

TEST_F(EventCalls, CallsMadeInCodeAreCheckedAtDispatch) {
    // The list stays empty because this test passes its arguments straight to registry.Call.
    Kinds* button = Button("[]");
    ASSERT_NE(button, nullptr);
    Feeder* feeder = GameObject::Find("Pen")->GetComponent<Feeder>();
    // kind tells which of the value members holds the argument, so the two must be set together.
    EventArgument text;
    text.kind = EventArgument::Kind::String;
    text.stringValue = "x";
    EXPECT_FALSE(registry.Call(feeder, "AddPortions", text)) << "a string where an int is wanted";
    EXPECT_FALSE(registry.Call(feeder, "Fly", {})) << "no such operation";
    EventArgument whole;
    whole.kind = EventArgument::Kind::Int;
    whole.intValue = 2;
    EXPECT_TRUE(registry.Call(feeder, "SetRate", whole)) << "an int passes as a float";
    EventArgument wrongObject;
    wrongObject.kind = EventArgument::Kind::Object;
    // Button carries only a Kinds, so there is no Feeder to hand to Pair and the call returns
    // false.
    wrongObject.objectValue = button->gameObject();
    EXPECT_FALSE(registry.Call(feeder, "Pair", wrongObject)) << "the button has no Feeder";
    // A single entry proves that the refused calls never reached their operations.
    EXPECT_EQ(g_calls.calls, (std::vector<std::string>{"Pen.SetRate(2.000000)"}));
}

TEST_F(EventCalls, RegisteringIsOneLinePerClassAndNamesAreUnique) {
    // A separate registry, so the operations the fixture registered on Feeder do not enter the
    // count.
    ComponentRegistry fresh;
    fresh.Add<Feeder>().Operation("Feed", &Feeder::Feed);
    // The second Add returns to the existing entry instead of replacing it, so Feed and Count
    // together make 2 operations.
    EXPECT_NO_THROW(fresh.Add<Feeder>().Operation("Count", &Feeder::Count)) << "adding a class again extends it";
    EXPECT_EQ(fresh.Find("Feeder")->operations.size(), 2u);
    // A name belongs to one class and a class has one name: this line reuses a taken name, the
    // next gives Feeder a second one.
    EXPECT_THROW(fresh.Add<Kinds>("Feeder"), std::logic_error);
    EXPECT_THROW(fresh.Add<Feeder>("Trough"), std::logic_error);
    // Transform was not added here, so a new registry must know it already.
    EXPECT_NE(fresh.Find("Transform"), nullptr);
}

}  // namespace
}  // namespace data_test
