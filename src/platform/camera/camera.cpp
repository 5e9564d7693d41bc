/*
 * Projects points between world, viewport and pixels from the camera's transform, its half extents
 * and the screen size. World to screen goes through the viewport; the way back goes through
 * ScreenToView, whose camera-frame result the callers rotate and shift into the world. Both
 * directions rely on HalfExtents, so a change there moves drawing positions and picking together.
 */
#include "platform/camera/camera.h"

#include <cmath>

#include "platform/camera/camera_system.h"
#include "platform/camera/screen.h"
#include "platform/core/transform.h"

namespace engine {

Camera* Camera::main() { return CameraSystem::Get().MainCamera(); }

void Camera::OnEnable() { CameraSystem::Get().Add(this); }
void Camera::OnDisable() { CameraSystem::Get().Remove(this); }

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

// With a 60 degree field of view on a 1080 by 1920 screen, halfHeight is tan(30°), about 0.577,
// and the half width is 0.577 * 0.5625, about 0.325.
Vector2 Camera::HalfExtents() const {
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    Vector2 half = HalfExtents();
    float scale = 1.0f;
    if (!orthographic) {
        // A point in the camera's plane would divide by zero; keep the side it lies on.
        float depth = std::fabs(view.z) < 1e-6f ? std::copysign(1e-6f, view.z) : view.z;
        scale = 1.0f / depth;
    }
    // For a perspective point behind the camera scale is negative, which mirrors x and y; the sign
    // of the returned z tells such a point apart.
    return {0.5f + 0.5f * view.x * scale / half.x, 0.5f + 0.5f * view.y * scale / half.y, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(Screen::width()), viewport.y * static_cast<float>(Screen::height()),
            viewport.z};
}

Vector3 Camera::ScreenToView(Vector3 screen) const {
    Vector2 half = HalfExtents();
    // Maps pixels to -1..1 across the view: on a 1080 wide screen x = 540 gives 0 and x = 1080
    // gives 1.
    float ndcX = 2.0f * screen.x / static_cast<float>(Screen::width()) - 1.0f;
    float ndcY = 2.0f * screen.y / static_cast<float>(Screen::height()) - 1.0f;
    if (orthographic) return {ndcX * half.x, ndcY * half.y, screen.z};
    return {ndcX * half.x * screen.z, ndcY * half.y * screen.z, screen.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return transform()->position() + transform()->rotation() * ScreenToView(screen);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Quaternion rotation = transform()->rotation();
    Vector3 onNear = ScreenToView({screen.x, screen.y, nearClipPlane});
    Vector3 origin = transform()->position() + rotation * onNear;
    // In perspective the eye is the origin of the camera's frame, so the offset to the near-plane
    // point is also the ray's direction, and Ray normalizes it. Orthographic rays are parallel and
    // differ only in origin.
    Vector3 direction = orthographic ? rotation * Vector3::forward() : rotation * onNear;
    return {origin, direction};
}

}  // namespace engine
