// The purchase model: the starter pack, random purchase (its checks, its price,
// its uniform draw from the seeded source), purchase by video one video at a
// time, and equipping owned items into the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "meta/shop/ShopEquip.h"

namespace {

using namespace shop_test;
using Kestrun::Shop::ShopEquip::IsEquipped;
using Kestrun::Shop::ShopEquip::TryEquipItem;

// Drives the purchase manager through buying, video payments and equipping, and reads the outcome
// back from the manager, the profile, the save file and the log. A random purchase spends coins
// and gives ownership within the call; a video purchase waits until video_ answers and then adds
// one payment towards the item's target. Restart() and PurchaseManager::Unload() drop what is in
// memory, so that later checks see what was really saved. Parameterised suites cover the cases
// that differ only in their input and expected log line.
class PurchaseModelTest : public ShopTest {};

// ---- Starter pack ----

TEST_F(PurchaseModelTest, FreshProfileOwnsTheStarterSkinAndWeaponWithoutWritingAFile) {
    EXPECT_EQ(OwnedIds(), (std::vector<int>{SKIN_STARTER, WEAPON_STARTER}));
    // The pack is granted in memory only; the file first appears when something is bought.
    EXPECT_FALSE(fs::exists(ShopPmPath()));
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop."), 0u);
}

TEST_F(PurchaseModelTest, StarterPackIsGrantedOnceAndSavedOnceWithTheFirstPurchase) {
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A}), index));
    // The second purchase runs on a manager that read the pack from the file, so a repeated grant
    // would show up as a second record or as a payment of 2.
    Restart();
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_B}), index));

    const auto doc = Decoded(ShopPmPath());
    ASSERT_TRUE(doc.has_value());
    // Ids are saved as strings, so they are compared as text; each match adds 1.
    int starterRecords = 0;
    for (const Json& group : (*doc)["p"])
        for (const Json& record : group["d"]) starterRecords += record["i"] == std::to_string(SKIN_STARTER);
    EXPECT_EQ(starterRecords, 1);
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_STARTER))->AmountPayment, 1);
    EXPECT_EQ(User::Coin(), 1000 - 2 * GROUP_1_PRICE);
}

TEST_F(PurchaseModelTest, SavedUnfinishedRecordOfAStarterItemDoesNotTakeItAway) {
    // The record has a target of 1 and nothing paid, so read alone it would mean "not owned". The
    // grant has to complete such a record and not skip the item because a record exists.
    PlaceShopPm(R"({"p": [{"c": "1", "d": [{"i": "101", "c": "1", "p": "0"}]}]})");
    EXPECT_TRUE(Owned(SKIN_STARTER));
}

struct StarterCase {
    const char* name;
    const char* skin;
    const char* weapon;
    // Compared as a whole vector, so the ids must stand in the order OwnedIds() gives them.
    std::vector<int> owned;
    const char* line;  // expected error line part, or null for none
};

class StarterPackTest : public ShopTest, public ::testing::WithParamInterface<StarterCase> {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The tables are emptied and parsed again before the test body first reaches the manager,
        // because the pack is granted from the configuration loaded at that moment.
        DataBase::Reset();
        ParseCatalogue(GetParam().skin, GetParam().weapon);
    }
};

TEST_P(StarterPackTest, ConfigurationNamesTheStarterItems) {
    const StarterCase& c = GetParam();
    // This query has to come before the log checks: asking for ownership is what gets the pack
    // granted and its errors written.
    EXPECT_EQ(OwnedIds(), c.owned);
    if (c.line) {
        EXPECT_EQ(CountLines(engine::LogLevel::Error, c.line), 1u);
    } else {
        EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop."), 0u);
    }
}

