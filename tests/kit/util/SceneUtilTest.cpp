// A complete scene load releases every surviving object but the one kept alive.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ObjectApi.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "kit/util/SceneUtil.h"
#include "support/EngineFixture.h"

namespace {

using Quillnest::Util::SceneUtil;

// Starts each test in the Lobby scene with Game registered beside it, then checks what a complete
// load leaves behind. The tests mark objects to outlive loads, ask for the load, look at the state
// between the call and the next frame, and step two frames before checking what was destroyed.
// Refs taken before the load tell which objects survived. The keep-alive callback is static state
// on SceneUtil, so it has to be cleared after each test.
class SceneUtilTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::RegisterScene("Lobby",
                                            [](engine::Scene&) { engine::GameObject::Create("LobbyRoot"); });
        engine::SceneManager::RegisterScene("Game",
                                            [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
        // The order sets the build indices: Lobby is 0 and Game is 1, which the load by index
        // relies on.
        engine::SceneManager::SetBuildScenes({"Lobby", "Game"});
        engine::SceneManager::LoadSceneNow("Lobby");
    }
    void TearDown() override {
        SceneUtil::SetKeepAlive(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(SceneUtilTest, SurvivorsAreReleasedAndOnlyTheKeptOneRemains) {
    engine::GameObject* app = engine::GameObject::Create("App");
    engine::DontDestroyOnLoad(app);
    engine::GameObject* pool = engine::GameObject::Create("Pool");
    engine::GameObject* pooled = engine::GameObject::Create("Effect");
    pooled->transform()->SetParent(pool->transform());
    engine::DontDestroyOnLoad(pool);
    // The raw pointers dangle once their objects are destroyed, so after the frames have run only
    // these Refs may be asked about them.
    engine::Ref<engine::GameObject> appRef(app), poolRef(pool), pooledRef(pooled);

    // Undoes for App what the load does to every survivor: it is switched on again and marked once
    // more to outlive the load.
    SceneUtil::SetKeepAlive([appRef] {
        appRef->SetActive(true);
        engine::DontDestroyOnLoad(appRef.Get());
    });
    EXPECT_TRUE(SceneUtil::LoadSceneCompletely("Game"));
    // The pool is still readable through its raw pointer here, because it is destroyed in the
    // frames that follow and not inside the call.
    EXPECT_FALSE(pool->activeSelf());
    EXPECT_FALSE(pooled->activeSelf()) << "children are deactivated too";
    EXPECT_EQ(pool->scene(), engine::SceneManager::GetActiveScene()) << "moved where the load removes it";
    Step(2);

    EXPECT_TRUE(appRef);
    EXPECT_TRUE(appRef->activeSelf());
    EXPECT_FALSE(poolRef);
    EXPECT_FALSE(pooledRef);
    EXPECT_NE(engine::FindGameObject("GameRoot"), nullptr);
    EXPECT_EQ(engine::FindGameObject("LobbyRoot"), nullptr);
}

TEST_F(SceneUtilTest, LoadByBuildIndexAndUnknownScene) {
    engine::GameObject* keeper = engine::GameObject::Create("Keeper");
    engine::DontDestroyOnLoad(keeper);
    engine::Ref<engine::GameObject> keeperRef(keeper);
    EXPECT_TRUE(SceneUtil::LoadSceneCompletely(1));
    Step(2);
    EXPECT_FALSE(keeperRef) << "nothing kept it alive";
    EXPECT_NE(engine::FindGameObject("GameRoot"), nullptr);
    EXPECT_FALSE(SceneUtil::LoadSceneCompletely("Nowhere"));
}

}  // namespace
