#pragma once
// Records the follow offsets of the two follow rigs (walking and cutting). The camera does not
// move with the stack height.
#include "game/carry/stacking_controller.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

class CameraDynamics : public engine::Component {
public:
    engine::Ref<StackingController> stackingController;  // the farmer's stacks; the farmer's own when not set
    engine::Vector3 stackFollowRatio;
    engine::Vector3 stackFollowRatioGrass;
    engine::Vector3 cameraStartingRatio;
    engine::Vector3 cameraStartingRatioGrass;
    engine::Ref<engine::VirtualCamera> cineCamera;
    engine::Ref<engine::VirtualCamera> grassCineCamera;
    float incrementRatio = 0;
    engine::Vector3 tempPos;
    engine::Vector3 tempPosGrass;

    void Start() override;
    void CheckStackHeight() {}

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("stackingController", &CameraDynamics::stackingController);
        v.Field("stackFollowRatio", &CameraDynamics::stackFollowRatio);
        v.Field("stackFollowRatioGrass", &CameraDynamics::stackFollowRatioGrass);
        v.Field("cameraStartingRatio", &CameraDynamics::cameraStartingRatio);
        v.Field("cameraStartingRatioGrass", &CameraDynamics::cameraStartingRatioGrass);
        v.Field("cineCamera", &CameraDynamics::cineCamera);
        v.Field("grassCineCamera", &CameraDynamics::grassCineCamera);
        v.Field("incrementRatio", &CameraDynamics::incrementRatio);
        v.State("tempPos", &CameraDynamics::tempPos);
        v.State("tempPosGrass", &CameraDynamics::tempPosGrass);
    }
};