// The configured values are item numbers, not shop ids: "2" for the skin gives SKIN_A. An item can
// fail in two ways: 99 has no item row at all, while 7 has a row but no shop item that sells it.
// Either way the other half of the pack is still granted.
INSTANTIATE_TEST_SUITE_P(
    Config, StarterPackTest,
    ::testing::Values(
        StarterCase{"Both", "2", "2", {SKIN_A, WEAPON_A}, nullptr},
        StarterCase{"NoSkinRow",
                    "99",
                    "1",
                    {WEAPON_STARTER},
                    "[Shop.PurchaseManager.AddStarterPack._Add] 해당 아이템을 찾을 수 없습니다. type: "
                    "CharacterSkin,  id: 99"},
        StarterCase{"SkinNotSold",
                    "7",
                    "1",
                    {WEAPON_STARTER},
                    "[Shop.PurchaseManager.AddStarterPack._Add] 해당 상점 아이템을 찾을 수 없습니다. type: "
                    "CharacterSkin,  itemId: 7"},
        StarterCase{"NoWeaponRow",
                    "1",
                    "",
                    {SKIN_STARTER},
                    "[Shop.PurchaseManager.AddStarterPack._Add] 해당 아이템을 찾을 수 없습니다. type: "
                    "CharacterWeapon,  id: 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchaseModelTest, NoShopTableMeansNoStarterPackAndNoLines) {
    // Only the configuration is parsed again, so a starter skin is named but there is no shop to
    // find it in. That state has to pass silently instead of being reported as a missing item.
    DataBase::Reset();
    DataBase::Parse<Quillnest::Statics::RemoteConfig>(R"([{"key": "string"},
        {"key": "STARTERPACK_SKIN", "value": "1"}])");
    Manager();
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop."), 0u);
}

// ---- Random purchase ----

struct RandomCase {
    const char* name;
    // Shop ids offered to the draw; the empty list stands for a group where everything is owned
    // already.
    std::vector<int> list;
    int coins;
    bool bought;
    const char* line;  // expected error line part, or null
};

class RandomPurchaseTest : public ShopTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomPurchaseTest, BuysOneListedItemForTheGroupPriceOrNothing) {
    const RandomCase& c = GetParam();
    GiveCoins(c.coins);
    std::vector<const ShopItem*> list;
    for (int id : c.list) list.push_back(Item(id));
    const std::vector<int> ownedBefore = OwnedIds();
    // OwnedIds() has already brought the manager up, so start-up errors fall into this baseline
    // and a silent refusal can be checked as "no new error line".
    const size_t errorsBefore = CountLines(engine::LogLevel::Error, "");

    // 42 is neither a valid position nor -1, so finding -1 later proves that a refusal writes the
    // output itself.
    int index = 42;
    const bool ok = Manager().TryBuyRandom(list, index);
    ASSERT_EQ(ok, c.bought);
    if (c.bought) {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(list.size()));
        EXPECT_TRUE(Owned(list[static_cast<size_t>(index)]->id));
        EXPECT_EQ(OwnedIds().size(), ownedBefore.size() + 1);
        EXPECT_EQ(User::Coin(), c.coins - GROUP_1_PRICE);
        EXPECT_FALSE(User::IsDirty()) << "the spent coins were not saved";
        EXPECT_TRUE(fs::exists(ShopPmPath()));
    } else {
        EXPECT_EQ(index, -1);
        EXPECT_EQ(OwnedIds(), ownedBefore);
        EXPECT_EQ(User::Coin(), c.coins);
        // A refused purchase saves nothing, not even the starter pack that so far lives only in
        // memory.
        EXPECT_FALSE(fs::exists(ShopPmPath()));
        if (c.line)
            EXPECT_EQ(CountLines(engine::LogLevel::Error, c.line), 1u);
        else
            EXPECT_EQ(CountLines(engine::LogLevel::Error, ""), errorsBefore);
    }
}

