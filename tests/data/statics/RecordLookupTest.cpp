/*
 * Checks the lookups that start from a parsed row: a config text by its key, and assets by the
 * paths a row holds. Two small asset types are registered with the engine's resource loader, so a
 * request made through a row ends in the lambdas of SetUp. What those lambdas return, and how
 * often the material one runs, shows which column was used and whether the row kept its asset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/json/LenientValue.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/DataBase.h"
#include "data/statics/ItemExtension.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "data/statics/StaticsTest.h"
#include "engine/Resources.h"

namespace {

using namespace Quillnest::Statics;

// Stand-ins for the renderer's asset types.
struct TestMaterial {
    // Holds the path the loader was asked for, so a test can tell which asset came back.
    std::string path;
};
struct TestSprite {
    std::string path;
};

class RecordLookupTest : public statics_test::StaticsTest {
  protected:
    // The base SetUp comes first because it prepares the engine and empties the tables; the
    // loaders are registered on top of that.
    void SetUp() override {
        StaticsTest::SetUp();
        loads_ = 0;
        engine::Resources::RegisterLoader<TestMaterial>(
            [this](std::string_view path) -> std::shared_ptr<TestMaterial> {
                // Counted before the availability check, so failed attempts count as well.
                ++loads_;
                if (!materialAvailable_ || path != "Materials/Red") return nullptr;
                return std::make_shared<TestMaterial>(TestMaterial{std::string(path)});
            });
        engine::Resources::RegisterLoader<TestSprite>(
            [](std::string_view path) -> std::shared_ptr<TestSprite> {
                return path.empty() ? nullptr : std::make_shared<TestSprite>(TestSprite{std::string(path)});
            });
    }
    int loads_ = 0;
    // Read through the captured this at each load, so a test can switch it between two requests.
    bool materialAvailable_ = true;
};

TEST_F(RecordLookupTest, RemoteConfigValueByKey) {
    DataBase::Parse<RemoteConfig>(R"([{"id": 0, "key": ""},
        {"id": 1, "key": "UPGRADE_OPEN_STAGE", "value": "3"}, {"id": 2, "key": "EMPTY"}])");
    // A row without a value and a key without a row both read as empty text, which IntValue turns
    // into 0. Callers cannot tell the two apart.
    EXPECT_EQ(RemoteConfigExtension::GetRemoteConfigValue(RemoteConfig::UPGRADE_OPEN_STAGE), "3");
    EXPECT_EQ(RemoteConfigExtension::GetRemoteConfigValue("EMPTY"), "");
    EXPECT_EQ(RemoteConfigExtension::GetRemoteConfigValue("NO_SUCH_KEY"), "");
    EXPECT_EQ(Quillnest::Util::IntValue(RemoteConfigExtension::GetRemoteConfigValue("NO_SUCH_KEY")), 0);
}

TEST_F(RecordLookupTest, ColourMaterialIsLoadedOnceAndKept) {
    DataBase::Parse<CharacterColor>(R"([{"id": 0}, {"id": 1, "resource_path": "Materials/Red"}])");
    const CharacterColor* red = DataBase::Get<CharacterColor>(1);
    const std::shared_ptr<TestMaterial> first = red->ColorMaterial<TestMaterial>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path, "Materials/Red");
    // With the engine's cache emptied, the same pointer and a load count of one can only come from
    // the row keeping its material.
    engine::Resources::ClearCache();
    EXPECT_EQ(red->ColorMaterial<TestMaterial>(), first);
    EXPECT_EQ(loads_, 1);
}

TEST_F(RecordLookupTest, MissingColourMaterialLogsTheRowAndIsTriedAgain) {
    materialAvailable_ = false;
    DataBase::Parse<CharacterColor>(R"([{"id": 0}, {"id": 6, "resource_path": "Materials/Red"}])");
    const CharacterColor* row = DataBase::Get<CharacterColor>(6);
    EXPECT_EQ(row->ColorMaterial<TestMaterial>(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[CharacterColor.ColorMaterial] 메터리얼을 로드하지 못했습니다. id: 6"));
    materialAvailable_ = true;
    EXPECT_NE(row->ColorMaterial<TestMaterial>(), nullptr);
    // One failed and one successful attempt: the null result was not kept, neither by the row nor
    // by the engine's cache.
    EXPECT_EQ(loads_, 2);
}

TEST_F(RecordLookupTest, ItemExtensionLoadsByTheItemsPaths) {
    DataBase::Parse<CharacterSkin>(
        R"([{"id": 0}, {"id": 1, "thumbnail": "Thumbs/Knight", "resource_path": "Skins/Knight"}])");
    const CharacterSkin* skin = DataBase::Get<CharacterSkin>(1);
    ASSERT_NE(ItemExtension::GetThumbnailSprite<TestSprite>(skin), nullptr);
    EXPECT_EQ(ItemExtension::GetThumbnailSprite<TestSprite>(skin)->path, "Thumbs/Knight");
    EXPECT_EQ(ItemExtension::GetResource<TestSprite>(skin)->path, "Skins/Knight");
    // A null item is accepted and gives a null asset, so callers need not check the item first.
    EXPECT_EQ(ItemExtension::GetThumbnailSprite<TestSprite>(nullptr), nullptr);
    EXPECT_EQ(ItemExtension::GetResource<TestSprite>(nullptr), nullptr);
}

}  // namespace
