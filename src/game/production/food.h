#pragma once
// The patches of a field: grass patches (decoration fed by the field's grass material) and crop
// patches, which the farmer's cutter cuts into bundles.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/visual/material.h"
#include "platform/visual/particle_system.h"

class ResourceController;

class Food : public engine::Component {
public:
    engine::Ref<::ResourceController> rC;  // the controller in the patch's parents

    virtual ::ResourceController* ResourceController() { return rC.get(); }
    virtual void EnableCrop(int32_t levelNo) = 0;

    // The patch grows back with a small bounce.
    void PopUpCrop();
    // Restarts the tween animation authored on the patch.
    void PunchMe();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("rC", &Food::rC);
    }

protected:
    void Register(bool shown);
};

class GrassScript final : public Food {
public:
    bool colorChanged = false;  // read by no behaviour
    engine::Ref<engine::Material> myMaterial;  // the field's grassMaterial

    void Awake() override;
    void OnEnable() override { Register(true); }
    void OnDisable() override { Register(false); }

    void EnableCrop(int32_t) override {}
    // Graphics memory of the device in MB.
    static int returnMem();
    // Grass detail by device memory; the last patch of a field to run decides (they all agree).
    void RamChecker();

    template <class V> static void Describe(V& v) {
        Food::Describe(v);
        v.Field("colorChanged", &GrassScript::colorChanged);
        v.State("myMaterial", &GrassScript::myMaterial);
    }
};

class VegetableScript final : public Food {
public:
    std::vector<engine::Ref<engine::GameObject>> crops;  // one visual per crop kind, index = the field's Levelno
    std::vector<engine::Ref<engine::Transform>> instantiatedPoints;  // read by no behaviour
    engine::Ref<engine::Transform> particlePosition;
    engine::Ref<engine::ParticleSystem> cuttingParticle;

    void Awake() override;
    void OnEnable() override { Register(true); }
    void OnDisable() override { Register(false); }
    // The cutter cuts the patch: it hides (so it is cut once) and throws its bundles.
    void OnTriggerStay(engine::Collider* other) override;

    void EnableCrop(int32_t levelNo) override;

    template <class V> static void Describe(V& v) {
        Food::Describe(v);
        v.Field("crops", &VegetableScript::crops);
        v.Field("instantiatedPoints", &VegetableScript::instantiatedPoints);
        v.Field("particlePosition", &VegetableScript::particlePosition);
        v.Field("cuttingParticle", &VegetableScript::cuttingParticle);
    }

private:
    void PlayCuttingParticle();
};
