// The primary pointer as game code reads it, in frames and inside physics steps.
#include <ostream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

struct Flags {
    bool down, held, up;
    bool operator==(const Flags&) const = default;
};
void PrintTo(const Flags& f, std::ostream* os) {
    *os << (f.down ? "down " : "") << (f.held ? "held " : "") << (f.up ? "up" : "") << (f.down || f.held || f.up ? "" : "idle");
}
Flags Read() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }

// Notes what the pointer looked like in each physics step and each Update.
class PointerWatcher : public Component {
public:
    std::vector<Flags> steps, frames;
    void FixedUpdate() override { steps.push_back(Read()); }
    void Update() override { frames.push_back(Read()); }
};

using InputTest = UiTest;

TEST_F(InputTest, PressAndReleaseEachReadForExactlyTheFrameTheyHappenIn) {
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    InputFeed::PointerDown(10, 20);
    EXPECT_EQ(Read(), (Flags{false, false, false})) << "events wait for the next frame";
    Frame();
    EXPECT_EQ(Read(), (Flags{true, true, false}));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    InputFeed::PointerMove(30, 40);
    Frame();
    EXPECT_EQ(Read(), (Flags{false, true, false}));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    InputFeed::PointerUp(35, 45);
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, true}));
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    // A tap between two frames shows both edges in one frame.
    InputFeed::PointerDown(1, 1);
    InputFeed::PointerUp(1, 1);
    Frame();
    EXPECT_EQ(Read(), (Flags{true, false, true}));
    // A release with no press, or a second press while held, is noise.
    InputFeed::PointerUp(2, 2);
    Frame();
    EXPECT_EQ(Read(), (Flags{false, false, false}));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, PhysicsStepsSeeTheReleaseOfTheirFrameAndOfAStepLessFrameBefore) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<PointerWatcher>();
    Engine::Get().Step(0.02f);  // Start, one step, nothing left over
    watcher->steps.clear();
    watcher->frames.clear();

    // A frame with steps: every step of that frame sees the release, later ones do not.
    InputFeed::PointerDown(0, 0);
    Engine::Get().Step(0.02f);
    InputFeed::PointerUp(0, 0);
    Engine::Get().Step(0.04f);  // two steps
    Engine::Get().Step(0.02f);
    std::vector<Flags> expected{{true, true, false}, {false, false, true}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(watcher->steps, expected);

    // A release in a frame too short for a step is seen by the next frame's steps, and the frame
    // itself reads it in Update as usual.
    watcher->steps.clear();
    watcher->frames.clear();
    InputFeed::PointerDown(0, 0);
    Engine::Get().Step(0.02f);
    InputFeed::PointerUp(0, 0);
    Engine::Get().Step(0.005f);  // no step
    Engine::Get().Step(0.02f);   // one step
    Engine::Get().Step(0.02f);
    expected = {{true, true, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(watcher->steps, expected);
    std::vector<Flags> frames{{true, true, false}, {false, false, true}, {false, false, false}, {false, false, false}};
    EXPECT_EQ(watcher->frames, frames);
}

TEST_F(InputTest, KeyAxesAreClampedAndHeldUntilChanged) {
    InputFeed::SetKeyAxes(2, -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0) << "read at the next frame";
    Frames(2);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
    InputFeed::SetKeyAxes(0, 0);
    Frame();
    EXPECT_EQ(Input::keyAxes(), Vector2(0, 0));
}

}  // namespace
}  // namespace ui_test
