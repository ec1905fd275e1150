// Effect pools: handing out, growing, limits, destroyed entries and resets.
#include <gtest/gtest.h>

#include "engine/ObjectApi.h"
#include "engine/Transform.h"
#include "presentation/ObjectPoolingManager.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using Kestrun::ObjectPool;
using Kestrun::ObjectPoolingManager;

// Checks a single pool first, then the manager that keeps pools by prefab name. A pool is filled
// with inactive copies, GetObject activates a free one or makes another within the limit, and a
// copy becomes free again when it is deactivated. Entries whose object was destroyed are logged
// and dropped when a request or a reset comes across them. The manager is shared by the whole
// process, so the fixture empties it around each test.
class ObjectPoolTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A pool left under the same name would make CreatePool refuse and hand back the old
        // pool's contents.
        ObjectPoolingManager::ReleasePool();
        prefab = GameObject::Create("FX_hit_01");
        // Away from the origin, so that the zero local position expected of the copies shows the
        // pool sets it and does not keep the prefab's.
        prefab->transform()->SetPosition({3, 3, 3});
        prefab->SetActive(false);
        layer = GameObject::Create("PoolLayer");
    }
    void TearDown() override {
        // Pools are released while the engine still runs, in the reverse order of SetUp.
        ObjectPoolingManager::ReleasePool();
        EngineTest::TearDown();
    }
    GameObject* prefab = nullptr;
    GameObject* layer = nullptr;
};

TEST_F(ObjectPoolTest, HandsOutEveryObjectThenGrowsWhenUnbounded) {
    // Two copies to begin with and a limit of 0, which means no limit, all placed under the layer.
    ObjectPool pool(prefab, 2, 0, layer->transform());
    ASSERT_EQ(pool.Count(), 2u);
    for (const auto& o : pool.pooledObjects) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform()->parent(), layer->transform());
        EXPECT_EQ(o->transform()->localPosition(), glm::vec3(0));
    }
    GameObject* a = pool.GetObject();
    GameObject* b = pool.GetObject();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    // Both copies are active, so this request can be met only by making a third.
    GameObject* c = pool.GetObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_TRUE(c->activeSelf());
    // A deactivated object is free again and is the first one found.
    a->SetActive(false);
    EXPECT_EQ(pool.GetObject(), a);
}

TEST_F(ObjectPoolTest, BoundedPoolRefusesPastItsLimit) {
    ObjectPool pool(prefab, 2, 2, nullptr);
    pool.GetObject();
    pool.GetObject();
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "maxPoolSize(2) <= pooledObjects.Count(2)"));
    EXPECT_EQ(pool.Count(), 2u);
}

TEST_F(ObjectPoolTest, DestroyedEntriesAreReportedOnceAndStopCounting) {
    ObjectPool pool(prefab, 2, 2, layer->transform());
    GameObject* first = pool.GetObject();
    pool.GetObject();
    engine::DestroyImmediate(first);
    // The pool held 2 of 2. Dropping the dead entry leaves 1, which is below the limit, so a new
    // copy may be made.
    GameObject* replacement = pool.GetObject();  // room again: the destroyed one no longer counts
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(CountLogged("[ObjectPool.GetObject] null 오브젝트 발견. 풀: FX_hit_01,  index: 0"), 1u);
    // Frees a copy so that the next request succeeds by walking the list again, where a dead entry
    // left in place would be logged a second time.
    replacement->SetActive(false);
    pool.GetObject();
    EXPECT_EQ(CountLogged("null 오브젝트 발견"), 1u);  // not again on later requests
}