// One unfit entry refuses the whole list; the draw does not fall back to the remaining items. A
// single owned item or a second price group is enough. The price is a closed limit: exactly
// GROUP_1_PRICE buys, one coin less does not. Refusals a player can run into, such as too few
// coins, stay silent, while lists that should not have been offered log an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomPurchaseTest,
    ::testing::Values(
        RandomCase{"EnoughCoins", {SKIN_A, SKIN_B, SKIN_C}, 1000, true, nullptr},
        RandomCase{"ExactlyThePrice", {SKIN_A}, GROUP_1_PRICE, true, nullptr},
        RandomCase{"TooFewCoins", {SKIN_A, SKIN_B}, GROUP_1_PRICE - 1, false, nullptr},
        RandomCase{"OneListedItemOwned", {SKIN_A, SKIN_STARTER}, 1000, false, nullptr},
        RandomCase{"TwoPriceGroups", {SKIN_A, SKIN_OTHER_GROUP}, 1000, false, nullptr},
        RandomCase{"NothingUnownedLeft",
                   {},
                   1000,
                   false,
                   "[Shop.PurchaseManager.TryBuyRandom] 구매를 시도할 아이템 목록이 없습니다."},
        RandomCase{"VideoItem",
                   {SKIN_VIDEO},
                   1000,
                   false,
                   "[ShopItem.ShopCostGroup] 이 아이템은 랜덤그룹을 사용하지 않습니다. id: 105"},
        RandomCase{"CoinItem",
                   {SKIN_COIN},
                   1000,
                   false,
                   "[ShopItem.ShopCostGroup] 이 아이템은 랜덤그룹을 사용하지 않습니다. id: 106"},
        RandomCase{"PriceGroupMissing",
                   {SKIN_NO_GROUP},
                   1000,
                   false,
                   "[Shop.PurchaseManager.TryBuyRandom] 가격 그룹을 찾을 수 없습니다. id: 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchaseModelTest, BuyingUntilTheGroupIsOwnedThenNothingIsLeftToBuy) {
    GiveCoins(1000);
    std::vector<const ShopItem*> unowned = Items({SKIN_A, SKIN_B, SKIN_C});
    // A list holding an owned item is refused, so each bought item has to leave it before the next
    // call. The index is a position in the list just passed, which is why it fits erase()
    // directly: the rounds see 3, 2 and 1 items.
    while (!unowned.empty()) {
        int index = -1;
        ASSERT_TRUE(Manager().TryBuyRandom(unowned, index));
        unowned.erase(unowned.begin() + index);
    }
    EXPECT_EQ(User::Coin(), 1000 - 3 * GROUP_1_PRICE);
    int index = -1;
    EXPECT_FALSE(Manager().TryBuyRandom(Items({SKIN_A, SKIN_B, SKIN_C}), index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(User::Coin(), 1000 - 3 * GROUP_1_PRICE);
}

TEST_F(PurchaseModelTest, RandomPurchaseOwnsAnItemWhoseSavedTargetDiffersFromTheTable) {
    // The save asks for 4 payments for SKIN_A, where a purchase from the table's data is recorded
    // with a target of 1.
    PlaceShopPm(R"({"p": [{"c": "1", "d": [{"i": "102", "c": "4", "p": "0"}]}]})");
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A}), index));
    EXPECT_TRUE(Owned(SKIN_A)) << "coins were taken for an item that did not become owned";
    // Adding a single payment would leave 1 of 4 and the item unowned, so the purchase fills the
    // saved target completely.
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_A))->AmountPayment, 4);
}

// Over many purchases from a fresh shop each time, every one of three listed items
// is picked about a third of the time. The seed makes the counts fixed; the
// tolerance (about four standard deviations) only says how far from uniform is wrong.
TEST_F(PurchaseModelTest, RandomPurchaseIsUniformOverTheListedItems) {
    // With a chance of 1/3 the mean is 300 and the standard deviation sqrt(900 * 1/3 * 2/3), about
    // 14.1. Four of those are about 57, rounded up to 60, so counts from 241 to 359 pass.
    constexpr int kTrials = 900;
    const std::vector<const ShopItem*> list = Items({SKIN_A, SKIN_B, SKIN_C});
    std::map<int, int> picks;
    // Exactly enough for all trials: the zero balance at the end shows that each one was charged
    // once.
    GiveCoins(kTrials * GROUP_1_PRICE);
    for (int i = 0; i < kTrials; ++i) {
        // The manager's memory, the file and the backup all have to go. An item left owned by the
        // previous trial would make the next purchase refuse the list.
        PurchaseManager::Unload();
        fs::remove(ShopPmPath());
        fs::remove(BackupPath());
        int index = -1;
        ASSERT_TRUE(Manager().TryBuyRandom(list, index));
        ++picks[index];
    }
    // A key exists only once its index was drawn, so three keys mean that no item was left out.
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [index, count] : picks) {
        EXPECT_GT(count, kTrials / 3 - 60) << "index " << index;
        EXPECT_LT(count, kTrials / 3 + 60) << "index " << index;
    }
    EXPECT_EQ(User::Coin(), 0);
}

