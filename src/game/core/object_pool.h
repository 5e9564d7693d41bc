#pragma once
// Pools of grass and crop bundles, one per bundle kind (indexed by the field level number), so
// fields never create or destroy bundles while the farm runs. A member is free while it is not
// active in the hierarchy; it returns to the pool simply by being deactivated.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/routine/routine.h"

class ObjectPool : public engine::Component {
public:
    struct PoolSettings {
        std::vector<engine::Ref<engine::GameObject>> pooledObjects;  // members in creation order
        engine::Ref<engine::GameObject> objectToPool;                // the template copied
        int32_t amountToPool = 0;                                    // made up front; scanned first

        template <class V> static void Describe(V& v) {
            v.State("pooledObjects", &PoolSettings::pooledObjects);
            v.Field("objectToPool", &PoolSettings::objectToPool);
            v.Field("amountToPool", &PoolSettings::amountToPool);
        }
    };

    static inline engine::Ref<ObjectPool> SharedInstance;

    std::vector<PoolSettings> poolSettings;  // index = the bundle kind's level number
    engine::Ref<engine::Transform> poolParnet;

    void Awake() override;

    void SpawnPools(int32_t grassNo);
    // Makes amountToPool copies, 11 in the first frame and 10 in each later one.
    engine::Routine SpawnPoolsDelay(int32_t grassNo);
    // A free member, or a new one when every member is busy. Returned as it lies (inactive); the
    // caller places, parents and activates it.
    engine::GameObject* GetPooledObject(int32_t grassNo);
    engine::GameObject* SpawnSingleGrassObject(int32_t grassNo);
    void RepoolObject(engine::GameObject* object);

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("poolSettings", &ObjectPool::poolSettings);
        v.Field("poolParnet", &ObjectPool::poolParnet);
    }

private:
    PoolSettings* Pool(int32_t grassNo);
};
