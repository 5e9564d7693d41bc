#pragma once
// Rides on the farmer: sprays cut grass while he walks in snow and shows the sickle while enabled.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/visual/particle_system.h"

class SnowDetector : public engine::Component {
public:
    static inline engine::Ref<SnowDetector> instance;
    static constexpr float kSnowSpray = 200;  // particles per second while in snow

    engine::Ref<engine::CapsuleCollider> sphereCollider;
    engine::Ref<engine::Transform> mainObject;  // the parent, taken before the first frame
    float increaseSpeed = 0;
    float IncreaseRate = 1;
    bool isOnSnow = false;
    engine::Vector3 tempVector{1.5f, 1.5f, 1.5f};
    engine::Ref<engine::ParticleSystem> grassCuttingParticle;
    engine::Ref<engine::GameObject> sickle;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("sphereCollider", &SnowDetector::sphereCollider);
        v.State("mainObject", &SnowDetector::mainObject);
        v.Field("increaseSpeed", &SnowDetector::increaseSpeed);
        v.Field("IncreaseRate", &SnowDetector::IncreaseRate);
        v.State("isOnSnow", &SnowDetector::isOnSnow);
        v.Field("tempVector", &SnowDetector::tempVector);
        v.Field("grassCuttingParticle", &SnowDetector::grassCuttingParticle);
        v.Field("sickle", &SnowDetector::sickle);
    }

private:
    void Spray(bool onSnow, float rate);
};
