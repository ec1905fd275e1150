/*
 * Keeps copies of one template object for reuse. A copy's own active flag is the only mark of use:
 * GetObject switches an inactive copy on and hands it out, and the user returns it by switching it
 * off. Copies destroyed elsewhere are dropped from the list before each hand-out or reset.
 */
#include "presentation/ObjectPool.h"

#include "engine/Log.h"
#include "engine/ObjectApi.h"

namespace Kestrun {

ObjectPool::ObjectPool(engine::GameObject* obj, int initialPoolSize, int maxPoolSize_,
                       engine::Transform* parent)
    : parentTransform(parent), pooledObj(obj), maxPoolSize(maxPoolSize_) {
    for (int i = 0; i < initialPoolSize; ++i) {
        engine::GameObject* copy = MakeCopy();
        // A failed copy ends the filling early, and the pool starts with what it has.
        if (!copy) break;
        copy->SetActive(false);
        Add(copy);
    }
}

std::string ObjectPool::PoolName() const {
    return pooledObj ? pooledObj->name() : std::string("unknown pool");
}

engine::GameObject* ObjectPool::MakeCopy() {
    if (!pooledObj) return nullptr;
    return engine::Instantiate(pooledObj.Get(), glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f),
                               parentTransform.Get());
}

// Both lists must grow together, since DropDestroyed matches them by position.
void ObjectPool::Add(engine::GameObject* copy) {
    pooledObjects.emplace_back(copy);
    creationIndex_.push_back(created_++);
}

void ObjectPool::DropDestroyed(const char* linePrefix) {
    // Entries added to pooledObjects from outside have no recorded place; they
    // report their current position.
    creationIndex_.resize(pooledObjects.size(), static_cast<size_t>(-1));
    // Compacts both lists in place and keeps their order. If the second of three copies is gone,
    // the third moves to slot 1 but keeps creation index 2, so a later log line still names it by
    // that number.
    size_t kept = 0;
    for (size_t i = 0; i < pooledObjects.size(); ++i) {
        if (!pooledObjects[i]) {
            const size_t index = creationIndex_[i] == static_cast<size_t>(-1) ? i : creationIndex_[i];
            engine::Log::Error(std::string(linePrefix) + PoolName() + ",  index: " + std::to_string(index));
            continue;
        }
        pooledObjects[kept] = pooledObjects[i];
        creationIndex_[kept] = creationIndex_[i];
        ++kept;
    }
    pooledObjects.resize(kept);
    creationIndex_.resize(kept);
}

engine::GameObject* ObjectPool::GetObject() {
    // Must run first: the loop below uses each pointer without a null check, and dead entries
    // would count towards the limit.
    DropDestroyed("[ObjectPool.GetObject] null 오브젝트 발견. 풀: ");
    for (const auto& ref : pooledObjects) {
        engine::GameObject* go = ref.Get();
        if (!go->activeSelf()) {
            go->SetActive(true);
            return go;
        }
    }
    // A limit of 0 means no limit. With a limit of 3 and three copies in use, the caller gets null
    // and must handle it.
    if (maxPoolSize != 0 && static_cast<int>(pooledObjects.size()) >= maxPoolSize) {
        engine::Log::Error("maxPoolSize(" + std::to_string(maxPoolSize) + ") <= pooledObjects.Count(" +
                           std::to_string(pooledObjects.size()) + ")");
        return nullptr;
    }
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    copy->SetActive(true);  // handed out in use, even when the template itself is stored inactive
    Add(copy);
    return copy;
}

void ObjectPool::ResetAllPooledObjects() {
    DropDestroyed("[ObjectPool.ResetAllPooledObjects] 풀 리셋 중 null 오브젝트 발견. 풀: ");
    for (const auto& ref : pooledObjects) {
        engine::GameObject* go = ref.Get();
        // A user may have moved the copy under another object; this brings it back under the
        // pool's parent. Copies still in use are taken back as well.
        go->transform()->SetParent(parentTransform.Get());
        go->SetActive(false);
    }
}

}  // namespace Kestrun
