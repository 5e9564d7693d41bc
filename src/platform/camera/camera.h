#pragma once
// A camera: the view the renderer draws and the projection between world and screen. It looks
// along its transform's forward (+Z); screen points are pixels from the bottom left, with z the
// depth in world units along the camera's forward.
#include "platform/camera/ray.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();

    float aspect() const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // 0..1 across the view, z the depth.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // `screen.z` is the depth in front of the camera at which the point lies.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("fieldOfView", &Camera::fieldOfView);
        v.Field("nearClipPlane", &Camera::nearClipPlane);
        v.Field("farClipPlane", &Camera::farClipPlane);
        v.Field("orthographic", &Camera::orthographic);
        v.Field("orthographicSize", &Camera::orthographicSize);
        v.Field("backgroundColor", &Camera::backgroundColor);
    }

private:
    // Half extents of the view at depth 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
    // The point in the camera's own frame for a screen point at `depth`.
    Vector3 ScreenToView(Vector3 screen) const;
};

}  // namespace engine
