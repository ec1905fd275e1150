// "shop_pm" on disk: its encoded scheme and layout, reading saved records
// (lenient numbers, repaired payments, records of items that are gone), recovery
// from a torn or garbage file through the kept backup, and a failed save that
// must leave the purchase undone and the coins unspent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "meta/shop/ShopEquip.h"

namespace {

using namespace shop_test;

// Follows the purchase save through writing, reloading, damage and a refused write. PlaceShopPm()
// puts a hand-made document in place before the manager loads, and Decoded() reads back what the
// manager wrote. The recovery tests buy twice so that a backup exists, damage the file and then
// restart. The failure tests block the path and check that ownership, coins and the answer to the
// caller all agree that nothing was paid.
class ShopPurchaseFileTest : public ShopTest {
  protected:
    // Makes the next atomic write of `path` fail: a folder stands where the file goes.
    static void BlockWrites(const fs::path& path) {
        // The file has to go first, since a folder cannot be created over it. The inner folder
        // keeps the blocker from being empty, so a plain remove() cannot clear it; tests that go
        // on afterwards use remove_all().
        fs::remove(path);
        fs::create_directories(path / "in-the-way");
    }
};

TEST_F(ShopPurchaseFileTest, FileIsTheEncodedDocumentWithNumbersAsStrings) {
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A}), index));
    Manager().TryBuyByAds(Item(WEAPON_VIDEO), {});
    video_.Answer(true);

    // In a group "c" is the category; in a record it is the target, with "p" the amount paid. The
    // unfinished weapon 203, at 1 of 2, is written too, and the starter items 101 and 201 are
    // saved along with the purchases.
    const Json expected = Json::parse(R"({"p": [
        {"c": "1", "d": [{"i": "101", "c": "1", "p": "1"}, {"i": "102", "c": "1", "p": "1"}]},
        {"c": "2", "d": [{"i": "201", "c": "1", "p": "1"}, {"i": "203", "c": "2", "p": "1"}]}]})");
    const auto written = Decoded(ShopPmPath());
    ASSERT_TRUE(written.has_value()) << "shop_pm is not Base64 of UTF-16LE JSON under its encoded name";
    EXPECT_EQ(*written, expected);
}

TEST_F(ShopPurchaseFileTest, OwnershipSurvivesARestart) {
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A, SKIN_B, SKIN_C}), index));
    Manager().TryBuyByAds(Item(SKIN_VIDEO), {});
    video_.Answer(true);
    const std::vector<int> owned = OwnedIds();
    // Two starter items and the one drawn; the video skin has 1 of 3 payments and does not count
    // yet.
    ASSERT_EQ(owned.size(), 3u);

    Restart();
    EXPECT_EQ(OwnedIds(), owned);
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_VIDEO))->AmountPayment, 1);
    EXPECT_EQ(User::Coin(), 1000 - GROUP_1_PRICE);
}

struct SavedCase {
    const char* name;
    const char* record;  // one entry of the skin group's "d"
    // The target expected after any repair, which can differ from the one in the record.
    int cost;
    int paid;
    bool owned;
    const char* warning;  // part of the expected warning line, or null
};

class SavedRecordTest : public ShopTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedRecordTest, SavedRecordOfTheVideoSkinReadsAs) {
    const SavedCase& c = GetParam();
    // The category is a bare number here, though the manager writes it as a string, so every case
    // also checks that both forms are read.
    PlaceShopPm(std::string(R"({ "p" : [ { "c" : 1 , "d" : [ )") + c.record + " ] } ] }");
    const auto* data = Manager().GetPaymentData(Item(SKIN_VIDEO));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Cost, c.cost);
    EXPECT_EQ(data->AmountPayment, c.paid);
    EXPECT_EQ(data->IsPurchased(), c.owned);
    if (c.warning)
        EXPECT_EQ(CountLines(engine::LogLevel::Warning, c.warning), 1u);
    else
        EXPECT_EQ(CountLines(engine::LogLevel::Warning, "[Shop."), 0u);
}

