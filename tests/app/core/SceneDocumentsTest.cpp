// The shipped scene documents the start-up relies on: the build list starts
// with the loader scene, whose objects carry the application object and the
// loader. (The shop's exit is checked with the shop screens.)
#include <nlohmann/json.hpp>

#include "app/core/AppTestSupport.h"
#include "app/core/SceneLinkButton.h"
#include "engine/ObjectApi.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace app_test {
namespace {

class SceneDocumentsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        const auto list = engine::Json::parse(*engine::Resources::ReadText("Scenes/BuildList"));
        engine::SceneManager::SetBuildScenes(list.get<std::vector<std::string>>());
    }
    std::string ActiveScene() const {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        return active ? active->name() : "";
    }
};

TEST_F(SceneDocumentsTest, TheLoaderSceneStartsTheGame) {
    const auto& build = engine::SceneManager::BuildScenes();
    ASSERT_EQ(build, (std::vector<std::string>{"Loader", "GameScene", "Shop", "EmptyScene"}));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(build.front()));
    Step(30);
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_TRUE(Quillnest::Core::App::IsInitialized());
}

}  // namespace
}  // namespace app_test
