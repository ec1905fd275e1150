/*
 * Checks what a ShopItem does with its columns: numbers become enum members, rows are gathered
 * into one list per category pair, and ids lead to the skin, weapon or price group they name.
 * Tests build table text with Row and ParseShop, let DataBase parse it, then read rows back by id
 * or key and lists through Ids. Row and list must stay in step when a row is replaced, so several
 * tests parse the same id twice. The tables live in shared static storage, which the base fixture
 * empties around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "data/statics/StaticsTest.h"
#include "kit/text/CompositeFormat.h"
#include "support/CaseName.h"

namespace {

using namespace Quillnest::Statics;

class ShopItemTest : public statics_test::StaticsTest {
  protected:
    // Turns a list into its ids for easy comparison. A missing list and an empty one both give an
    // empty vector, so tests that care about null ask GetShopItemList directly.
    static std::vector<int> Ids(EShopMainCategory main, EShopSubCategory sub) {
        std::vector<int> out;
        if (const auto* list = ShopItem::GetShopItemList(main, sub))
            for (const ShopItem* item : *list) out.push_back(item->id);
        return out;
    }
    // The arguments follow the order id, main category, sub category, cost type, so Row(5, 1, 1,
    // 2) is item 5 under Skin and Normal with a random group cost.
    static std::string Row(int id, int main, int sub, int costType, int cost = 0, int itemId = 0) {
        // Doubled braces are literal ones in the format text, so the row comes out wrapped in a
        // single pair.
        return Quillnest::Util::Format(
            R"({{"id": {0}, "main_category": {1}, "sub_category": {2}, "cost_type": {3}, "cost": {4}, "item_id": {5}}})",
            id, main, sub, costType, cost, itemId);
    }
    // Puts a row with id 0 and an empty key in front of the given ones. Both columns appear there,
    // in contrast to the key-only table tested further down.
    static void ParseShop(const std::vector<std::string>& rows) {
        std::string text = R"([{"id": 0, "key": ""})";
        for (const std::string& r : rows) text += ", " + r;
        DataBase::Parse<ShopItem>(text + "]");
    }
};

struct EnumCase {
    int main, sub, costType;
    EShopMainCategory expectedMain;
    EShopSubCategory expectedSub;
    EShopCostType expectedCost;
};

// Takes the parameter through WithParamInterface, because ShopItemTest already derives from the
// test base class and TestWithParam would bring in a second copy of it.
class ShopItemEnumTest : public ShopItemTest, public ::testing::WithParamInterface<EnumCase> {};

TEST_P(ShopItemEnumTest, ColumnsBecomeEnumMembersOnlyWhenDefined) {
    const EnumCase& c = GetParam();
    ParseShop({Row(1, c.main, c.sub, c.costType)});
    const ShopItem* item = DataBase::Get<ShopItem>(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->MainCategoryEnum, c.expectedMain);
    EXPECT_EQ(item->SubCategoryEnum, c.expectedSub);
    EXPECT_EQ(item->CostTypeEnum, c.expectedCost);
}

// The last two cases hold numbers with no member, such as 7, 5 and -1, which become Unknown
// instead of being cast as they are. Cost type 99 is defined, although it lies far from the
// others.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopItemEnumTest,
    ::testing::Values(
        EnumCase{1, 1, 1, EShopMainCategory::Skin, EShopSubCategory::Normal, EShopCostType::Coin},
        EnumCase{2, 2, 2, EShopMainCategory::Weapon, EShopSubCategory::Special, EShopCostType::RandomGroup},
        EnumCase{0, 0, 3, EShopMainCategory::Unknown, EShopSubCategory::Unknown, EShopCostType::Ads},
        EnumCase{1, 1, 4, EShopMainCategory::Skin, EShopSubCategory::Normal, EShopCostType::ShadowReward},
        EnumCase{1, 1, 99, EShopMainCategory::Skin, EShopSubCategory::Normal, EShopCostType::ComingSoon},
        EnumCase{1, 1, 5, EShopMainCategory::Skin, EShopSubCategory::Normal, EShopCostType::Unknown},
        EnumCase{7, 3, -1, EShopMainCategory::Unknown, EShopSubCategory::Unknown, EShopCostType::Unknown}),
    [](const auto& info) {
        // The index keeps the names distinct even where two cases share column values.
        return testing_support::CaseName(info.index, "main", info.param.main, "sub", info.param.sub, "cost",
                                         info.param.costType);
    });

TEST_F(ShopItemTest, CategoryListsKeepTableOrderPerPair) {
    ParseShop({Row(5, 1, 1, 2), Row(3, 2, 1, 2), Row(4, 1, 2, 3), Row(1, 1, 1, 2)});
    // Item 5 stands before item 1 because the list follows the table, not the ids; the rows of
    // other pairs in between leave no trace.
    EXPECT_EQ(Ids(EShopMainCategory::Skin, EShopSubCategory::Normal), (std::vector<int>{5, 1}));
    EXPECT_EQ(Ids(EShopMainCategory::Weapon, EShopSubCategory::Normal), std::vector<int>{3});
    EXPECT_EQ(Ids(EShopMainCategory::Skin, EShopSubCategory::Special), std::vector<int>{4});
    EXPECT_EQ(ShopItem::GetShopItemList(EShopMainCategory::Weapon, EShopSubCategory::Special), nullptr);
}

TEST_F(ShopItemTest, UnknownMainCategoryIsListedUnderUnknownAndSellsNothing) {
    DataBase::Parse<CharacterSkin>(
        R"([{"id": 0}, {"id": 3, "name": "Knight", "thumbnail": "t", "resource_path": "r"}])");
    // Main category 7 has no member while sub category 2 does, so only the first half of the pair
    // falls back to Unknown. Skin 3 exists, which shows that the empty results below come from the
    // category and not from a missing row.
    ParseShop({Row(1, 7, 2, 2, 0, 3)});
    EXPECT_EQ(Ids(EShopMainCategory::Unknown, EShopSubCategory::Special), std::vector<int>{1});
    const ShopItem* item = DataBase::Get<ShopItem>(1);
    EXPECT_EQ(item->Item(), nullptr);
    EXPECT_EQ(item->ItemName(), "");
    EXPECT_EQ(item->ThumbnailPath(), "");
    EXPECT_EQ(item->ResourcePath(), "");
}

TEST_F(ShopItemTest, ReplacedRowTakesItsPlaceInTheListInsteadOfAppearingTwice) {
    // The third row reuses id 1 with cost type 3 and cost 4. The list stays at two entries, and
    // the first one now reads as Ads.
    ParseShop({Row(1, 1, 1, 2, 1), Row(2, 1, 1, 2, 1), Row(1, 1, 1, 3, 4)});
    EXPECT_EQ(Ids(EShopMainCategory::Skin, EShopSubCategory::Normal), (std::vector<int>{1, 2}));
    const auto* list = ShopItem::GetShopItemList(EShopMainCategory::Skin, EShopSubCategory::Normal);
    // The list must hold the very row that DataBase returns; a pointer to the replaced one would
    // show old values.
    EXPECT_EQ((*list)[0], DataBase::Get<ShopItem>(1));
    EXPECT_EQ((*list)[0]->CostTypeEnum, EShopCostType::Ads);
}

TEST_F(ShopItemTest, ReplacedRowInAnotherCategoryMovesThere) {
    ParseShop({Row(1, 1, 1, 2), Row(2, 1, 1, 2)});
    // The second text names only item 1. Item 2 stays in its list, so parsing adds to the table
    // and does not clear it first.
    ParseShop({Row(1, 2, 1, 2)});
    EXPECT_EQ(Ids(EShopMainCategory::Skin, EShopSubCategory::Normal), std::vector<int>{2});
    EXPECT_EQ(Ids(EShopMainCategory::Weapon, EShopSubCategory::Normal), std::vector<int>{1});
}

TEST_F(ShopItemTest, SecondParseOfTheSameTableDoesNotDoubleTheLists) {
    const std::vector<std::string> rows{Row(1, 1, 1, 2), Row(2, 1, 1, 2)};
    ParseShop(rows);
    ParseShop(rows);
    EXPECT_EQ(Ids(EShopMainCategory::Skin, EShopSubCategory::Normal), (std::vector<int>{1, 2}));
}

// The first row has a key but no id, and the table then goes by key alone. Red and blue share id 7
// and both stay; the second red replaces the first in its place and brings cost 5; the row with an
// empty key joins nothing. That leaves two entries.
TEST_F(ShopItemTest, InATableByKeyOnlyRowsAreTheirKeysNotTheirIds) {
    DataBase::Parse<ShopItem>(R"([{"key": ""},
        {"id": 7, "key": "red", "main_category": 1, "sub_category": 1},
        {"id": 7, "key": "blue", "main_category": 1, "sub_category": 1},
        {"id": 8, "key": "red", "main_category": 1, "sub_category": 1, "cost": 5},
        {"id": 9, "key": "", "main_category": 1, "sub_category": 1}])");
    const auto* list = ShopItem::GetShopItemList(EShopMainCategory::Skin, EShopSubCategory::Normal);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], DataBase::Get<ShopItem>("red"));
    EXPECT_EQ((*list)[0]->cost, 5);
    EXPECT_EQ((*list)[1], DataBase::Get<ShopItem>("blue"));
}

TEST_F(ShopItemTest, RowsWithoutAPositiveIdJoinNoList) {
    // One row has id 0 and the other -2. The first can still be reached by its key, so being left
    // out of the lists does not mean being dropped from the table.
    ParseShop({R"({"id": 0, "key": "zero", "main_category": 1, "sub_category": 1})", Row(-2, 1, 1, 2)});
    EXPECT_EQ(ShopItem::GetShopItemList(EShopMainCategory::Skin, EShopSubCategory::Normal), nullptr);
    EXPECT_NE(DataBase::Get<ShopItem>("zero"), nullptr);
}

TEST_F(ShopItemTest, SellsTheSkinOrTheWeaponItNames) {
    DataBase::Parse<CharacterSkin>(
        R"([{"id": 0}, {"id": 3, "name": "Knight", "thumbnail": "Thumbs/Knight", "resource_path": "Skins/Knight"}])");
    DataBase::Parse<CharacterWeapon>(R"([{"id": 0}, {"id": 3, "name": "Axe", "thumbnail": "Thumbs/Axe",
        "resource_path_left": "Weapons/Axe_L", "resource_path_right": "Weapons/Axe_R"}])");
    // Both items carry item_id 3; the main category alone decides whether that means the knight or
    // the axe.
    ParseShop({Row(1, 1, 1, 2, 1, 3), Row(2, 2, 1, 2, 1, 3)});
    const ShopItem* skin = DataBase::Get<ShopItem>(1);
    const ShopItem* weapon = DataBase::Get<ShopItem>(2);
    EXPECT_EQ(skin->ItemName(), "Knight");
    EXPECT_EQ(skin->ThumbnailPath(), "Thumbs/Knight");
    EXPECT_EQ(skin->ResourcePath(), "Skins/Knight");
    EXPECT_EQ(weapon->ItemName(), "Axe");
    // A weapon has a path for each hand, and the left one stands for the item.
    EXPECT_EQ(weapon->ResourcePath(), "Weapons/Axe_L");
    EXPECT_EQ(weapon->Item(), DataBase::Get<CharacterWeapon>(3));
}

TEST_F(ShopItemTest, ItemMissingAtFirstReadIsFoundOnceItsTableArrives) {
    ParseShop({Row(1, 1, 1, 2, 1, 9)});
    const ShopItem* item = DataBase::Get<ShopItem>(1);
    // This read comes before the skin table exists. Its empty result must not be remembered, or
    // the name would stay blank after the table arrives.
    EXPECT_EQ(item->ItemName(), "");
    DataBase::Parse<CharacterSkin>(R"([{"id": 0}, {"id": 9, "name": "Late"}])");
    EXPECT_EQ(item->ItemName(), "Late");
}

TEST_F(ShopItemTest, RandomGroupItemNamesItsPriceGroup) {
    DataBase::Parse<ShopCostGroup>(R"([{"id": 0}, {"id": 2, "cost": 750}])");
    // The fifth argument is the cost, used here as a group id: item 1 points at group 2 and item 2
    // at group 5.
    ParseShop({Row(1, 1, 1, 2, 2), Row(2, 1, 1, 2, 5)});
    ASSERT_NE(DataBase::Get<ShopItem>(1)->ShopCostGroup(), nullptr);
    EXPECT_EQ(DataBase::Get<ShopItem>(1)->ShopCostGroup()->cost, 750);
    EXPECT_EQ(DataBase::Get<ShopItem>(2)->ShopCostGroup(), nullptr);  // group 5 does not exist
    EXPECT_FALSE(Logged(engine::LogLevel::Error, ""));
}

TEST_F(ShopItemTest, AskingTheGroupOfAnItemThatDoesNotUseOneLogsItsId) {
    DataBase::Parse<ShopCostGroup>(R"([{"id": 0}, {"id": 2, "cost": 750}])");
    // Cost is 2 and group 2 exists, but cost type 1 is Coin, so the number is an amount and must
    // not be looked up as a group.
    ParseShop({Row(14, 1, 1, 1, 2)});
    EXPECT_EQ(DataBase::Get<ShopItem>(14)->ShopCostGroup(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "[ShopItem.ShopCostGroup] 이 아이템은 랜덤그룹을 사용하지 않습니다. id: 14"));
}

}  // namespace
