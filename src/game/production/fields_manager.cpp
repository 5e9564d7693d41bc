/*
 * Keeps registration lists of the level's fields and bundle controllers and answers questions
 * across them, such as how many bundles there are or which kind a random field grows. Bundles come
 * out of the shared ObjectPool and are gathered under one parent object that Start creates. Both
 * lists are only appended to here, so the queries test an entry before using it.
 */
#include "game/production/fields_manager.h"

#include "game/core/object_pool.h"
#include "game/production/field.h"
#include "game/production/resource_controller.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

using engine::GameObject;

void FieldsManager::Start() { allBundleParent = GameObject::Create("AllGrass"); }

GameObject* FieldsManager::SpawnBundle(int32_t level, engine::Vector3 position, engine::Quaternion rotation) {
    if (!ObjectPool::SharedInstance) {
        engine::Log::Error("FieldsManager: the level has no ObjectPool to take bundles from");
        return nullptr;
    }
    GameObject* bundle = ObjectPool::SharedInstance->GetPooledObject(level);
    if (bundle == nullptr) return nullptr;
    // Pose and parent are set before activation, so code that runs on SetActive finds the bundle
    // in place. Until Start has run there is no common parent and the bundle gets none.
    bundle->transform()->SetPositionAndRotation(position, rotation);
    bundle->transform()->SetParent(allBundleParent ? allBundleParent->transform() : nullptr);
    bundle->SetActive(true);
    return bundle;
}

int32_t FieldsManager::GetAllBundlesCount() const {
    size_t count = 0;
    for (const auto& controller : _resourceControllers)
        if (controller) count += controller->bundle.size();
    return static_cast<int32_t>(count);
}

engine::Vector3 FieldsManager::GetBundlePosition() {
    for (const auto& controller : _resourceControllers)
        if (controller && !controller->bundle.empty() && controller->bundle.front())
            _pos = controller->bundle.front()->transform()->position();
    return _pos;
}

void FieldsManager::OpenDrone(bool open) {
    if (droneObject) droneObject->SetActive(open);
}

void FieldsManager::AddCurrentResource(ResourceController* controller) { _resourceControllers.emplace_back(controller); }

void FieldsManager::SetField(Field* field) { _fields.emplace_back(field); }

int32_t FieldsManager::GetRandomResourceLevel() const {
    if (_fields.empty()) return 0;
    // The upper bound is exclusive: three fields give an index of 0, 1 or 2.
    const auto& field = _fields[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_fields.size())))];
    return field ? field->Levelno() : 0;
}
