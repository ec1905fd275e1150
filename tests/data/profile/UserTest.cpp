// The user profile: a first start, profiles in the original file scheme (built
// here from known JSON), lenient reading of edited files, recovery from broken
// ones, the rules of Save and of each setter, and the skin and banner counters.
#include "data/profile/User.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "data/profile/Utf16Base64.h"
#include "support/BlockedFolder.h"
#include "support/CaseName.h"

namespace {

using Quillnest::Core::User;
using Json = nlohmann::ordered_json;
using namespace profile_test;

// Runs the static User profile against files in a scratch folder. A test places a file, touches
// User, which loads the profile on first access, and then compares getters, the dirty flag, log
// lines and the file written back. A file has to be in place before the first User call, and
// Unload is needed before User reads it again. PlaceProfile uses the hand-written encoder and
// WrittenProfile the game's decoder, so each direction is checked against separate code. This list
// is the order in which the profile's keys must appear in the file.
const std::vector<std::string> kKeyOrder = {"score",
                                            "last_ranking",
                                            "fb_id",
                                            "color",
                                            "skin",
                                            "item",
                                            "coin",
                                            "key",
                                            "stage",
                                            "adimpressionCount",
                                            "nick_name",
                                            "country",
                                            "createTime",
                                            "updateTime",
                                            "banner_total_cnt",
                                            "banner_daily_cnt",
                                            "banner_daily_time",
                                            "skin_piece_cnt",
                                            "skin_unlock",
                                            "skin_find",
                                            "is_country_unlocked",
                                            "is_reward_shown",
                                            "no_ads",
                                            "roundCoin"};

class UserTest : public ProfileFolderTest {
  protected:
    // Puts a profile on disk the way the original game wrote it.
    void PlaceProfile(const std::string& json) { Spit(ProfilePath(), HandEncode(json)); }

    // Reads the file and not User's memory, so it shows what was really saved. A failed decode is
    // recorded without ending the test, because a fatal assertion cannot be used in a function
    // that returns a value; "null" then gives the parser valid input and the later comparisons
    // fail normally.
    Json WrittenProfile() const {
        const auto text = Quillnest::Core::ExtensionMethod::TryDecodeFromBase64(Slurp(ProfilePath()));
        EXPECT_TRUE(text.has_value()) << "the profile file is not in the save scheme";
        return Json::parse(text.value_or("null"));
    }

