/*
 * Gathers pointer and key reports and turns them into one settled state per frame. InputFeed only
 * queues; BeginFrame takes the queue, drops events that contradict the held state and updates the
 * position, the held flag and the press and release edges that Input reads. Frame code and physics
 * steps have separate edges, chosen by whether a fixed step is running.
 */
#include "platform/input/input.h"

#include <utility>

#include "platform/core/time.h"

namespace engine {

InputSystem& InputSystem::Get() {
    static InputSystem* system = [] {
        static InputSystem instance;
        Engine::Get().AddSystem(&instance, kInputSystem);
        return &instance;
    }();
    return *system;
}

namespace {
// Registered at load time: registering from inside a frame hook would change the engine's system
// list while it is being walked.
[[maybe_unused]] const bool registered = (InputSystem::Get(), true);
}  // namespace

void InputFeed::PointerDown(float x, float y) { InputSystem::Get().Queue({PointerPhase::Down, {x, y}}); }
void InputFeed::PointerMove(float x, float y) { InputSystem::Get().Queue({PointerPhase::Move, {x, y}}); }
void InputFeed::PointerUp(float x, float y) { InputSystem::Get().Queue({PointerPhase::Up, {x, y}}); }
void InputFeed::SetKeyAxes(float horizontal, float vertical) {
    // Each axis is clamped alone, so a diagonal of (1, 1) keeps a length above 1.
    InputSystem::Get().QueueKeyAxes({Mathf::Clamp(horizontal, -1.0f, 1.0f), Mathf::Clamp(vertical, -1.0f, 1.0f)});
}

bool InputSystem::pressed() const { return Time::inFixedStep() ? stepEdges_.down : frameEdges_.down; }
bool InputSystem::released() const { return Time::inFixedStep() ? stepEdges_.up : frameEdges_.up; }

void InputSystem::BeginFrame() {
    Edges previous = frameEdges_;
    // Read before the counter is zeroed on the next line, since it still holds the last frame's
    // steps.
    bool previousRanSteps = stepsThisFrame_ > 0;
    stepsThisFrame_ = 0;

    frame_.clear();
    std::vector<PointerRecord> events;
    std::swap(events, queue_);
    frameEdges_ = {};
    for (const PointerRecord& e : events) {
        // A dropped event does not move the position either. Down then Up in one frame passes both
        // checks: both edges are set and held_ ends false.
        if (e.phase == PointerPhase::Down && held_) continue;
        if (e.phase == PointerPhase::Up && !held_) continue;
        position_ = e.position;
        if (e.phase == PointerPhase::Down) held_ = frameEdges_.down = true;
        if (e.phase == PointerPhase::Up) {
            held_ = false;
            frameEdges_.up = true;
        }
        frame_.push_back(e);
    }
    keys_ = queuedKeys_;

    // A press in a frame without steps is carried into this frame's step edges. If that frame did
    // run a step, the press was already visible there and is not repeated.
    stepEdges_ = frameEdges_;
    if (!previousRanSteps) {
        stepEdges_.down |= previous.down;
        stepEdges_.up |= previous.up;
    }
}

// Reports still waiting in the queue are discarded too, so none reaches the first frame after a
// reset.
void InputSystem::Reset() {
    queue_.clear();
    frame_.clear();
    queuedKeys_ = keys_ = {};
    held_ = false;
    position_ = {};
    frameEdges_ = stepEdges_ = {};
    stepsThisFrame_ = 0;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && InputSystem::Get().pressed(); }
bool Input::GetMouseButton(int button) { return button == 0 && InputSystem::Get().held(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && InputSystem::Get().released(); }
Vector3 Input::mousePosition() {
    Vector2 p = InputSystem::Get().position();
    return {p.x, p.y, 0};
}
Vector2 Input::keyAxes() { return InputSystem::Get().keys(); }
float Input::GetAxisRaw(const std::string& axis) {
    if (axis == "Horizontal") return keyAxes().x;
    if (axis == "Vertical") return keyAxes().y;
    return 0;
}

}  // namespace engine
