#pragma once
// The bundle-producing part of a field: which patches stand, which were cut since the last
// regrowth, and which of its bundles still lie on the ground. When the field is nearly bare and
// its bundles are gone, every patch grows back at once.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

class ResourceController : public engine::Component {
public:
    // At most this many standing patches count as a bare field.
    static constexpr size_t kBarePatches = 5;

    std::vector<engine::Ref<engine::GameObject>> bundle;           // spawned, still on the ground
    std::vector<engine::Ref<engine::GameObject>> activePatch;      // shown now
    std::vector<engine::Ref<engine::GameObject>> inActivePatch;    // cut since the last regrowth
    std::vector<engine::Ref<engine::GameObject>> allFieldPatches;  // every patch ever shown here
    engine::Ref<ResourceController> rC;

    void Start() override;

    void AddPatch(engine::GameObject* patch);
    void RemovePatch(engine::GameObject* patch);
    // The patch was cut: it hides until the regrowth.
    void AddPatchIntoInActive(engine::GameObject* patch);
    // Throws one bundle out of `position`, two on level-2 fields.
    void GenerateBundle(engine::Vector3 position, int32_t level);
    // A carrier picked up one of this field's bundles.
    virtual void RemoveBundle(engine::GameObject* bundleObject) = 0;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.State("bundle", &ResourceController::bundle);
        v.State("activePatch", &ResourceController::activePatch);
        v.State("inActivePatch", &ResourceController::inActivePatch);
        v.State("allFieldPatches", &ResourceController::allFieldPatches);
        v.State("rC", &ResourceController::rC);
    }

protected:
    // Forgets the bundle; true when the field is bare enough to think of regrowing.
    bool ForgetBundle(engine::GameObject* bundleObject);
    // Every patch comes back; returns them in list order.
    std::vector<engine::GameObject*> Regrow();
};

// A grass field grows back only once none of its bundles is left on the ground.
class GrassController final : public ResourceController {
public:
    void RemoveBundle(engine::GameObject* bundleObject) override;

    template <class V> static void Describe(V& v) { ResourceController::Describe(v); }
};

// A crop field grows back as soon as fewer than three of its bundles are left, each crop popping up.
class VegetablesController final : public ResourceController {
public:
    static constexpr size_t kBundlesLeftForRegrowth = 3;

    void RemoveBundle(engine::GameObject* bundleObject) override;

    template <class V> static void Describe(V& v) { ResourceController::Describe(v); }
};