    // Json is the ordered variant, which keeps keys as they stand in the file, so comparing this
    // list with kKeyOrder checks the writer's order as well as its set of keys.
    static std::vector<std::string> Keys(const Json& doc) {
        std::vector<std::string> keys;
        for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
        return keys;
    }
};

TEST_F(UserTest, FirstStartWritesANewProfileAtOnce) {
    User::Init();
    ASSERT_TRUE(fs::exists(ProfilePath()));
    EXPECT_TRUE(User::IsInitialize());
    EXPECT_FALSE(User::IsDirty());

    const Json doc = WrittenProfile();
    EXPECT_EQ(Keys(doc), kKeyOrder);
    EXPECT_EQ(doc["stage"], 1);
    EXPECT_EQ(doc["coin"], 0);
    EXPECT_EQ(doc["skin"], -1);
    EXPECT_EQ(doc["item"], -1);
    EXPECT_EQ(doc["color"], -1);
    EXPECT_EQ(doc["country"], "US");
    EXPECT_EQ(doc["nick_name"], "");
    EXPECT_EQ(doc["createTime"], "6/15/2024 3:04:05 PM");
    EXPECT_EQ(doc["updateTime"], "6/15/2024 3:04:05 PM");
    // Eleven banner slots are ids 0 to 10, and the 101 skin slots below are ids 0 to 100.
    EXPECT_EQ(doc["banner_total_cnt"], Json(std::vector<int>(11, 0)));
    EXPECT_EQ(doc["banner_daily_time"].size(), 11u);
    EXPECT_EQ(doc["skin_piece_cnt"].size(), 101u);
    EXPECT_EQ(doc["skin_unlock"], Json(std::vector<bool>(101, false)));
    EXPECT_EQ(doc["no_ads"], false);
    EXPECT_EQ(CountAtLeast(engine::LogLevel::Warning), 0u);
}

TEST_F(UserTest, TimeStampsUseTheUsGeneralForm) {
    // Hour 0 is written as 12 AM. Month and day are not padded but minutes and seconds are, so
    // 0:07:09 on January 2 becomes 1/2/2025 12:07:09 AM.
    clock_.now = {2025, 1, 2, 0, 7, 9};
    User::Init();
    EXPECT_EQ(WrittenProfile()["createTime"], "1/2/2025 12:07:09 AM");
    clock_.now = {2025, 12, 31, 12, 0, 0};
    // Save skips a clean profile, so something has to change before updateTime can move to the new
    // clock value.
    User::SetStage(2);
    ASSERT_TRUE(User::Save());
    EXPECT_EQ(WrittenProfile()["updateTime"], "12/31/2025 12:00:00 PM");
}

TEST_F(UserTest, ReadsAProfileFileOfTheOriginalScheme) {
    // The committed file was encoded outside the game; the hand encoder must agree
    // with it, which pins the scheme from two sides.
    const std::string encoded = Fixture(kProfileFileName);
    ASSERT_EQ(encoded, HandEncode(Fixture("original_profile.json")));
    Spit(ProfilePath(), encoded);

    EXPECT_EQ(User::Coin(), 12345);  // the first access loads the profile
    EXPECT_EQ(User::Stage(), 37);
    EXPECT_EQ(User::Skin(), 3);
    EXPECT_EQ(User::Item(), 5);
    EXPECT_EQ(User::Color(), -1);
    EXPECT_EQ(User::Key(), 2);
    EXPECT_EQ(User::Score(), 120);
    EXPECT_EQ(User::LastRanking(), 4);
    EXPECT_EQ(User::RoundCoin(), 40);
    EXPECT_EQ(User::AdImpressionCount(), 9);
    EXPECT_EQ(User::NickName(), "케스트런");
    EXPECT_EQ(User::Country(), "KR");
    EXPECT_EQ(User::FIREBASE_UID(), "uid-77");
    EXPECT_TRUE(User::IsCountryUnlocked());
    EXPECT_TRUE(User::IsRewardShown());
    EXPECT_FALSE(User::NoAds());
    EXPECT_EQ(User::GetSkinCnt(3), 12);
    EXPECT_EQ(User::GetSkinCnt(100), 1);
    EXPECT_TRUE(User::IsSkinUnlocked(7));
    EXPECT_FALSE(User::IsSkinUnlocked(9));
    EXPECT_TRUE(User::IsSkinFound(9));
    EXPECT_EQ(User::GetBannerCount(1), 7);
    EXPECT_EQ(User::GetBannerCount(10), 2);

    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(Slurp(ProfilePath()), encoded);  // loading alone writes nothing
}

TEST_F(UserTest, WritesBackTheDocumentItRead) {
    PlaceProfile(Fixture("original_profile.json"));
    // The inner Coin() loads the profile, and setting the same number back still marks it dirty.
    // Without that, Save would write nothing and there would be no round trip to check.
    User::SetCoin(User::Coin());
    ASSERT_TRUE(User::Save());

    Json expected = Json::parse(Fixture("original_profile.json"));
    // Saving stamps the current time, so this is the one key expected to differ from the source
    // document. createTime must stay as it was read.
    expected["updateTime"] = "6/15/2024 3:04:05 PM";
    const Json written = WrittenProfile();
    EXPECT_EQ(Keys(written), kKeyOrder);
    EXPECT_EQ(written, expected);
    // Save keeps the previous file as .bak, byte for byte.
    EXPECT_EQ(Slurp(ProfilePath().string() + ".bak"), HandEncode(Fixture("original_profile.json")));
}

TEST_F(UserTest, KeysMissingFromTheFileKeepNewProfileValues) {
    PlaceProfile(Fixture("partial_profile.json"));
    EXPECT_EQ(User::Coin(), 880);
    EXPECT_EQ(User::Stage(), 6);
    EXPECT_EQ(User::NickName(), "Ria");
    EXPECT_EQ(User::Skin(), -1);
    EXPECT_EQ(User::Item(), -1);
    EXPECT_EQ(User::Country(), "US");
    EXPECT_EQ(User::GetBannerCount(10), 0);
    User::IncreaseBannerCount(10);  // the banner lists were made, so this counts
    EXPECT_EQ(User::GetBannerCount(10), 1);
    EXPECT_EQ(CountAtLeast(engine::LogLevel::Warning), 0u);
}

TEST_F(UserTest, ValuesOfTheWrongKindKeepDefaultsAndAreNamedOnce) {
    PlaceProfile(Fixture("wrong_kinds_profile.json"));
    EXPECT_EQ(User::Coin(), 0);        // "500" is text, not a number
    EXPECT_EQ(User::Stage(), 12);      // 12.0 is a whole number
    EXPECT_EQ(User::NickName(), "");   // 7 is not text
    EXPECT_EQ(User::Item(), INT_MAX);  // 3000000000 does not fit: clamped
    EXPECT_FALSE(User::IsSkinUnlocked(0));
    EXPECT_TRUE(User::IsSkinFound(0));
    EXPECT_FALSE(User::IsSkinFound(1));  // the 1 in a list of flags reads as false ...
    EXPECT_TRUE(User::IsSkinFound(3));   // ... and the ids after it keep their slots

    // All the refused and clamped keys share one warning. This has to be a fatal check, since the
    // next line takes the last log entry and an empty list has none; it also relies on the warning
    // being the last line logged.
    ASSERT_EQ(CountAtLeast(engine::LogLevel::Warning), 1u);
    const std::string& line = logs_.back().message;
    for (const char* key : {"coin", "nick_name", "skin_unlock", "item", "skin_find"})
        EXPECT_NE(line.find(key), std::string::npos) << key;
    // 12.0 was taken as 12 without loss, so stage does not belong in the warning.
    EXPECT_EQ(line.find("stage"), std::string::npos);
}

struct LoadedFloorCase {
    const char* name;
    const char* key;
    const char* fileValue;  // JSON
    std::function<int32_t()> get;
    int32_t loaded;
};

class UserLoadedFloors : public UserTest, public ::testing::WithParamInterface<LoadedFloorCase> {};

// A value from the file meets the setters' lower bounds too: coins and keys are
// never negative, the stage is at least 1. A raised value is named in the warning.
TEST_P(UserLoadedFloors, ApplyTheSettersBoundsOnLoad) {
    const LoadedFloorCase& c = GetParam();
    // The document has a single key, such as {"coin": -100}. The missing keys keep their defaults
    // silently, so a warning can only be about the key under test.
    PlaceProfile(std::string("{\"") + c.key + "\": " + c.fileValue + "}");
    EXPECT_EQ(c.get(), c.loaded);
    // Compared as double because -1e20 does not fit in an int. -100 loads as 0, so it counts as
    // raised and needs one warning; 250 loads as 250 and needs none.
    const bool raised = Json::parse(c.fileValue).get<double>() != c.loaded;
    EXPECT_EQ(CountAtLeast(engine::LogLevel::Warning), raised ? 1u : 0u);
    if (raised && !logs_.empty()) {
        EXPECT_NE(logs_.back().message.find(c.key), std::string::npos);
    }
}

// -1e20 is far below the 32-bit range, so the loader has to limit it before it can be an int32_t
// at all. StageOne and StageZero sit on both sides of the lower bound.
INSTANTIATE_TEST_SUITE_P(
    User, UserLoadedFloors,
    ::testing::Values(LoadedFloorCase{"NegativeCoin", "coin", "-100", User::Coin, 0},
                      LoadedFloorCase{"HugeNegativeCoin", "coin", "-1e20", User::Coin, 0},
                      LoadedFloorCase{"Coin", "coin", "250", User::Coin, 250},
                      LoadedFloorCase{"NegativeKey", "key", "-1", User::Key, 0},
                      LoadedFloorCase{"Key", "key", "3", User::Key, 3},
                      LoadedFloorCase{"NegativeRoundCoin", "roundCoin", "-3", User::RoundCoin, 0},
                      LoadedFloorCase{"StageZero", "stage", "0", User::Stage, 1},
                      LoadedFloorCase{"NegativeStage", "stage", "-7", User::Stage, 1},
                      LoadedFloorCase{"StageOne", "stage", "1", User::Stage, 1},
                      LoadedFloorCase{"Stage", "stage", "12", User::Stage, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTest, UnevenListsFromAnEditedFileAreEvenedOut) {
    PlaceProfile(Fixture("uneven_lists_profile.json"));
    EXPECT_TRUE(User::IsSkinUnlocked(110));
    EXPECT_TRUE(User::IsSkinFound(4));
    // Slots added to the shorter lists hold the empty value: false for flags, 0 for counts.
    EXPECT_FALSE(User::IsSkinFound(110));
    EXPECT_EQ(User::GetSkinCnt(110), 0);
    // Banner id 12 exists in the daily-time list only; counting it must touch all three.
    User::IncreaseBannerCount(12);
    EXPECT_EQ(User::GetBannerCount(12), 1);
    EXPECT_EQ(User::GetDailyBannerCount(12), 1);
    ASSERT_TRUE(User::Save());

    const Json doc = WrittenProfile();
    // The three skin lists share one length, so an id that is in range for one is in range for the
    // others. 120 entries means ids 0 to 119, which includes the 110 read above.
    for (const char* list : {"skin_piece_cnt", "skin_unlock", "skin_find"})
        EXPECT_EQ(doc[list].size(), 120u) << list;
    // 13 entries are ids 0 to 12, so the banner lists reach just far enough for id 12.
    for (const char* list : {"banner_total_cnt", "banner_daily_cnt", "banner_daily_time"})
        EXPECT_EQ(doc[list].size(), 13u) << list;
}

TEST_F(UserTest, AnAbsurdlyLongListIsCutToTheBound) {
    Json doc = Json::parse(Fixture("partial_profile.json"));
    doc["skin_piece_cnt"] = std::vector<int>(50000, 1);
    PlaceProfile(doc.dump());
    // Of the 50000 entries, 1024 are kept: id 1023 is the last one with a value, and 1024 reads as
    // 0 like an id that is not there. The other keys of the file still load.
    EXPECT_EQ(User::GetSkinCnt(1023), 1);
    EXPECT_EQ(User::GetSkinCnt(1024), 0);
    EXPECT_EQ(User::Coin(), 880);
}

struct BrokenContent {
    const char* name;
    std::function<std::string()> make;
};

class UserBrokenFile : public UserTest, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(UserBrokenFile, IsMovedAsideBeforeANewProfileIsWritten) {
    const std::string broken = GetParam().make();
    Spit(ProfilePath(), broken);

    // This read does all the work: it loads the broken file, moves it aside and writes a new
    // profile.
    EXPECT_EQ(User::Stage(), 1);
    EXPECT_EQ(User::Coin(), 0);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "[User.Init]"));
    EXPECT_EQ(WrittenProfile()["stage"], 1);  // the new profile is on disk already

    // Only the start of the name is fixed, so the file is found by its prefix. Exactly one match
    // also shows that nothing was moved twice.
    const auto aside = FilesStartingWith(std::string(kProfileFileName) + ".broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0]), broken);  // what the player had is kept, byte for byte
}

// The cases fail at different stages: the Base64 itself, the JSON parser, a root that is an array
// and not an object, and a single byte where a UTF-16 unit needs two. An empty file counts as
// broken too and is not treated as a first start.
INSTANTIATE_TEST_SUITE_P(
    User, UserBrokenFile,
    ::testing::Values(BrokenContent{"NotBase64", [] { return std::string("this is not base64"); }},
                      BrokenContent{"CutOffJson", [] { return HandEncode("{\"coin\": 50, \"stage\":"); }},
                      BrokenContent{"JsonButNoProfile", [] { return HandEncode("[1, 2, 3]"); }},
                      BrokenContent{"HalfAUtf16Unit", [] { return std::string("QQ=="); }},
                      BrokenContent{"EmptyFile", [] { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserTest, BrokenFileWithAGoodBackupRestoresTheBackup) {
    PlaceProfile(Fixture("original_profile.json"));
    User::SetCoin(20000);
    ASSERT_TRUE(User::Save());  // the original is now the backup
    // Without Unload the getters would answer from memory and the broken file would not be
    // noticed.
    User::Unload();
    Spit(ProfilePath(), "garbage");

    // The backup is one save behind, so the 20000 saved last is gone and the earlier 12345 comes
    // back.
    EXPECT_EQ(User::Coin(), 12345);
    EXPECT_EQ(User::Stage(), 37);
    // The restored profile was already written out as part of loading, so nothing is left to save.
    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(WrittenProfile()["coin"], 12345);  // and it is the current file again
    EXPECT_EQ(FilesStartingWith(std::string(kProfileFileName) + ".broken-").size(), 1u);
}

TEST_F(UserTest, SaveWithNothingChangedWritesNothing) {
    User::Init();
    // With the file gone, a write would be visible as the file coming back. Save still returns
    // true, because having nothing to do is no failure.
    fs::remove(ProfilePath());
    EXPECT_TRUE(User::Save());
    EXPECT_FALSE(fs::exists(ProfilePath()));

    User::SetStage(2);
    EXPECT_TRUE(User::IsDirty());
    EXPECT_TRUE(User::Save());
    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(WrittenProfile()["stage"], 2);
}

TEST_F(UserTest, FailedSaveKeepsTheChangesPendingAndTheOldFile) {
    User::Init();
    const std::string before = Slurp(ProfilePath());
    {
        // The inner scope ends the block before the second Save below, which needs a working
        // folder.
        const testing_support::BlockedFolder blocked(
            ProfilePath().parent_path());  // no temp file can be made
        User::SetCoin(75);
        EXPECT_FALSE(User::Save());
        EXPECT_TRUE(User::IsDirty());
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "[FileSaveUtil - Save]"));
    }
    EXPECT_EQ(Slurp(ProfilePath()), before);

    // No setter runs between the two saves: the dirty flag left by the failed one is enough for
    // the retry to write 75.
    EXPECT_TRUE(User::Save());
    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(WrittenProfile()["coin"], 75);
}

struct SetterCase {
    const char* name;
    std::function<void(int32_t)> set;
    std::function<int32_t()> get;
    int32_t given;
    int32_t stored;
};

class UserIntSetters : public UserTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(UserIntSetters, StoreTheirRuleAndMarkDirty) {
    const SetterCase c = GetParam();
    // Init leaves a clean profile on disk, so the dirty flag checked below can only come from the
    // setter.
    User::Init();
    c.set(c.given);
    EXPECT_EQ(c.get(), c.stored) << c.name;
    EXPECT_TRUE(User::IsDirty()) << c.name;
}

// The stage setter stores -4 as given, while a negative stage in a file is raised to 1 on load.
// Coins, round coins and keys stop at 0 in both places.
INSTANTIATE_TEST_SUITE_P(
    User, UserIntSetters,
    ::testing::Values(SetterCase{"Coin below zero", User::SetCoin, User::Coin, -5, 0},
                      SetterCase{"Coin", User::SetCoin, User::Coin, 4200, 4200},
                      SetterCase{"RoundCoin below zero", User::SetRoundCoin, User::RoundCoin, -1, 0},
                      SetterCase{"Key below zero", User::SetKey, User::Key, INT_MIN, 0},
                      SetterCase{"Stage has no clamp", User::SetStage, User::Stage, -4, -4},
                      SetterCase{"Skin", User::SetSkin, User::Skin, 8, 8},
                      SetterCase{"Item", User::SetItem, User::Item, 2, 2},
                      SetterCase{"AdImpressionCount", User::SetAdImpressionCount, User::AdImpressionCount, 3,
                                 3}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "Coin below
        // zero" becomes Coin_below_zero.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(UserTest, CoinEventCarriesTheStoredValue) {
    std::vector<int32_t> seen;
    User::OnChangedCoinEvent().Subscribe([&](int32_t v) { seen.push_back(v); });
    // The new profile already has 0 coins, so this leaves the value as it was and still raises the
    // event, with the clamped 0 and not the -5.
    User::SetCoin(-5);
    User::SetCoin(30);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 30}));
}

TEST_F(UserTest, NoAdsChangesOnlyOnARealChange) {
    User::Init();
    int refreshed = 0;
    User::RefreshNoAds().Subscribe([&] { ++refreshed; });

    // A new profile already has no_ads false. Unlike SetCoin, this setter ignores an equal value,
    // so listeners are not told and no save becomes due.
    User::SetNoAds(false);
    EXPECT_FALSE(User::IsDirty());
    EXPECT_EQ(refreshed, 0);

    User::SetNoAds(true);
    EXPECT_TRUE(User::IsDirty());
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(User::NoAds());
}

TEST_F(UserTest, ValuesSurviveSaveAndReload) {
    User::SetCoin(999);
    User::SetStage(14);
    // Three-byte UTF-8 characters, so the game's encoder and decoder are both tested beyond ASCII.
    User::SetNickName("밤하늘");
    User::SetCountry("KR");
    User::SetFIREBASE_UID("abc");
    User::SetIsRewardShown(true);
    User::SetIsCountryUnlocked(true);
    User::SetColor(4);
    User::SetScore(77);
    User::SetLastRanking(3);
    User::SetRoundCoin(12);
    User::SetKey(5);
    User::SetSkinUnlocked(42);
    User::IncreaseSkinCnt(42, 6);
    User::SetSkinFound(43);
    User::IncreaseBannerCount(2);
    ASSERT_TRUE(User::Save());
    // Drops the values in memory, so the getters below have to read them from the file.
    User::Unload();

    EXPECT_EQ(User::Coin(), 999);
    EXPECT_EQ(User::Stage(), 14);
    EXPECT_EQ(User::NickName(), "밤하늘");
    EXPECT_EQ(User::Country(), "KR");
    EXPECT_EQ(User::FIREBASE_UID(), "abc");
    EXPECT_TRUE(User::IsRewardShown());
    EXPECT_TRUE(User::IsCountryUnlocked());
    EXPECT_EQ(User::Color(), 4);
    EXPECT_EQ(User::Score(), 77);
    EXPECT_EQ(User::LastRanking(), 3);
    EXPECT_EQ(User::RoundCoin(), 12);
    EXPECT_EQ(User::Key(), 5);
    EXPECT_TRUE(User::IsSkinUnlocked(42));
    EXPECT_EQ(User::GetSkinCnt(42), 6);
    EXPECT_TRUE(User::IsSkinFound(43));
    EXPECT_EQ(User::GetBannerCount(2), 1);
    // The test clock has not moved, so the reload falls on the same date and the daily count is
    // kept.
    EXPECT_EQ(User::GetDailyBannerCount(2), 1);
}

TEST_F(UserTest, ProcessOnlyValuesAreNotWritten) {
    User::SetLastLoseCoin(33);
    const auto when = User::Clock::now() - std::chrono::seconds(90);
    User::SetLastAdTime(when);
    EXPECT_EQ(User::LastLoseCoin(), 33);
    EXPECT_EQ(User::LastAdTime(), when);
    // Neither setter makes a save due, so both values are gone after a restart.
    EXPECT_FALSE(User::IsDirty());
}

TEST_F(UserTest, SkinListsGrowTogetherUpToALargerId) {
    User::Init();
    // Asking about an id beyond the list answers false and must not grow it, which would make the
    // profile dirty.
    EXPECT_FALSE(User::IsSkinUnlocked(150));
    EXPECT_FALSE(User::IsDirty());
    User::SetSkinUnlocked(150);
    EXPECT_TRUE(User::IsSkinUnlocked(150));
    ASSERT_TRUE(User::Save());

    const Json doc = WrittenProfile();
    // Growing to id 150 needs 151 slots. The new ids 101 to 149 must come out locked, and the
    // other two lists grow to the same length although only the unlock flag was set.
    std::vector<bool> expected(151, false);
    expected[150] = true;
    EXPECT_EQ(doc["skin_unlock"], Json(expected));
    EXPECT_EQ(doc["skin_find"].size(), 151u);
    EXPECT_EQ(doc["skin_piece_cnt"].size(), 151u);
}

TEST_F(UserTest, UnlockAllCoversEveryListedSkin) {
    User::SetSkinUnlockedAll();
    EXPECT_TRUE(User::IsSkinUnlocked(0));
    EXPECT_TRUE(User::IsSkinUnlocked(100));
    // Id 101 is one past the 101 slots of a new profile, so unlocking all does not make the lists
    // longer.
    EXPECT_FALSE(User::IsSkinUnlocked(101));
    EXPECT_TRUE(User::IsDirty());
}

TEST_F(UserTest, SkinCountSaturatesInsteadOfWrapping) {
    User::IncreaseSkinCnt(5, INT_MAX);
    // INT_MAX + 10 does not fit, so the count stays at INT_MAX and does not turn negative.
    User::IncreaseSkinCnt(5, 10);
    EXPECT_EQ(User::GetSkinCnt(5), INT_MAX);
    // A negative step is allowed and has no floor: 0 - 3 is kept as -3.
    User::IncreaseSkinCnt(6, -3);
    EXPECT_EQ(User::GetSkinCnt(6), -3);
}

class UserBadIds : public UserTest, public ::testing::WithParamInterface<int> {};

TEST_P(UserBadIds, ReadAsNothingAndChangeNothing) {
    const int id = GetParam();
    // Starts from a saved, clean profile, so the dirty check at the end covers all the calls in
    // between.
    User::Init();
    EXPECT_EQ(User::GetSkinCnt(id), 0);
    EXPECT_FALSE(User::IsSkinFound(id));
    EXPECT_FALSE(User::IsSkinUnlocked(id));
    EXPECT_EQ(User::GetBannerCount(id), 0);
    EXPECT_EQ(User::GetDailyBannerCount(id), 0);
    User::IncreaseSkinCnt(id, 1);
    User::SetSkinFound(id);
    User::SetSkinUnlocked(id);
    User::IncreaseBannerCount(id);
    EXPECT_FALSE(User::IsDirty());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "id: " + std::to_string(id)));
}

