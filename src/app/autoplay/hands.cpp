#include "app/autoplay/hands.h"

#include "game/core/ui_manager.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"

namespace autoplay {

namespace {

engine::Joystick* HudJoystick() { return UiManager::instance ? UiManager::instance->variableJoystick.get() : nullptr; }

}  // namespace

void Hands::LetGo() {
    if (!held_) return;
    held_.reset();
    applied_.reset();
    if (engine::Joystick* stick = HudJoystick()) stick->ReleaseHeldAxes();
}

void Hands::Tap(engine::Vector2 screen) {
    if (Tapping()) return;
    LetGo();
    tapAt_ = screen;
    engine::InputFeed::PointerDown(screen.x, screen.y);
    tapStage_ = TapStage::Down;
}

void Hands::BeforeFrame() {
    // The press had a frame of its own; the release gets the next, then the hands are free.
    if (tapStage_ == TapStage::Down) {
        engine::InputFeed::PointerUp(tapAt_.x, tapAt_.y);
        tapStage_ = TapStage::Up;
    } else if (tapStage_ == TapStage::Up) {
        tapStage_ = TapStage::None;
    }
    if (!held_) return;
    engine::Joystick* stick = HudJoystick();
    // The stick keeps held axes until something else takes it (a drag, a release, a new scene).
    if (stick == nullptr || (applied_ == held_ && stick->source() == engine::Joystick::Source::Held)) return;
    applied_ = stick->SetHeldAxes(held_->x, held_->y) ? held_ : std::nullopt;
}

}  // namespace autoplay