TEST_F(PurchaseModelTest, TheDrawComesFromTheSeededSource) {
    GiveCoins(1 << 20);
    // Same seed, same picks; the engine stream decides them.
    auto run = [this](uint32_t seed) {
        engine::Random::InitState(seed);
        std::vector<int> out;
        for (int i = 0; i < 12; ++i) {
            // Each round starts with nothing but the pack owned, so that it draws from the full
            // list of three.
            PurchaseManager::Unload();
            fs::remove(ShopPmPath());
            fs::remove(BackupPath());
            int index = -1;
            EXPECT_TRUE(Manager().TryBuyRandom(Items({SKIN_A, SKIN_B, SKIN_C}), index));
            out.push_back(index);
        }
        return out;
    };
    const std::vector<int> first = run(77u);
    EXPECT_EQ(run(77u), first);
    engine::Random::InitState(77u);
    std::vector<int> expected;
    // The expected picks come straight from the engine, one Range(0, 3) per purchase with the
    // upper bound excluded. They match only if a purchase, including the reload before it, takes
    // exactly one number from the stream; an extra draw would shift the later picks.
    for (int i = 0; i < 12; ++i) expected.push_back(engine::Random::Range(0, 3));
    EXPECT_EQ(first, expected);
}

// ---- Purchase by video ----

TEST_F(PurchaseModelTest, VideoItemIsOwnedAfterItsVideoCountAndEachVideoIsSaved) {
    const ShopItem* item = Item(SKIN_VIDEO);
    std::vector<bool> answers;
    for (int watched = 1; watched <= 3; ++watched) {
        Manager().TryBuyByAds(item, [&](bool ok) { answers.push_back(ok); });
        video_.Answer(true);
        EXPECT_EQ(Manager().GetPaymentData(item)->AmountPayment, watched);
        // This item's target is 3, so the first two videos leave it unowned.
        EXPECT_EQ(Manager().IsPurchasedItem(item), watched == 3);
        // Saved at once: a restart keeps the count.
        EXPECT_EQ(Restart().GetPaymentData(item)->AmountPayment, watched);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(video_.asked, (std::vector<std::string>{"Robot", "Robot", "Robot"}));
}

TEST_F(PurchaseModelTest, RefusedVideoPaysNothingAndAnswersFalse) {
    const ShopItem* item = Item(SKIN_VIDEO);
    std::vector<bool> answers;
    Manager().TryBuyByAds(item, [&](bool ok) { answers.push_back(ok); });
    video_.Answer(false);
    EXPECT_EQ(answers, std::vector<bool>{false});
    const auto* data = Manager().GetPaymentData(item);
    // Both outcomes are accepted: no record at all, or a record still at zero.
    EXPECT_TRUE(data == nullptr || data->AmountPayment == 0);
    EXPECT_FALSE(fs::exists(ShopPmPath()));
}

TEST_F(PurchaseModelTest, OwnedOrNonVideoItemsAnswerFalseWithoutAVideo) {
    for (int id : {SKIN_STARTER, SKIN_A, SKIN_COIN}) {
        std::vector<bool> answers;
        Manager().TryBuyByAds(Item(id), [&](bool ok) { answers.push_back(ok); });
        // No video_.Answer() is given in this loop, so the false has to come from within
        // TryBuyByAds itself.
        EXPECT_EQ(answers, std::vector<bool>{false}) << id;
    }
    // An owned video item too.
    for (int i = 0; i < 2; ++i) {
        // An empty callback is allowed, so the answer must not try to call it. The weapon's target
        // is 2, hence two rounds.
        Manager().TryBuyByAds(Item(WEAPON_VIDEO), {});
        video_.Answer(true);
    }
    ASSERT_TRUE(Owned(WEAPON_VIDEO));
    std::vector<bool> answers;
    Manager().TryBuyByAds(Item(WEAPON_VIDEO), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Counted over the whole test: the two videos that bought the weapon, and none for the four
    // refused calls.
    EXPECT_EQ(video_.asked.size(), 2u);
}

TEST_F(PurchaseModelTest, OneItemVideoAtATime) {
    std::vector<std::string> answers;
    Manager().TryBuyByAds(Item(SKIN_VIDEO), [&](bool ok) { answers.push_back(ok ? "skin yes" : "skin no"); });
    EXPECT_TRUE(Manager().IsVideoPending());
    Manager().TryBuyByAds(Item(WEAPON_VIDEO),
                          [&](bool ok) { answers.push_back(ok ? "weapon yes" : "weapon no"); });
    Manager().TryBuyByAds(Item(SKIN_VIDEO),
                          [&](bool ok) { answers.push_back(ok ? "again yes" : "again no"); });
    // The refusals arrive at once and in call order, while the first request is still open and has
    // added nothing. A second request for the same item is refused just like one for another item.
    EXPECT_EQ(answers, (std::vector<std::string>{"weapon no", "again no"}));
    EXPECT_EQ(video_.asked.size(), 1u);

    video_.Answer(true);
    EXPECT_FALSE(Manager().IsVideoPending());
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_VIDEO))->AmountPayment, 1);
    // The refused request left no trace, not even a record with zero paid.
    EXPECT_EQ(Manager().GetPaymentData(Item(WEAPON_VIDEO)), nullptr);

    Manager().TryBuyByAds(Item(WEAPON_VIDEO),
                          [&](bool ok) { answers.push_back(ok ? "weapon yes" : "weapon no"); });
    video_.Answer(true);
    EXPECT_EQ(answers.back(), "weapon yes");
    EXPECT_EQ(Manager().GetPaymentData(Item(WEAPON_VIDEO))->AmountPayment, 1);
}