// 1024 is the first id above the bound that also cuts long lists on load. INT_MAX matters because
// a list size of id + 1 would overflow.
INSTANTIATE_TEST_SUITE_P(User, UserBadIds, ::testing::Values(-1, INT_MIN, 1024, INT_MAX),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param); });

TEST_F(UserTest, BannerCountsCountTotalAndToday) {
    User::Init();
    User::IncreaseBannerCount(3);
    User::IncreaseBannerCount(3);
    EXPECT_EQ(User::GetBannerCount(3), 2);
    EXPECT_EQ(User::GetDailyBannerCount(3), 2);
    EXPECT_EQ(User::GetBannerCount(4), 0);
    EXPECT_EQ(User::GetBannerCount(11), 0);  // beyond the list
}

struct DayChange {
    const char* name;
    Quillnest::Core::LocalDateTime later;
    int32_t dailyAfter;
};

class UserDailyBanner : public UserTest, public ::testing::WithParamInterface<DayChange> {};

TEST_P(UserDailyBanner, StartsOverOnlyOnAnotherDate) {
    const DayChange c = GetParam();
    clock_.now = {2024, 6, 15, 23, 59, 0};
    User::IncreaseBannerCount(1);
    // Clears the dirty flag, so the check after the clock moves sees only what the read itself
    // changed.
    ASSERT_TRUE(User::Save());

    clock_.now = c.later;
    // The getter is what notices the new date: it sets the daily count back to 0 and marks the
    // profile dirty.
    EXPECT_EQ(User::GetDailyBannerCount(1), c.dailyAfter) << c.name;
    EXPECT_EQ(User::IsDirty(), c.dailyAfter == 0) << c.name;  // a new day is stored at once
    User::IncreaseBannerCount(1);
    // On the same day the count goes from 1 to 2; on another date it goes from 0 to 1. The total
    // is 2 either way.
    EXPECT_EQ(User::GetDailyBannerCount(1), c.dailyAfter + 1) << c.name;
    EXPECT_EQ(User::GetBannerCount(1), 2) << c.name;
}

