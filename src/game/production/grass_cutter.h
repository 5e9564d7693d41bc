#pragma once
// The farmer's cutter: its collider (tagged "cutter") is what cuts the patches it touches. Its
// sizes are authored; no upgrade changes them.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

class GrassCutter : public engine::Component {
public:
    static inline engine::Ref<GrassCutter> instance;

    engine::Ref<engine::CapsuleCollider> cutterCollider;
    float trampleRadius = 0;  // the grass-trample effect's radius
    engine::Ref<engine::GameObject> cuttingModel;
    std::vector<float> cutterRadius;
    std::vector<float> trampleRadiuses;
    std::vector<float> objectSize;
    int32_t currentIndex = 0;

    void Start() override { instance = this; }

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("cutterCollider", &GrassCutter::cutterCollider);
        v.Field("trampleRadius", &GrassCutter::trampleRadius);
        v.Field("cuttingModel", &GrassCutter::cuttingModel);
        v.Field("cutterRadius", &GrassCutter::cutterRadius);
        v.Field("trampleRadiuses", &GrassCutter::trampleRadiuses);
        v.Field("objectSize", &GrassCutter::objectSize);
        v.Field("currentIndex", &GrassCutter::currentIndex);
    }
};
