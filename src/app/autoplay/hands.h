#pragma once
// The bot's hands: the on-screen joystick held at given axes, as a held drag gives them, and taps
// on the screen, fed through the same input path a front end uses.
#include <optional>

#include "platform/core/math.h"

namespace autoplay {

class Hands {
public:
    // Holds the stick until changed or let go; re-applied every frame.
    void Hold(engine::Vector2 axes) { held_ = axes; }
    // Lets go of the stick (a drag by someone else stays theirs).
    void LetGo();
    // Presses at the screen point now and releases it a frame later.
    void Tap(engine::Vector2 screen);
    bool Tapping() const { return tapStage_ != TapStage::None; }
    // Before every frame.
    void BeforeFrame();

private:
    enum class TapStage { None, Down, Up };
    std::optional<engine::Vector2> held_;
    std::optional<engine::Vector2> applied_;  // what the stick holds now from us
    TapStage tapStage_ = TapStage::None;
    engine::Vector2 tapAt_;
};

}  // namespace autoplay