// The table's target for this skin is 3. A positive saved target is kept even when it differs, as
// with 5, while a missing or negative one is replaced by 3. The payment is then held between zero
// and the target: 9 of 3 becomes 3 and owned, -4 becomes 0. The text "two" reads as 0, which is in
// range, so it gives no warning.
INSTANTIATE_TEST_SUITE_P(
    Records, SavedRecordTest,
    ::testing::Values(
        SavedCase{"Strings", R"({"i": "105", "c": "3", "p": "2"})", 3, 2, false, nullptr},
        SavedCase{"JsonNumbers", R"({"i": 105, "c": 3, "p": 3})", 3, 3, true, nullptr},
        SavedCase{"SavedTargetWins", R"({"i": "105", "c": "5", "p": "5"})", 5, 5, true, nullptr},
        SavedCase{"MissingPaidIsZero", R"({"i": "105", "c": "3"})", 3, 0, false, nullptr},
        SavedCase{"OverpaidIsCappedAtTheTarget", R"({"i": "105", "c": "3", "p": "9"})", 3, 3, true,
                  "지불한 양이 범위를 벗어나"},
        SavedCase{"NegativePaidIsZero", R"({"i": "105", "c": "3", "p": "-4"})", 3, 0, false,
                  "지불한 양이 범위를 벗어나"},
        SavedCase{"MissingTargetTakesTheTables", R"({"i": "105", "p": "0"})", 3, 0, false,
                  "저장된 목표값이 올바르지 않아"},
        SavedCase{"NegativeTargetTakesTheTables", R"({"i": "105", "c": "-1", "p": "-1"})", 3, 0, false,
                  "저장된 목표값이 올바르지 않아"},
        SavedCase{"UnreadableNumberIsZero", R"({"i": "105", "c": "3", "p": "two"})", 3, 0, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPurchaseFileTest, RecordsOfItemsThatAreGoneAreDroppedAndNotWrittenAgain) {
    // Bad entries are skipped one at a time: 102 stands behind an unknown id and a value that is
    // no object, and is still read.
    PlaceShopPm(R"({"p": [{"c": "1", "d": [{"i": "999", "c": "1", "p": "1"}, "junk",
                                           {"i": "102", "c": "1", "p": "1"}]},
                          {"c": "5", "d": [{"i": "202", "c": "1", "p": "1"}]}, 7]})");
    EXPECT_TRUE(Owned(SKIN_A));
    // The record for 202 is fully paid, so only its unknown category 5 keeps the weapon from being
    // owned.
    EXPECT_FALSE(Owned(WEAPON_A)) << "a group of no known category was read";
    EXPECT_EQ(
        CountLines(engine::LogLevel::Error,
                   "[Shop.PaymentData.TryParse] 아이디에 해당하는 ShopItem 을 찾을 수 없습니다. id: 999"),
        1u);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop.PaymentData.TryParse] JsonClass 가 null 입니다."),
              1u);

    // Saving writes the records held in memory, so an entry dropped while loading disappears from
    // the file for good.
    ASSERT_TRUE(Manager().Save());
    EXPECT_EQ(Decoded(ShopPmPath())->dump().find("999"), std::string::npos);
}

// ---- Recovery ----

struct BrokenCase {
    const char* name;
    // Takes the good file's content and returns what to put in its place; only CutInHalf uses its
    // argument.
    std::function<std::string(const std::string& good)> breakIt;
};

class TornShopPmTest : public ShopTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(TornShopPmTest, BrokenFileIsMovedAsideAndTheBackupRead) {
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A}), index));  // kept as the backup
    // This save pushes the state with SKIN_A into the backup. SKIN_B is known only to the file
    // about to be broken, so the checks after recovery do not ask for it.
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_B}), index));
    ASSERT_TRUE(fs::exists(BackupPath()));
    const std::string good = profile_test::Slurp(ShopPmPath());
    profile_test::Spit(ShopPmPath(), GetParam().breakIt(good));
    const std::string broken = profile_test::Slurp(ShopPmPath());

    Restart();
    EXPECT_TRUE(Owned(SKIN_A));
    EXPECT_TRUE(Owned(SKIN_STARTER));
    const auto copies = engine::AtomicFile::BrokenCopies(ShopPmPath());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(profile_test::Slurp(copies.front()), broken) << "the broken file was not kept as it was";
    // The recovered state is the current file again.
    const auto rewritten = Decoded(ShopPmPath());
    ASSERT_TRUE(rewritten.has_value());
    // 102 is SKIN_A, searched with its quotes because ids are written as strings.
    EXPECT_NE(rewritten->dump().find("\"102\""), std::string::npos);
    // A recovery that works does not log this error; it is for the case where the backup cannot be
    // read either.
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop.PurchaseManager.Load]"), 0u);
}

