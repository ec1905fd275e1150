// Application-wide pools of effect objects, keyed by the template's name. The
// manager outlives scene reloads, so pools made in the first run serve every
// later one.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "presentation/ObjectPool.h"

namespace Kestrun {

class ObjectPoolingManager {
  public:
    // The one manager; the reference stays valid for the whole run (ReleasePool
    // empties it in place).
    static ObjectPoolingManager& Instance();

    // False (with a log line) for a missing template or a name already pooled.
    bool CreatePool(engine::GameObject* objToPool, int initialPoolSize, int maxPoolSize,
                    engine::Transform* parentTransform);
    bool CheckPoolExists(std::string_view name) const;
    // The named pool's next free object, or null without such a pool.
    engine::GameObject* GetObject(std::string_view objName);
    // Valid until ReleasePool.
    ObjectPool* GetPool(std::string_view name);
    void ResetAllPooledObjects();
    // Forgets every pool (their objects are not destroyed). The manager itself
    // stays, so whoever holds Instance() now holds an empty manager rather than
    // a freed one.
    static void ReleasePool();

    std::map<std::string, std::unique_ptr<ObjectPool>, std::less<>> objectPools;

  private:
    static std::unique_ptr<ObjectPoolingManager> instance;
    static std::mutex syncRoot;
};

}  // namespace Kestrun
