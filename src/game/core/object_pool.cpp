#include "game/core/object_pool.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using engine::GameObject;

namespace {

bool IsFree(const engine::Ref<GameObject>& member) { return member && !member->activeInHierarchy(); }

}  // namespace

// The member lists are run-time state and start empty with the component, so a field that fills
// its pool before the pool's first frame keeps the members it made.
void ObjectPool::Awake() { SharedInstance = this; }

ObjectPool::PoolSettings* ObjectPool::Pool(int32_t grassNo) {
    if (grassNo < 0 || static_cast<size_t>(grassNo) >= poolSettings.size()) {
        engine::Log::Error("ObjectPool: no pool for level ", grassNo, " (", poolSettings.size(), " pools)");
        return nullptr;
    }
    return &poolSettings[static_cast<size_t>(grassNo)];
}

void ObjectPool::SpawnPools(int32_t grassNo) { StartCoroutine(SpawnPoolsDelay(grassNo)); }

engine::Routine ObjectPool::SpawnPoolsDelay(int32_t grassNo) {
    PoolSettings* pool = Pool(grassNo);
    if (pool == nullptr) co_return;
    for (int32_t j = 0; j < pool->amountToPool; ++j) {
        SpawnSingleGrassObject(grassNo);
        if (j > 0 && j % 10 == 0) {
            co_await engine::NextFrame{};
            pool = Pool(grassNo);  // the settings array may have been replaced meanwhile
            if (pool == nullptr) co_return;
        }
    }
}

GameObject* ObjectPool::GetPooledObject(int32_t grassNo) {
    PoolSettings* pool = Pool(grassNo);
    if (pool == nullptr) return nullptr;
    auto& members = pool->pooledObjects;
    // The first amountToPool members first, in list order; before filling has finished, only
    // those that exist.
    size_t scanned = std::min(members.size(), static_cast<size_t>(std::max(0, pool->amountToPool)));
    for (size_t i = 0; i < scanned; ++i)
        if (IsFree(members[i])) return members[i].get();
    // Then the members grown beyond them, so a freed one is used again instead of the pool growing
    // by one every time the first members are all busy.
    for (size_t i = scanned; i < members.size(); ++i)
        if (IsFree(members[i])) return members[i].get();
    return SpawnSingleGrassObject(grassNo);
}

GameObject* ObjectPool::SpawnSingleGrassObject(int32_t grassNo) {
    PoolSettings* pool = Pool(grassNo);
    if (pool == nullptr) return nullptr;
    if (!pool->objectToPool) {
        engine::Log::Error("ObjectPool: pool ", grassNo, " has no object to copy");
        return nullptr;
    }
    GameObject* copy = engine::Instantiate(pool->objectToPool.get(), poolParnet.get());
    copy->SetActive(false);
    pool->pooledObjects.emplace_back(copy);
    return copy;
}

void ObjectPool::RepoolObject(GameObject* object) {
    if (object == nullptr) return;
    object->SetActive(false);
    object->transform()->SetParent(poolParnet.get());
}
