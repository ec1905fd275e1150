// The tables the game ships, loaded through the real loader: every key the code
// names resolves, and the content holds together (items sell real rows, prices
// rise, the colour wheel has its eight pieces).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json/LenientValue.h"
#include "data/locale/LocaleKey.h"
#include "data/locale/Localize.h"
#include "data/statics/CharacterColor.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/Helper.h"
#include "data/statics/Locale.h"
#include "data/statics/Parser.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/RemoteConfigExtension.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "data/statics/StaticsTest.h"
#include "data/statics/Upgrade.h"
#include "engine/Resources.h"

namespace {

using namespace Quillnest::Statics;
using Quillnest::Util::IntValue;

// Loads the shipped assets anew for each test through the plain Parser, so every test sees the
// full set of tables.
class ShippedTablesTest : public statics_test::StaticsTest {
  protected:
    // The order matters: the base SetUp resets engine and tables, then the root is set, and only
    // then does the load run, since it reads from that root.
    void SetUp() override {
        StaticsTest::SetUp();
        engine::Resources::SetRoots({KESTRUN_SOURCE_ASSETS});
        Helper::Init(std::make_shared<Parser>())->Load([this](bool ok) { loaded_ = ok; });
    }
    // A missing row or an empty value comes out as 0, so an expectation of a positive number also
    // fails when the key is absent.
    static int Config(const char* key) { return IntValue(RemoteConfigExtension::GetRemoteConfigValue(key)); }
    // Starts as false, so a load that does not report back counts as failed.
    bool loaded_ = false;
};

TEST_F(ShippedTablesTest, LoadCleanly) {
    EXPECT_TRUE(loaded_);
    // Relies on the log levels being ordered by severity: everything below Warning is accepted,
    // and a single warning from any table fails the test with its message.
    for (const auto& e : logs_) EXPECT_LT(e.level, engine::LogLevel::Warning) << e.message;
}

TEST_F(ShippedTablesTest, VersionsListEveryTableTheParserReads) {
    const auto versions = nlohmann::json::parse(Helper::singleton()->staticVersions());
    std::set<std::string> listed;
    for (const auto& [name, version] : versions.items()) listed.insert(name);
    const std::set<std::string> known(Parser::TableNames.begin(), Parser::TableNames.end());
    // Comparing whole sets catches both directions: a table the parser knows but the versions
    // omit, and a listed name the parser has no use for. Order plays no part here.
    EXPECT_EQ(listed, known);
}

TEST_F(ShippedTablesTest, EveryRemoteConfigKeyHasARow) {
    for (const char* key : RemoteConfig::AllKeys) EXPECT_NE(DataBase::Get<RemoteConfig>(key), nullptr) << key;
}

TEST_F(ShippedTablesTest, RemoteConfigValuesConvertAsTheirReadersExpect) {
    EXPECT_NE(Config(RemoteConfig::ENABLE_INTERSTITIAL), 0);
    EXPECT_GE(Config(RemoteConfig::INTERSTIAL_START_LEVEL), 1);
    EXPECT_GE(Config(RemoteConfig::INTERSTIAL_INTERVAL), 10);
    // This value is a pair of numbers split by a semicolon. In "60;2", for example, the semicolon
    // is at index 2, so the parts read are "60" and "2".
    const std::string window =
        RemoteConfigExtension::GetRemoteConfigValue(RemoteConfig::INTERSTIAL_N_SEC_N_SHOW);
    const size_t semicolon = window.find(';');
    // Stops the test here, because without a semicolon npos + 1 wraps to 0 and both substr calls
    // would return the whole text, letting a single number pass as a pair.
    ASSERT_NE(semicolon, std::string::npos) << window;
    EXPECT_GT(IntValue(window.substr(0, semicolon)), 0);
    EXPECT_GT(IntValue(window.substr(semicolon + 1)), 0);
    // Read as a float so that a fraction such as 0.5 is not cut to 0.
    EXPECT_GT(Quillnest::Util::FloatValue(RemoteConfigExtension::GetRemoteConfigValue(
                  RemoteConfig::BATTLECONFIG_ENDGAME_CONST_VALUE)),
              0.f);
    EXPECT_GT(Config(RemoteConfig::BATTLECONFIG_BOSSKILL_BONUS_DIA), 0);
    EXPECT_GT(Config(RemoteConfig::SHOP_SKIN_ADS_REWARDCOIN), 0);
    EXPECT_GT(Config(RemoteConfig::SHOP_WEAPON_ADS_REWARDCOIN), 0);
    EXPECT_GE(Config(RemoteConfig::UPGRADE_OPEN_STAGE), 1);
}

TEST_F(ShippedTablesTest, StarterPackNamesRowsTheShopSells) {
    EXPECT_NE(DataBase::Get<CharacterColor>(Config(RemoteConfig::STARTERPACK_COLOR)), nullptr);
    const int skin = Config(RemoteConfig::STARTERPACK_SKIN);
    const int weapon = Config(RemoteConfig::STARTERPACK_WEAPON);
    ASSERT_NE(DataBase::Get<CharacterSkin>(skin), nullptr);
    ASSERT_NE(DataBase::Get<CharacterWeapon>(weapon), nullptr);
    // Both the category and the id must match, because skins and weapons are separate tables in
    // which the same id can name different things.
    auto sold = [](EShopMainCategory main, int itemId) {
        for (const ShopItem* item : DataBase::GetValues<ShopItem>(DataBase::TYPE_BY::ID))
            if (item->MainCategoryEnum == main && item->item_id == itemId) return true;
        return false;
    };
    EXPECT_TRUE(sold(EShopMainCategory::Skin, skin));
    EXPECT_TRUE(sold(EShopMainCategory::Weapon, weapon));
}

TEST_F(ShippedTablesTest, EveryLocaleKeyHasATextInEveryShippedLanguage) {
    // A language ships once any text is written in its column.
    std::vector<SystemLanguage> shipped;
    // Goes through the raw enum numbers and skips those that ToSystemLanguage does not map to a
    // language.
    for (int raw = 0; raw <= 43; ++raw) {
        const auto language = ToSystemLanguage(raw);
        if (!language) continue;
        for (const Locale* row : DataBase::GetValues<Locale>(DataBase::TYPE_BY::KEY)) {
            const std::string* text = LocaleColumn(*row, *language);
            // A language without a column of its own gives a null pointer and is passed over.
            if (text && !text->empty()) {
                shipped.push_back(*language);
                // One filled cell is enough; leaving the row loop here keeps the language from
                // being added again for each further row.
                break;
            }
        }
    }
    // Without these two checks an empty list of languages would let the loops below pass without
    // testing a single text.
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), SystemLanguage::English), shipped.end());
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), SystemLanguage::Korean), shipped.end());
    for (const char* key : LocaleKey::AllKeys) {
        const Locale* row = DataBase::Get<Locale>(key);
        ASSERT_NE(row, nullptr) << key;
        for (SystemLanguage language : shipped) {
            // Once a column holds one text it must hold them all: a language with a single
            // translated key fails here for each key still blank.
            EXPECT_FALSE(ExtensionMethod::Locale(key, language).empty())
                << key << " in language " << static_cast<int>(language);
        }
    }
    for (SystemLanguage language : shipped) {
        const std::string title = ExtensionMethod::Locale(LocaleKey::INGAME_STAGE_NUM, language);
        // The stage number is put in at {0}; a translation that drops the mark would show a title
        // without it.
        EXPECT_NE(title.find("{0}"), std::string::npos) << static_cast<int>(language);
    }
}