// The next-day case is only 61 seconds later, so the date decides and not the time passed. The
// next-month case has the same day number and the next-year case the same day and month, so the
// full date has to be compared.
INSTANTIATE_TEST_SUITE_P(User, UserDailyBanner,
                         ::testing::Values(DayChange{"same day", {2024, 6, 15, 23, 59, 59}, 1},
                                           DayChange{"next day", {2024, 6, 16, 0, 0, 1}, 0},
                                           DayChange{
                                               "same day of the next month", {2024, 7, 15, 12, 0, 0}, 0},
                                           DayChange{"same date a year later", {2025, 6, 15, 12, 0, 0}, 0}),
                         [](const auto& info) {
                             // Spaces are not allowed in GoogleTest parameter names.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(UserTest, DailyCountOfAnOlderProfileStartsOverOnce) {
    // Older profiles kept only the day of the month (14 here); the count of that
    // day cannot be told from one of a month ago, so it starts over, once.
    clock_.now = {2024, 6, 14, 10, 0, 0};
    PlaceProfile(Fixture("original_profile.json"));
    // Starting over touches the daily count only; the total of 7 from the file stays.
    EXPECT_EQ(User::GetDailyBannerCount(1), 0);
    EXPECT_EQ(User::GetBannerCount(1), 7);
    // Counts 1 for today and leaves a full date in the profile, so the read after the reload finds
    // the same day and keeps the 1.
    User::IncreaseBannerCount(1);
    ASSERT_TRUE(User::Save());
    User::Unload();
    EXPECT_EQ(User::GetDailyBannerCount(1), 1);
    // The date is stored as year * 10000 + month * 100 + day, here 20240000 + 600 + 14, which
    // tells apart equal day numbers of different months.
    EXPECT_EQ(WrittenProfile()["banner_daily_time"][1], 20240614);
}

}  // namespace
