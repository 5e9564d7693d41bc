// What the window tells the engine: pointer positions as screen points, minimising or leaving the
// window as the application's pause.
#include "desktop_fixture.h"
#include "platform/input/input.h"

namespace desktop_test {
namespace {

class Pauses : public Component {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

using WindowBridgeTest = WindowTest;

TEST_F(WindowBridgeTest, MinimisingPausesTheApplicationAndRestoringResumesIt) {
    OpenWindow(120, 200);
    auto* pauses = GameObject::Create("Listener")->AddComponent<Pauses>();
    window_->events.iconified(true);
    window_->events.iconified(false);
    EXPECT_EQ(pauses->calls, (std::vector<bool>{true, false}));
}

// The background is one state however it came about: one pause when the first of minimise and
// focus loss arrives, one resume only when both are over.
TEST_F(WindowBridgeTest, LosingTheFocusPausesOnceAndOnlyTheLastOfMinimiseAndFocusResumes) {
    OpenWindow(120, 200);
    auto* pauses = GameObject::Create("Listener")->AddComponent<Pauses>();
    struct Step {
        const char* what;
        bool iconify;  // else focus
        bool value;
        std::vector<bool> calls;  // the pause calls so far
    };
    const std::vector<Step> steps = {
        {"focus lost", false, false, {true}},
        {"then minimised", true, true, {true}},
        {"restored, still unfocused", true, false, {true}},
        {"focus back", false, true, {true, false}},
        {"focus again", false, true, {true, false}},
    };
    for (const Step& step : steps) {
        if (step.iconify)
            window_->events.iconified(step.value);
        else
            window_->events.focused(step.value);
        EXPECT_EQ(pauses->calls, step.calls) << step.what;
    }
    EXPECT_FALSE(background_.paused());
}

TEST_F(WindowBridgeTest, PointerEventsArriveAsScreenPointsFromTheBottomLeft) {
    OpenWindow(120, 200);
    window_->events.pointerDown(10, 30);
    DrawFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 170, 0}));
    window_->events.pointerMove(50, 190);
    DrawFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{50, 10, 0}));
    window_->events.pointerUp(50, 190);
    DrawFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace desktop_test
