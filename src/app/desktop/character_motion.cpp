/*
 * Turns an animator's flags into a pose, and the pose into world-space matrices for drawing.
 * PoseOf gathers the flags and a phase; the matrix functions combine that pose with a transform
 * and turn about its position, or return a default Mat4 when the pose does not concern them.
 * Nothing is kept between calls, so the motion depends on the arguments alone.
 */
#include "app/desktop/character_motion.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/transform.h"

namespace desktop {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kStepsPerSecond = 1.6f;  // full walk cycles (two steps each)
constexpr float kNodsPerSecond = 1.2f;
constexpr float kBobHeight = 0.12f;      // world units at scale 1
constexpr float kSwayDegrees = 5;
constexpr float kSeatDrop = 0.35f;
constexpr float kNodDegrees = 14;
constexpr float kCarryDegrees = 75;
constexpr float kStackSwayDegrees = 5;  // per unit of height up the column
constexpr float kStackLag = 0.8f;       // radians of the step cycle per unit of height

bool MotionIs(const engine::Animator& animator, const char* a, const char* b = nullptr) {
    const engine::AnimatorState* state = animator.currentState();
    if (state == nullptr) return false;
    return state->motion == a || (b != nullptr && state->motion == b);
}

// A rotation about `pivot` (world space), in the frame of `frame`: rotate by `local` in that frame.
Mat4 AboutPivot(Vector3 pivot, Quaternion frame, Quaternion local, Vector3 shift) {
    // Conjugating by the frame turns a rotation given in local axes into the same turn in world
    // axes. Points are then moved so the pivot is the origin, turned, and moved back with the
    // shift added.
    Quaternion world = frame * local * Quaternion::Inverse(frame);
    Mat4 toPivot = Mat4::TRS(pivot + shift, world, Vector3::one());
    Mat4 fromPivot = Mat4::TRS(-pivot, Quaternion::identity(), Vector3::one());
    return toPivot * fromPivot;
}

}  // namespace

// Matches anywhere in the name, ignoring case: "LeftHand" and "forearm" count, and so does
// "handle".
bool IsLimbName(const std::string& name) {
    std::string lower;
    for (unsigned char c : name) lower += char(std::tolower(c));
    return lower.find("arm") != std::string::npos || lower.find("hand") != std::string::npos;
}

CharacterPose PoseOf(const engine::Animator& animator, float seconds) {
    CharacterPose pose;
    // A flag or the state's motion hint is enough, and poses can combine: "BoxRun" sets both
    // walking and carrying.
    pose.walking = animator.GetBool("Run") || animator.GetBool("BoxRun") || animator.GetBool("CutterRun") ||
                   MotionIs(animator, "walk", "run");
    pose.carrying = animator.GetBool("BoxRun") || animator.GetBool("CarryStill") || MotionIs(animator, "carry");
    pose.sitting = animator.GetBool("Sit") || MotionIs(animator, "sit");
    pose.eating = animator.GetBool("Eat") || MotionIs(animator, "eat");
    // A negative speed counts as 0, which holds the phase at 0 while the flags still apply.
    float speed = animator.speed > 0 ? animator.speed : 0;
    float rate = pose.walking ? kStepsPerSecond : kNodsPerSecond;
    pose.phase = seconds * speed * rate * 2 * engine::Mathf::PI;
    return pose;
}

Mat4 BodyPoseMatrix(const CharacterPose& pose, const engine::Transform& root) {
    if (!pose.any()) return Mat4{};
    float scale = root.lossyScale().y;
    Vector3 shift;
    Vector3 euler;  // pitch (nod), 0, roll (sway) in the character's own frame
    if (pose.walking) {
        // Two bounces per cycle, one sway to each side.
        shift.y += kBobHeight * scale * std::fabs(std::sin(pose.phase));
        euler.z += kSwayDegrees * std::sin(pose.phase);
    }
    if (pose.sitting) shift.y -= kSeatDrop * scale;
    // The sine is mapped to 0..1, so the nod swings between 0 and 14 degrees and never tips
    // backwards.
    if (pose.eating) euler.x += kNodDegrees * (0.5f + 0.5f * std::sin(pose.phase));
    return AboutPivot(root.position(), root.rotation(), Quaternion::Euler(euler), shift);
}

Mat4 StackSwayMatrix(const CharacterPose& pose, const engine::Transform& column, float height) {
    if (!pose.walking || height <= 0) return Mat4{};
    // At height 2 the lean reaches 10 degrees and trails the step by 1.6 radians.
    float lean = kStackSwayDegrees * height * std::sin(pose.phase - kStackLag * height);
    return AboutPivot(column.position(), column.rotation(), Quaternion::Euler(0, 0, lean), Vector3{});
}

Mat4 LimbPoseMatrix(const CharacterPose& pose, const engine::Transform& limb) {
    if (!pose.carrying) return Mat4{};
    return AboutPivot(limb.position(), limb.rotation(), Quaternion::Euler(-kCarryDegrees, 0, 0), Vector3{});
}

}  // namespace desktop