// Each dead entry names its own place in creation order, however many were
// dropped before it.
TEST_F(ObjectPoolTest, DestroyedEntriesReportTheirCreationIndex) {
    ObjectPool pool(prefab, 4, 0, layer->transform());
    std::vector<GameObject*> copies;
    // Dead entries leave pooledObjects as they are found, which shifts later positions, so the
    // creation order is copied out first.
    for (const auto& ref : pool.pooledObjects) copies.push_back(ref.Get());
    engine::DestroyImmediate(copies[1]);
    engine::DestroyImmediate(copies[2]);
    pool.ResetAllPooledObjects();
    EXPECT_EQ(CountLogged("풀 리셋 중 null 오브젝트 발견. 풀: FX_hit_01,  index: 1"), 1u);
    EXPECT_EQ(CountLogged("풀 리셋 중 null 오브젝트 발견. 풀: FX_hit_01,  index: 2"), 1u);
    // After the reset the list holds copies 0 and 3. Copy 3 now sits at position 1, yet the log
    // must still name index 3.
    engine::DestroyImmediate(copies[3]);
    // Copy 0 is free and comes first, but the dead entry behind it must still be reported and
    // dropped, leaving a count of 1.
    pool.GetObject();
    EXPECT_EQ(CountLogged("[ObjectPool.GetObject] null 오브젝트 발견. 풀: FX_hit_01,  index: 3"), 1u);
    EXPECT_EQ(pool.Count(), 1u);
}

TEST_F(ObjectPoolTest, ManagerCreatesOncePerNameAndResetsUnderThePoolLayer) {
    auto& manager = ObjectPoolingManager::Instance();
    EXPECT_FALSE(manager.CreatePool(nullptr, 1, 0, nullptr));
    EXPECT_TRUE(
        Logged(engine::LogLevel::Info, "CreateObjectPool : Cannot create obj pool! Target Object is null!"));
    EXPECT_TRUE(manager.CreatePool(prefab, 3, 0, layer->transform()));
    EXPECT_TRUE(Logged(engine::LogLevel::Info,
                       "<color=#55ff88>[ObjectPoolManager.CreateObjectPool]</color> "
                       "<color=#ffff00>[3]</color> Created pool success. name: FX_hit_01"));
    // Asks for 9 so that the count of 3 below proves the existing pool was neither replaced nor
    // enlarged.
    EXPECT_FALSE(manager.CreatePool(prefab, 9, 0, nullptr));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Already exists pool. name: FX_hit_01"));
    EXPECT_EQ(manager.GetPool("FX_hit_01")->Count(), 3u);  // the first pool stays
    EXPECT_TRUE(manager.CheckPoolExists("FX_hit_01"));
    EXPECT_EQ(manager.GetObject("FX_nope"), nullptr);

    GameObject* fx = manager.GetObject("FX_hit_01");
    GameObject* unit = GameObject::Create("Unit");
    // Moves the effect away from its pool layer, as if attached to a unit, so that the reset has a
    // parent to restore.
    fx->transform()->SetParent(unit->transform());
    manager.ResetAllPooledObjects();
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->transform()->parent(), layer->transform());
}

TEST_F(ObjectPoolTest, ReleasePoolForgetsPoolsButKeepsTheirObjects) {
    auto& manager = ObjectPoolingManager::Instance();
    manager.CreatePool(prefab, 1, 0, layer->transform());
    engine::Ref<GameObject> pooled(manager.GetPool("FX_hit_01")->pooledObjects.front());
    ObjectPoolingManager::ReleasePool();
    EXPECT_FALSE(ObjectPoolingManager::Instance().CheckPoolExists("FX_hit_01"));
    EXPECT_TRUE(pooled);
}

TEST_F(ObjectPoolTest, AHeldManagerStaysUsableAcrossReleasePool) {
    ObjectPoolingManager& held = ObjectPoolingManager::Instance();
    held.CreatePool(prefab, 1, 0, layer->transform());
    ObjectPoolingManager::ReleasePool();
    // ReleasePool empties the manager in place, so a reference taken earlier still names the
    // current one.
    EXPECT_EQ(&held, &ObjectPoolingManager::Instance());
    EXPECT_FALSE(held.CheckPoolExists("FX_hit_01"));
    EXPECT_TRUE(held.CreatePool(prefab, 2, 0, layer->transform()));  // a pool made afresh
    EXPECT_EQ(ObjectPoolingManager::Instance().GetPool("FX_hit_01")->Count(), 2u);
}
