// A pool of ready copies of one effect template: a request hands out the first
// inactive copy (an effect deactivates itself when it is done, which frees it).
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Kestrun {

class ObjectPool {
  public:
    // Makes `initialPoolSize` inactive copies of `obj` at position zero with no
    // rotation, under `parentTransform` when given. maxPoolSize 0 is unbounded.
    ObjectPool(engine::GameObject* obj, int initialPoolSize, int maxPoolSize,
               engine::Transform* parentTransform);

    // The first inactive copy, activated; a new one when all are in use; null
    // (with an error line) when a bounded pool is full.
    engine::GameObject* GetObject();
    // Puts every copy back under the pool's parent, inactive.
    void ResetAllPooledObjects();

    size_t Count() const { return pooledObjects.size(); }
    std::string PoolName() const;

    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    engine::Ref<engine::Transform> parentTransform;
    engine::Ref<engine::GameObject> pooledObj;
    int maxPoolSize = 0;

  private:
    engine::GameObject* MakeCopy();
    void Add(engine::GameObject* copy);
    // Destroyed copies are reported once and dropped, so they neither count
    // toward the limit nor report again. The line names the copy's place in
    // creation order, which earlier drops do not shift.
    void DropDestroyed(const char* linePrefix);

    // Creation-order index of each entry of pooledObjects.
    std::vector<size_t> creationIndex_;
    size_t created_ = 0;
};

}  // namespace Kestrun
