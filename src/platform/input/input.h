#pragma once
// The primary pointer (mouse or first touch) and the keyboard's movement axes.
//
// Front ends report events through InputFeed at any time on the main thread; the input system takes
// them at the start of the next frame, so a frame sees one consistent state from its first physics
// step to its last LateUpdate: "the pointer was released this frame" reads the same everywhere.
// Inside a physics step the press and release flags also cover the previous frame when that frame
// ran no physics step (frames and steps do not line up one to one), so step code never misses a tap.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerRecord {
    PointerPhase phase;
    Vector2 position;  // screen pixels, bottom left origin
};

// What front ends and scenario drivers call.
class InputFeed {
public:
    static void PointerDown(float x, float y);
    static void PointerMove(float x, float y);
    static void PointerUp(float x, float y);
    // WASD / arrow keys as two axes in -1..1 (held until changed).
    static void SetKeyAxes(float horizontal, float vertical);
};

// What game code reads.
class Input {
public:
    // Button 0 is the primary pointer; other buttons never read as pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // "Horizontal" or "Vertical" from the keyboard axes; 0 for other names.
    static float GetAxisRaw(const std::string& axis);
    static Vector2 keyAxes();
};

class InputSystem final : public EngineSystem {
public:
    static InputSystem& Get();

    void Queue(PointerRecord record) { queue_.push_back(record); }
    void QueueKeyAxes(Vector2 axes) { queuedKeys_ = axes; }

    // This frame's events in order; a press while held or a release while up is dropped.
    const std::vector<PointerRecord>& frameEvents() const { return frame_; }
    bool pressed() const;
    bool released() const;
    bool held() const { return held_; }
    Vector2 position() const { return position_; }
    Vector2 keys() const { return keys_; }

    void BeginFrame() override;
    void PhysicsStep(float) override { ++stepsThisFrame_; }
    void Reset() override;

private:
    InputSystem() = default;
    struct Edges {
        bool down = false, up = false;
    };

    std::vector<PointerRecord> queue_, frame_;
    Vector2 queuedKeys_, keys_;
    bool held_ = false;
    Vector2 position_;
    Edges frameEdges_, stepEdges_;
    int stepsThisFrame_ = 0;
};

}  // namespace engine
