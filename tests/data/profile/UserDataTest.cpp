// The settings-backed progress values: fresh-install defaults, the colour's
// fallback to the starter pack (never written), refusing unknown colours, and
// values read back from the settings file after a restart of the process's caches.
#include "data/profile/UserData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProfileTestSupport.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "engine/Settings.h"

namespace {

using engine::Settings;
using Kestrun::Common::UserData;
using Quillnest::Statics::CharacterColor;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::RemoteConfig;
using namespace profile_test;

// Checks values kept in the settings file by going through the UserData accessors and then looking
// at the file's keys directly. Three stores are involved: the settings, UserData's own cache, and
// the static tables that give the known colours and the starter pack colour. They belong to the
// process, so SetUp and TearDown reset them around each test. Restart drops the cache and opens
// the same file again, so a stored value seen after it must have come from the file.
class UserDataTest : public ProfileFolderTest {
  protected:
    void SetUp() override {
        ProfileFolderTest::SetUp();
        Settings::Open(dir_ / "settings.json");
        Settings::DeleteAll();
        UserData::ResetCache();
        DataBase::Reset();
        // The first row names the column type and is no colour, which leaves 3 and 7 as the known
        // ids. The 42 and -1 used below are outside this table.
        DataBase::Parse<CharacterColor>(
            R"([{"id": "int"}, {"id": 3, "name": "Blue", "resource_path": "CharacterColor/Blue"},
                               {"id": 7, "name": "Red", "resource_path": "CharacterColor/Red"}])");
    }
    void TearDown() override {
        // Settings are closed before the base class removes the folder that holds their file.
        Settings::Close();
        UserData::ResetCache();
        DataBase::Reset();
        ProfileFolderTest::TearDown();
    }

    static void LoadStarterColour(const char* value) {
        // The value goes into the row as text, so a test can put spaces around the number, as in "
        // 3 ".
        DataBase::Parse<RemoteConfig>(
            std::string(R"([{"key": "string"}, {"key": "STARTERPACK_COLOR", "value": ")") + value + "\"}]");
    }

    // As if the process started again on the same settings file.
    void Restart() {
        Settings::Close();
        UserData::ResetCache();
        // Unlike SetUp there is no DeleteAll here, because the stored keys must still be present.
        Settings::Open(dir_ / "settings.json");
    }
};

TEST_F(UserDataTest, FreshInstallDefaults) {
    EXPECT_EQ(UserData::UpgradeStartLevel(), 1);
    EXPECT_EQ(UserData::UpgradeOfflineReward(), 1);
    EXPECT_EQ(UserData::UpgradeStartLevelAdStage(), -1);
    EXPECT_EQ(UserData::OfflineRewardAdStage(), -1);
    EXPECT_EQ(UserData::BossKillCount(), 0);
    EXPECT_FALSE(UserData::Option::Haptic());
    EXPECT_FALSE(Settings::HasKey("ud_bki"));
}

TEST_F(UserDataTest, ColourFallsBackToTheStarterPackWithoutWritingIt) {
    LoadStarterColour("7");
    EXPECT_EQ(UserData::SkinColorId(), 7);
    EXPECT_FALSE(Settings::HasKey("ud_sci"));
}

TEST_F(UserDataTest, ColourReadBeforeTheTablesDoesNotStickAtZero) {
    // This 0 must not be cached as the answer: the next read, with the row loaded, has to give 3.
    EXPECT_EQ(UserData::SkinColorId(), 0);  // no configuration row yet
    LoadStarterColour(" 3 ");
    EXPECT_EQ(UserData::SkinColorId(), 3);
}

TEST_F(UserDataTest, ChosenColourIsStoredAndWinsOverTheStarterPack) {
    LoadStarterColour("7");
    UserData::SetSkinColorId(3);
    EXPECT_EQ(UserData::SkinColorId(), 3);
    Restart();
    // The default of -1 tells a missing key from a stored colour.
    EXPECT_EQ(Settings::GetInt("ud_sci", -1), 3);
    EXPECT_EQ(UserData::SkinColorId(), 3);
}

TEST_F(UserDataTest, UnknownColourIsRefusedWithItsMessage) {
    UserData::SetSkinColorId(3);
    UserData::SetSkinColorId(42);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[UserData.SkinColorId.Set] 지원하지 않는 캐릭터 컬러 입니다. id: 42"));
    UserData::SetSkinColorId(-1);
    EXPECT_EQ(UserData::SkinColorId(), 3);
    EXPECT_EQ(Settings::GetInt("ud_sci", -1), 3);
}

struct StoredValue {
    const char* key;
    std::function<void(int32_t)> set;
    std::function<int32_t()> get;
};

class UserDataStoredValues : public UserDataTest, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(UserDataStoredValues, AreWrittenToTheirKeyAndSurviveARestart) {
    const StoredValue v = GetParam();
    // 5 differs from the fresh-install defaults (0, 1 and -1), so reading it back cannot be a
    // default showing through.
    v.set(5);
    EXPECT_EQ(v.get(), 5);
    EXPECT_FALSE(Settings::IsDirty());  // written through to the file already
    Restart();
    EXPECT_EQ(Settings::GetInt(v.key, -99), 5);
    EXPECT_EQ(v.get(), 5);
}

TEST_P(UserDataStoredValues, ReadAValueWrittenByAnEarlierVersion) {
    const StoredValue v = GetParam();
    // The write bypasses UserData, and nothing has read the value since SetUp reset the cache, so
    // the getter has to go to the settings.
    Settings::SetInt(v.key, 12);
    EXPECT_EQ(v.get(), 12);
}

// Existing settings files hold these exact keys. They do not always match the accessor names:
// UpgradeStartLevelAd holds the value of UpgradeStartLevelAdStage.
INSTANTIATE_TEST_SUITE_P(
    UserData, UserDataStoredValues,
    ::testing::Values(StoredValue{"ud_bki", UserData::SetBossKillCount, UserData::BossKillCount},
                      StoredValue{"UpgradeStartLevel", UserData::SetUpgradeStartLevel,
                                  UserData::UpgradeStartLevel},
                      StoredValue{"UpgradeOfflineReward", UserData::SetUpgradeOfflineReward,
                                  UserData::UpgradeOfflineReward},
                      StoredValue{"UpgradeStartLevelAd", UserData::SetUpgradeStartLevelAdStage,
                                  UserData::UpgradeStartLevelAdStage},
                      StoredValue{"UpgradeOfflineRewardAd", UserData::SetOfflineRewardAdStage,
                                  UserData::OfflineRewardAdStage}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(UserDataTest, HapticIsOnOnlyForTheValueOne) {
    UserData::Option::SetHaptic(true);
    EXPECT_EQ(Settings::GetInt("ud_ht"), 1);
    EXPECT_TRUE(UserData::Option::Haptic());
    UserData::Option::SetHaptic(false);
    // Off is stored as an explicit 0; a deleted key would give -1 here.
    EXPECT_EQ(Settings::GetInt("ud_ht", -1), 0);
    EXPECT_FALSE(UserData::Option::Haptic());
    Settings::SetInt("ud_ht", 2);
    EXPECT_FALSE(UserData::Option::Haptic());
}

}  // namespace
