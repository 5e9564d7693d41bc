#pragma once
// Simple procedural motion for characters, from their animation controller's parameters (and the
// current state's motion hint): a bobbing walk while running ("Run", "BoxRun", "CutterRun"), arms
// raised while carrying ("BoxRun", "CarryStill"), a lowered seat for "Sit", a nod for "Eat". It is
// applied to the character's shapes when they are drawn; the engine's state is never touched. A
// column of carried items (a stack) sways as he walks, its higher items the more.
#include <string>

#include "app/desktop/mat4.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace desktop {

struct CharacterPose {
    bool walking = false, carrying = false, sitting = false, eating = false;
    float phase = 0;  // radians into the step or nod cycle
    bool any() const { return walking || carrying || sitting || eating; }
};

// `seconds` is the clock the motion runs on (game time).
CharacterPose PoseOf(const engine::Animator& animator, float seconds);

// World-space matrix that moves the whole body (the animator's object and everything below it)
// into the pose: bob and sway, seat, nod. Identity for no pose.
Mat4 BodyPoseMatrix(const CharacterPose& pose, const engine::Transform& root);

// For a limb (an object named like "arm" or "hand") of a carrying character: the limb turned
// forward and up about its own pivot. Identity otherwise.
Mat4 LimbPoseMatrix(const CharacterPose& pose, const engine::Transform& limb);
bool IsLimbName(const std::string& name);

// For an item `height` units up a walking character's stack column: the item leant sideways about
// the column's foot, more the higher it sits and a little behind the step. Identity otherwise.
Mat4 StackSwayMatrix(const CharacterPose& pose, const engine::Transform& column, float height);

}  // namespace desktop