TEST_F(ShippedTablesTest, ColourWheelHasEightPiecesWithMaterials) {
    const auto colours = DataBase::GetValues<CharacterColor>(DataBase::TYPE_BY::ID);
    // Row count is asserted first, so the loop cannot pass on an empty or partly filled table.
    ASSERT_EQ(colours.size(), 8u);
    for (const CharacterColor* c : colours) {
        EXPECT_FALSE(c->name.empty()) << c->id;
        EXPECT_FALSE(c->resource_path.empty()) << c->id;
    }
}

TEST_F(ShippedTablesTest, ShopSellsRealSkinsAndWeaponsInEveryTab) {
    EXPECT_GE(DataBase::GetCount<CharacterSkin>(), 10);
    EXPECT_GE(DataBase::GetCount<CharacterWeapon>(), 10);
    // Filled across all category pairs and compared only after the loops, since a single tab need
    // not use every cost type.
    std::set<EShopCostType> costTypes;
    for (EShopMainCategory main : {EShopMainCategory::Skin, EShopMainCategory::Weapon}) {
        for (EShopSubCategory sub : {EShopSubCategory::Normal, EShopSubCategory::Special}) {
            const auto* list = ShopItem::GetShopItemList(main, sub);
            // A pair without items has no list at all, so the null check doubles as the check that
            // the tab is not empty.
            ASSERT_NE(list, nullptr) << static_cast<int>(main) << "/" << static_cast<int>(sub);
            for (const ShopItem* item : *list) {
                costTypes.insert(item->CostTypeEnum);
                EXPECT_FALSE(item->ItemName().empty()) << "shop item " << item->id;
                EXPECT_FALSE(item->ResourcePath().empty()) << "shop item " << item->id;
                EXPECT_FALSE(item->ThumbnailPath().empty()) << "shop item " << item->id;
                // For this cost type the cost column is not a price but the id of a ShopCostGroup
                // row, so it has to resolve there.
                if (item->CostTypeEnum == EShopCostType::RandomGroup) {
                    EXPECT_NE(DataBase::Get<ShopCostGroup>(item->cost), nullptr) << "shop item " << item->id;
                }
                // For these two the column is a plain amount, and zero would make no sense as one.
                if (item->CostTypeEnum == EShopCostType::Ads || item->CostTypeEnum == EShopCostType::Coin) {
                    EXPECT_GT(item->cost, 0) << "shop item " << item->id;
                }
            }
        }
    }
    // An exact match: a type that no item uses fails, and so does an item whose type is
    // ShadowReward or Unknown.
    EXPECT_EQ(costTypes, (std::set<EShopCostType>{EShopCostType::Coin, EShopCostType::RandomGroup,
                                                  EShopCostType::Ads, EShopCostType::ComingSoon}));
    // The random purchase button reads the first item of each page (six a page).
    for (EShopMainCategory main : {EShopMainCategory::Skin, EShopMainCategory::Weapon}) {
        // Not checked for null again, because the assertion in the loop above has already ended
        // the test if this list is missing.
        const auto* normal = ShopItem::GetShopItemList(main, EShopSubCategory::Normal);
        // Visits indexes 0, 6, 12 and so on. Inserting or removing one row shifts every later page
        // start, so another cost type may land there.
        for (size_t first = 0; first < normal->size(); first += 6)
            EXPECT_EQ((*normal)[first]->CostTypeEnum, EShopCostType::RandomGroup);
    }
}

TEST_F(ShippedTablesTest, UpgradePricesRiseLevelByLevelForAHundredStages) {
    const auto rows = DataBase::GetValues<Upgrade>(DataBase::TYPE_BY::ID);
    ASSERT_GE(rows.size(), 200u);
    long long previous = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Ties position to level: index 0 must be level 1 and index 199 level 200, so a gap, a
        // repeat or a swapped row shows up here.
        EXPECT_EQ(rows[i]->level, static_cast<int>(i) + 1);
        // Costs are texts with thousands separators; "1,250" becomes "1250" before it is
        // converted.
        std::string digits = rows[i]->cost;
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        const long long price = Quillnest::Util::LongValue(digits);
        // Starting from 0, this also requires the first price to be positive, and equal neighbours
        // fail because the rise must be strict.
        EXPECT_GT(price, previous) << "level " << rows[i]->level << " costs " << rows[i]->cost;
        previous = price;
    }
}

}  // namespace
