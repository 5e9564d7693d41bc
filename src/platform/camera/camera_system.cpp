/*
 * Each frame after LateUpdate, poses the enabled rigs, then finds the main camera and hands the
 * winning rig to its brain. Add and Remove maintain the lists, yet both lookups test every entry
 * they visit again, so an answer reflects the state at the time of the call. Nothing is cached
 * between calls.
 */
#include "platform/camera/camera_system.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {

CameraSystem& CameraSystem::Get() {
    static CameraSystem* system = [] {
        static CameraSystem instance;
        // The lambda runs only on the first Get, so the instance joins the engine's system list
        // once.
        Engine::Get().AddSystem(&instance, kCameraSystem);
        return &instance;
    }();
    return *system;
}

namespace {
// Registered at load time: registering from inside a frame hook would change the engine's system
// list while it is being walked.
[[maybe_unused]] const bool registered = (CameraSystem::Get(), true);

// Also sweeps out references whose object is gone, so each Add or Remove tidies the list it
// touches.
template <class T> void Erase(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return r.get() == item || !r; });
}
}  // namespace

Camera* CameraSystem::MainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.get();
        if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

VirtualCamera* CameraSystem::ActiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : rigs_) {
        VirtualCamera* rig = ref.get();
        if (rig == nullptr || !rig->isActiveAndEnabled()) continue;
        // Given rigs with priorities 10, 20, 20 and enable orders 3, 1, 2, the second beats the
        // first on priority and the third beats the second on order, so the third wins.
        if (best == nullptr || rig->priority > best->priority ||
            (rig->priority == best->priority && rig->enableOrder() > best->enableOrder()))
            best = rig;
    }
    return best;
}

void CameraSystem::Add(Camera* camera) {
    // Erasing first prevents duplicates and moves a camera that is enabled again to the end, which
    // matters when MainCamera falls back to the first one.
    Erase(cameras_, camera);
    cameras_.emplace_back(camera);
}
void CameraSystem::Remove(Camera* camera) { Erase(cameras_, camera); }
void CameraSystem::Add(VirtualCamera* rig) {
    Erase(rigs_, rig);
    rigs_.emplace_back(rig);
}
void CameraSystem::Remove(VirtualCamera* rig) { Erase(rigs_, rig); }

void CameraSystem::AfterLateUpdate() {
    // Rigs move before the brain runs because the brain copies the live rig's transform; the other
    // way round the camera would trail by a frame.
    for (const Ref<VirtualCamera>& rig : rigs_)
        if (rig && rig->isActiveAndEnabled()) rig->UpdatePose();
    Camera* camera = MainCamera();
    if (camera == nullptr) return;
    CameraBrain* brain = camera->GetComponent<CameraBrain>();
    // With no enabled rig this passes null, which ends a running blend and leaves the camera in
    // place.
    if (brain != nullptr && brain->isActiveAndEnabled()) brain->UpdateBrain(ActiveVirtualCamera(), Time::deltaTime());
}

void CameraSystem::Reset() {
    cameras_.clear();
    rigs_.clear();
    enableCount_ = 0;
}

}  // namespace engine