// The cases fail at different stages: decoding, JSON parsing, and the check that the top level is
// an object. Padded Base64 has a length divisible by four, so half of it is even and the added 1
// makes it odd: 400 characters are cut to 201, which cannot be a complete text.
INSTANTIATE_TEST_SUITE_P(
    Breakage, TornShopPmTest,
    ::testing::Values(
        BrokenCase{"CutInHalf", [](const std::string& g) { return g.substr(0, g.size() / 2 + 1); }},
        BrokenCase{"Empty", [](const std::string&) { return std::string(); }},
        BrokenCase{"NotBase64", [](const std::string&) { return std::string("%%garbage%%"); }},
        BrokenCase{"NotJson", [](const std::string&) { return profile_test::HandEncode("{\"p\": ["); }},
        BrokenCase{"NotAnObject", [](const std::string&) { return profile_test::HandEncode("[1, 2, 3]"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPurchaseFileTest, BothUnreadableGiveTheStarterPackOneLineAndKeepBothFiles) {
    profile_test::Spit(ShopPmPath(), "not base64 at all");
    // The backup decodes correctly and fails only as JSON, so the two files are unreadable for
    // different reasons.
    profile_test::Spit(BackupPath(), profile_test::HandEncode("nonsense"));

    EXPECT_EQ(OwnedIds(), (std::vector<int>{SKIN_STARTER, WEAPON_STARTER}));
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop."), 1u);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop.PurchaseManager.Load]"), 1u);
    // The broken file was moved away, and the starter pack granted in its place is not written
    // yet.
    EXPECT_FALSE(fs::exists(ShopPmPath()));
    ASSERT_EQ(engine::AtomicFile::BrokenCopies(ShopPmPath()).size(), 1u);
    ASSERT_EQ(engine::AtomicFile::BrokenCopies(BackupPath()).size(), 1u);

    // The next purchase writes a new file beside the kept broken ones.
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A}), index));
    EXPECT_EQ(profile_test::Slurp(engine::AtomicFile::BrokenCopies(ShopPmPath()).front()),
              "not base64 at all");
    Restart();
    EXPECT_TRUE(Owned(SKIN_A));
}

// ---- A save that fails ----

TEST_F(ShopPurchaseFileTest, FailedSaveOfARandomPurchaseBuysNothingAndKeepsTheCoins) {
    GiveCoins(1000);
    // Loads the manager while the path is still free, so that only the save meets the folder and
    // not the load.
    Manager();
    BlockWrites(ShopPmPath());
    int index = 7;
    EXPECT_FALSE(Manager().TryBuyRandom(Items({SKIN_A, SKIN_B}), index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(Owned(SKIN_A));
    EXPECT_FALSE(Owned(SKIN_B));
    // The draw may have picked either skin, so both are checked for ownership; for SKIN_A not even
    // an empty record may remain.
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_A)), nullptr);
    EXPECT_EQ(User::Coin(), 1000);
    EXPECT_EQ(CountLines(engine::LogLevel::Error, "[Shop.PurchaseManager.TryBuyRandom] 구매를 저장하지 못해"),
              1u);

    // Once the file can be written again the purchase goes through.
    fs::remove_all(ShopPmPath());
    EXPECT_TRUE(Manager().TryBuyRandom(Items({SKIN_A, SKIN_B}), index));
    EXPECT_EQ(User::Coin(), 1000 - GROUP_1_PRICE);
}

TEST_F(ShopPurchaseFileTest, FailedSaveOfAWatchedVideoPaysNothing) {
    Manager().TryBuyByAds(Item(SKIN_VIDEO), {});
    video_.Answer(true);
    // With one payment already saved, undoing the failed one has to return to 1 and not delete the
    // record.
    ASSERT_EQ(Manager().GetPaymentData(Item(SKIN_VIDEO))->AmountPayment, 1);

    BlockWrites(ShopPmPath());
    std::vector<bool> answers;
    Manager().TryBuyByAds(Item(SKIN_VIDEO), [&](bool ok) { answers.push_back(ok); });
    video_.Answer(true);
    // The video was watched to the end, yet the caller hears false, because the answer reports the
    // saved payment and not the viewing.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Manager().GetPaymentData(Item(SKIN_VIDEO))->AmountPayment, 1);
}

TEST_F(ShopPurchaseFileTest, FailedProfileSaveLeavesTheEquippedItemAsItWas) {
    User::SetSkin(1);
    ASSERT_TRUE(User::Save());
    GiveCoins(1000);
    int index = -1;
    ASSERT_TRUE(Manager().TryBuyRandom(Items({SKIN_A}), index));
    // Only the profile is blocked; the purchase file was written before, so SKIN_A is owned and
    // the refusal comes from the profile save.
    BlockWrites(profile_.ProfilePath());
    EXPECT_FALSE(Kestrun::Shop::ShopEquip::TryEquipItem(Item(SKIN_A)));
    // The skin in memory goes back to 1 as well, so the game does not show an item that the
    // profile on disk lacks.
    EXPECT_EQ(User::Skin(), 1);
    fs::remove_all(profile_.ProfilePath());
}

}  // namespace
