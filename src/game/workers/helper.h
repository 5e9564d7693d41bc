#pragma once
// A worker's body: every frame it walks its navigation agent toward the point its role (the
// ICollectable on the same object) names, and once there stands, faces `lookAtPosition` and
// switches on its own trigger volume, so the stack controller picks up or sells only at a stop. Its
// walking speed is the worker speed upgrade; its animation speed follows the farmer's speed level.
// A worker starts inactive and is hired by its unlock zone switching it on.
#include <cstdint>
#include <vector>

#include "game/carry/stacking_controller.h"
#include "game/player/animator_controller.h"
#include "game/player/ianimator.h"
#include "game/production/i_collectable.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"

class Helper : public engine::Component, public IAnimator {
public:
    enum class HelperState : int32_t { idle = 0, idleStacking = 1, walking = 2, walkingStacking = 3 };

    engine::Ref<engine::GameObject> hireMe;  // the hire zone, hidden while the worker works
    engine::Ref<engine::NavMeshAgent> player;
    float curretSpeed = 1;  // from the worker speed upgrade
    engine::Ref<engine::GameObject> stackingScript;  // kept for the scenes; not used
    engine::Ref<AnimatorController> animatorController;
    engine::Ref<engine::Transform> mainTarget;  // kept for the scenes; not used
    engine::Ref<ICollectable> collectable;      // the role on this object
    bool isMoving = false;                      // kept for the scenes; not used
    engine::Ref<engine::Transform> lookAtPosition;  // faced while standing
    engine::Ref<StackingController> stackingController;
    std::vector<float> animatorSpeed;  // by the farmer's speed level
    bool isWalking = false;
    bool hasStack = false;  // uses the carrying idle and walk states
    HelperState helperState = HelperState::idle;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Reads the worker speed upgrade (walking) and the farmer's speed level (animation).
    void CheckUpgrade();
    void PlayBoxRun(bool value) override;
    void PlayIdleTrigger() override;
    StackingController* GetStackController() const { return stackingController.get(); }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("hireMe", &Helper::hireMe);
        v.Field("player", &Helper::player, engine::NotNull());
        v.State("curretSpeed", &Helper::curretSpeed);
        v.Field("stackingScript", &Helper::stackingScript);
        v.Field("animatorController", &Helper::animatorController);
        v.Field("mainTarget", &Helper::mainTarget);
        v.State("collectable", &Helper::collectable);
        v.Field("isMoving", &Helper::isMoving);
        v.Field("lookAtPosition", &Helper::lookAtPosition);
        v.State("stackingController", &Helper::stackingController);
        v.Field("animatorSpeed", &Helper::animatorSpeed);
        v.State("isWalking", &Helper::isWalking);
        v.Field("hasStack", &Helper::hasStack);
        v.State("helperState", &Helper::helperState);
    }

private:
    void Arrive();
    void Leave();
    void FaceLookAt();

    engine::Event<>::Token upgradeToken_ = 0;
    engine::Ref<engine::Collider> volume_;  // the worker's own trigger volume, on while it stands
};

namespace engine {
template <> struct EnumNames<Helper::HelperState> {
    using T = Helper::HelperState;
    static constexpr EnumName<T> values[] = {{"idle", T::idle},
                                             {"idleStacking", T::idleStacking},
                                             {"walking", T::walking},
                                             {"walkingStacking", T::walkingStacking}};
};
}  // namespace engine
