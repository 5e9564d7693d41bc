#pragma once
// Keeps the enabled cameras and rigs, answers "which is the main camera" and "which rig is live",
// and after LateUpdate moves the rigs to their targets and the main camera's brain to the live rig.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraSystem final : public EngineSystem {
public:
    static CameraSystem& Get();

    Camera* MainCamera() const;
    // The enabled rig with the highest priority; ties go to the most recently enabled.
    VirtualCamera* ActiveVirtualCamera() const;

    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(VirtualCamera* rig);
    void Remove(VirtualCamera* rig);
    uint64_t NextEnableOrder() { return ++enableCount_; }

    void AfterLateUpdate() override;
    void Reset() override;

private:
    CameraSystem() = default;

    std::vector<Ref<Camera>> cameras_;  // in the order they were enabled
    std::vector<Ref<VirtualCamera>> rigs_;
    uint64_t enableCount_ = 0;
};

}  // namespace engine