TEST_F(PurchaseModelTest, VideoOfAnEndedEngineRunDoesNotBlockTheNextOne) {
    Manager().TryBuyByAds(Item(SKIN_VIDEO), {});
    ASSERT_TRUE(Manager().IsVideoPending());
    engine_.reset();  // the front end restarts; that request will never answer
    engine_ = std::make_unique<engine::Engine>();
    // The pending state counts only for the engine run that made the request. If it outlived that
    // run, its missing answer would block all later item videos.
    EXPECT_FALSE(Manager().IsVideoPending());
    std::vector<bool> answers;
    Manager().TryBuyByAds(Item(SKIN_VIDEO), [&](bool ok) { answers.push_back(ok); });
    // video_ still holds the first request and answers the oldest one first. The next Answer()
    // therefore goes to the ended run, and the one after it to the new request.
    EXPECT_EQ(video_.asked.size(), 2u);
    video_.Answer(false);  // the old request's answer, if it ever came, ends nothing
    EXPECT_TRUE(Manager().IsVideoPending());
    video_.Answer(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_VIDEO))->AmountPayment, 1);
}

// ---- Equipping ----

TEST_F(PurchaseModelTest, EquippingAnOwnedItemWearsItAndSavesTheProfile) {
    ASSERT_TRUE(TryEquipItem(Item(SKIN_STARTER)));
    ASSERT_TRUE(TryEquipItem(Item(WEAPON_STARTER)));
    EXPECT_TRUE(IsEquipped(Item(SKIN_STARTER)));
    // Equipping saves the profile itself; the caller has no save to make.
    EXPECT_FALSE(User::IsDirty());
    Restart();
    // The profile keeps the item's own number, 1, while the shop id of the same skin is 101.
    EXPECT_EQ(User::Skin(), 1);
    EXPECT_EQ(User::Item(), 1);
    EXPECT_TRUE(IsEquipped(Item(WEAPON_STARTER)));
    EXPECT_FALSE(IsEquipped(Item(WEAPON_A)));
}

TEST_F(PurchaseModelTest, UnownedItemIsNotEquipped) {
    // Wearing something first gives the refused call a value that it could wrongly replace.
    ASSERT_TRUE(TryEquipItem(Item(SKIN_STARTER)));
    EXPECT_FALSE(TryEquipItem(Item(SKIN_A)));
    EXPECT_EQ(User::Skin(), 1);
    EXPECT_EQ(CountLines(engine::LogLevel::Warning, "[Shop.ShopEquip.TryEquipItem]"), 1u);
}

TEST_F(PurchaseModelTest, OwnedItemOfNoCategoryIsNotEquipped) {
    // One video is enough to own this item, which gets it past the ownership check, so that only
    // its category can refuse it.
    Manager().TryBuyByAds(Item(UNKNOWN_VIDEO), {});
    video_.Answer(true);
    ASSERT_TRUE(Owned(UNKNOWN_VIDEO));
    EXPECT_FALSE(TryEquipItem(Item(UNKNOWN_VIDEO)));
    // -1 is the value with nothing equipped: owning the starter items does not put them on.
    EXPECT_EQ(User::Skin(), -1);
    EXPECT_EQ(User::Item(), -1);
    EXPECT_EQ(
        CountLines(
            engine::LogLevel::Error,
            "[Shop.UIMain.OnClickShopItemView] 지원하지 않는 카테고리의 아이템 입니다. mainCategory: 0"),
        1u);
}

}  // namespace
