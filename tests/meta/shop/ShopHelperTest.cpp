// Moving between the game scene and the shop scene: the shop opens once on its
// category, its exit returns to the game scene, and a scene missing from the
// build leaves the game where it is with one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "meta/shop/ShopHelper.h"
#include "meta/shop/ShopOpenParam.h"
#include "support/EngineFixture.h"

namespace {

using Kestrun::Shop::ShopHelper;
using Kestrun::Shop::ShopOpenParam;
using Quillnest::Statics::EShopMainCategory;

constexpr const char* kEmptyScene = R"({"objects": []})";

class ShopHelperTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ShopHelper::Reset();
        loadedId_ = engine::SceneManager::sceneLoaded().Subscribe(
            [this](engine::Scene* s) { loaded_.push_back(s->name()); });
    }
    void TearDown() override {
        engine::SceneManager::sceneLoaded().Unsubscribe(loadedId_);
        for (const char* scene : {"Scenes/Shop", "Scenes/GameScene", "Scenes/Start"})
            engine::Resources::RemoveMemoryText(scene);
        ShopHelper::Reset();
        EngineTest::TearDown();
    }

    // Scenes are given as documents for this test only (scene builders stay
    // registered for the whole process, documents can be taken away).
    static void Provide(const char* scene) {
        engine::Resources::AddMemoryText(std::string("Scenes/") + scene, kEmptyScene);
    }
    void StartIn(const char* scene) {
        Provide(scene);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        loaded_.clear();
    }
    static std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }
    // A test that needs a scene to be missing cannot run once another test of the
    // program registered a builder for it.
    static bool RegisteredElsewhere(const char* scene) { return engine::SceneManager::SceneExists(scene); }

    std::vector<std::string> loaded_;
    int loadedId_ = 0;
};

TEST_F(ShopHelperTest, ShopOpensOnceOnItsCategoryAndItsExitReturnsToTheGame) {
    Provide("Shop");
    StartIn("GameScene");

    ShopHelper::ShowShop(EShopMainCategory::Weapon);
    ShopHelper::ShowShop(EShopMainCategory::Skin);
    EXPECT_TRUE(ShopHelper::IsOpenedShop());
    Step(6);
    EXPECT_EQ(loaded_, std::vector<std::string>{"Shop"});
    EXPECT_EQ(Active(), "Shop");
    EXPECT_EQ(ShopOpenParam::MainCategoryEnum, EShopMainCategory::Weapon);
    ASSERT_TRUE(ShopOpenParam::DoneCallback);

    ShopOpenParam::DoneCallback();
    ShopOpenParam::DoneCallback();  // a second tap of the exit
    EXPECT_FALSE(ShopHelper::IsOpenedShop());
    Step(6);
    EXPECT_EQ(loaded_, (std::vector<std::string>{"Shop", "GameScene"}));
    EXPECT_EQ(Active(), "GameScene");

    // And the shop can be opened again from the game.
    ShopHelper::ShowShop(EShopMainCategory::Skin);
    Step(6);
    EXPECT_EQ(Active(), "Shop");
    EXPECT_EQ(ShopOpenParam::MainCategoryEnum, EShopMainCategory::Skin);
}

TEST_F(ShopHelperTest, MissingShopSceneLogsOneLineAndStaysInTheGame) {
    StartIn("Start");
    if (RegisteredElsewhere("Shop")) GTEST_SKIP() << "a \"Shop\" scene builder is registered in this program";
    const size_t before = logs_.size();
    ShopHelper::ShowShop(EShopMainCategory::Skin);
    Step(6);
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(Active(), "Start");
    EXPECT_FALSE(ShopHelper::IsOpenedShop()) << "a failed opening must not block the next one";
    ASSERT_EQ(logs_.size(), before + 1);
    EXPECT_EQ(logs_.back().level, engine::LogLevel::Error);
    EXPECT_EQ(logs_.back().message, "[Shop.ShopHelper.ShowShop] 씬을 찾을 수 없습니다. scene: Shop");
}

TEST_F(ShopHelperTest, MissingGameSceneLogsOneLineAndKeepsTheShopOpen) {
    Provide("Start");
    StartIn("Shop");
    if (RegisteredElsewhere("GameScene"))
        GTEST_SKIP() << "a \"GameScene\" scene builder is registered in this program";
    ShopHelper::ShowShop(EShopMainCategory::Skin);  // already in the shop: loads it again
    Step(6);
    loaded_.clear();
    const size_t before = logs_.size();
    ShopOpenParam::DoneCallback();
    Step(6);
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(Active(), "Shop");
    EXPECT_TRUE(ShopHelper::IsOpenedShop());
    ASSERT_EQ(logs_.size(), before + 1);
    EXPECT_EQ(logs_.back().message, "[Shop.ShopHelper.CloseShop] 씬을 찾을 수 없습니다. scene: GameScene");
}

}  // namespace
