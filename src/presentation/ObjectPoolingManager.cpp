/*
 * Keeps one map from a template's name to its pool and passes each request on to the pool filed
 * under that name. A pool has to be created before it can hand out objects: a request for an
 * unknown name gives null and makes nothing. Releasing empties the map in place, so a reference to
 * the manager outlasts the pools in it.
 */
#include "presentation/ObjectPoolingManager.h"

#include "engine/Log.h"

namespace Kestrun {

std::unique_ptr<ObjectPoolingManager> ObjectPoolingManager::instance;
std::mutex ObjectPoolingManager::syncRoot;

ObjectPoolingManager& ObjectPoolingManager::Instance() {
    if (!instance) {
        std::lock_guard<std::mutex> lock(syncRoot);
        if (!instance) instance = std::make_unique<ObjectPoolingManager>();
    }
    return *instance;
}

void ObjectPoolingManager::ReleasePool() {
    std::lock_guard<std::mutex> lock(syncRoot);
    if (instance) instance->objectPools.clear();
}

bool ObjectPoolingManager::CreatePool(engine::GameObject* objToPool, int initialPoolSize, int maxPoolSize,
                                      engine::Transform* parentTransform) {
    if (!objToPool) {
        engine::Log::Info("CreateObjectPool : Cannot create obj pool! Target Object is null!");
        return false;
    }
    const std::string& name = objToPool->name();
    // The name is the only key, so a second template with the same name is refused even if it is a
    // different object, and the first pool keeps its sizes and parent.
    if (objectPools.count(name)) {
        engine::Log::Info(
            "<color=#55ff88>[ObjectPoolManager.CreateObjectPool]</color> Already exists pool. name: " + name);
        return false;
    }
    objectPools[name] =
        std::make_unique<ObjectPool>(objToPool, initialPoolSize, maxPoolSize, parentTransform);
    engine::Log::Info("<color=#55ff88>[ObjectPoolManager.CreateObjectPool]</color> <color=#ffff00>[" +
                      std::to_string(initialPoolSize) + "]</color> Created pool success. name: " + name);
    return true;
}

bool ObjectPoolingManager::CheckPoolExists(std::string_view name) const {
    return objectPools.find(name) != objectPools.end();
}

ObjectPool* ObjectPoolingManager::GetPool(std::string_view name) {
    auto it = objectPools.find(name);
    return it == objectPools.end() ? nullptr : it->second.get();
}

engine::GameObject* ObjectPoolingManager::GetObject(std::string_view objName) {
    ObjectPool* pool = GetPool(objName);
    // Null has two causes here: no pool has this name, or the pool is bounded and full.
    return pool ? pool->GetObject() : nullptr;
}

void ObjectPoolingManager::ResetAllPooledObjects() {
    for (auto& [name, pool] : objectPools) pool->ResetAllPooledObjects();
}

}  // namespace Kestrun
