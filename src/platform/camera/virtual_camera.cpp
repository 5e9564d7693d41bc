#include "platform/camera/virtual_camera.h"

#include "platform/camera/camera_system.h"
#include "platform/core/transform.h"

namespace engine {

void VirtualCamera::OnEnable() {
    _enableOrder = CameraSystem::Get().NextEnableOrder();
    CameraSystem::Get().Add(this);
}

void VirtualCamera::OnDisable() { CameraSystem::Get().Remove(this); }

void VirtualCamera::UpdatePose() {
    Transform* self = transform();
    if (Transform* target = follow.get()) self->SetPosition(target->position() + followOffset);
    if (Transform* target = lookAt.get()) {
        Vector3 towards = target->position() - self->position();
        if (towards.sqrMagnitude() > 1e-10f) self->SetRotation(Quaternion::LookRotation(towards));
    }
}

float CameraBrain::blendProgress() const {
    if (!_blending || _blendDuration <= 0) return 1;
    return Mathf::Clamp01(_blendElapsed / _blendDuration);
}

float CameraBrain::BlendWeight() const {
    float t = blendProgress();
    if (blendStyle == CameraBlendStyle::EaseInOut) return t * t * (3.0f - 2.0f * t);
    return t;
}

void CameraBrain::StartBlend() {
    _blending = _hasPose && blendStyle != CameraBlendStyle::Cut && defaultBlend > 0;
    _blendElapsed = 0;
    _blendDuration = defaultBlend;
    // From wherever the camera stands now, so a switch during a blend carries on smoothly.
    _fromPosition = transform()->position();
    _fromRotation = transform()->rotation();
}

void CameraBrain::UpdateBrain(VirtualCamera* active, float deltaTime) {
    if (active == nullptr) {
        _live = nullptr;
        _blending = false;
        return;
    }
    if (active != _live.get()) {
        _live = active;
        StartBlend();
    }
    Transform* rig = active->transform();
    Vector3 position = rig->position();
    Quaternion rotation = rig->rotation();
    if (_blending) {
        // The frame that sees the switch is the blend's first frame.
        _blendElapsed += deltaTime;
        // Summed frame times drift by a few ulps; a blend that close to its end is done.
        if (_blendElapsed >= _blendDuration - 1e-4f) {
            _blending = false;
        } else {
            float w = BlendWeight();
            position = Vector3::LerpUnclamped(_fromPosition, position, w);
            rotation = Quaternion::Slerp(_fromRotation, rotation, w);
        }
    }
    transform()->SetPositionAndRotation(position, rotation);
    _hasPose = true;
}

}  // namespace engine
