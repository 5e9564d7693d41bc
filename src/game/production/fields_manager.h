#pragma once
// Knows every field and every bundle-producing controller of the level, spawns bundles out of the
// pools, and tells workers where bundles lie.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

class Field;
class ResourceController;

class FieldsManager : public engine::Component {
public:
    static inline engine::Ref<FieldsManager> instance;

    engine::Ref<engine::GameObject> droneObject;
    engine::Ref<engine::Transform> particleParent;  // keeps cutting particles alive after their patch hides
    engine::Ref<engine::GameObject> allBundleParent;  // made at start: parent of every spawned bundle
    std::vector<engine::Ref<ResourceController>> _resourceControllers;  // in registration order
    std::vector<engine::Ref<Field>> _fields;                            // in registration order
    engine::Vector3 _pos;  // the last bundle position reported

    void Awake() override { instance = this; }
    void Start() override;

    // A free bundle of that kind, placed, parented and active; null when the level has no pool.
    engine::GameObject* SpawnBundle(int32_t level, engine::Vector3 position, engine::Quaternion rotation);
    int32_t GetAllBundlesCount() const;
    // The first bundle of the last controller that has bundles; the previous answer when none has.
    engine::Vector3 GetBundlePosition();
    void OpenDrone(bool open);
    void AddCurrentResource(ResourceController* controller);
    void SetField(Field* field);
    // The kind of a field picked at random; 0 when the level has no field.
    int32_t GetRandomResourceLevel() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("droneObject", &FieldsManager::droneObject);
        v.Field("particleParent", &FieldsManager::particleParent);
        v.State("allBundleParent", &FieldsManager::allBundleParent);
        v.State("_resourceControllers", &FieldsManager::_resourceControllers);
        v.State("_fields", &FieldsManager::_fields);
        v.State("_pos", &FieldsManager::_pos);
    }
};
