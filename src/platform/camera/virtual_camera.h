#pragma once
// Camera rigs. A VirtualCamera is a pose the view can take: it follows a target at a world offset
// and may look at another; the active rig is the enabled one with the highest priority (ties: the
// most recently enabled). The CameraBrain on the main camera moves the camera to the active rig's
// pose and, when the active rig changes, blends there from where the camera was.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class VirtualCamera final : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;               // none: the rig stays where its transform is
    Vector3 followOffset{0, 0, -10};     // world space, from the follow target
    Ref<Transform> lookAt;               // none: the rig keeps its own rotation

    // When this rig was last enabled, in the camera system's running count (later is larger).
    uint64_t enableOrder() const { return _enableOrder; }
    // Moves the rig's own transform to where its targets put it.
    void UpdatePose();

    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("priority", &VirtualCamera::priority);
        v.Field("follow", &VirtualCamera::follow);
        v.Field("followOffset", &VirtualCamera::followOffset);
        v.Field("lookAt", &VirtualCamera::lookAt);
        v.State("_enableOrder", &VirtualCamera::_enableOrder);
    }

private:
    uint64_t _enableOrder = 0;
};

enum class CameraBlendStyle : int32_t { Cut = 0, EaseInOut = 1, Linear = 2 };

class CameraBrain final : public Component {
public:
    float defaultBlend = 2;  // seconds of game time
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;

    VirtualCamera* liveCamera() const { return _live.get(); }
    bool isBlending() const { return _blending; }
    // 0..1 through the running blend (1 when none runs).
    float blendProgress() const;

    // One frame of the brain: called by the camera system after LateUpdate. `active` may be null,
    // which leaves the camera where it is.
    void UpdateBrain(VirtualCamera* active, float deltaTime);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("defaultBlend", &CameraBrain::defaultBlend);
        v.Field("blendStyle", &CameraBrain::blendStyle);
        v.State("_live", &CameraBrain::_live);
        v.State("_blending", &CameraBrain::_blending);
        v.State("_blendElapsed", &CameraBrain::_blendElapsed);
        v.State("_blendDuration", &CameraBrain::_blendDuration);
    }

private:
    void StartBlend();
    float BlendWeight() const;

    Ref<VirtualCamera> _live;
    bool _hasPose = false;  // the brain has placed the camera at least once
    bool _blending = false;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    Vector3 _fromPosition;
    Quaternion _fromRotation;
};

}  // namespace engine
