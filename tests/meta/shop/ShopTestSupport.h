// Shared by the shop model tests: an engine, a scratch data folder with a fresh
// profile, a small shop catalogue, a purchase manager that is not loaded yet, and
// a scripted video that the test answers by hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/profile/ProfileTestSupport.h"
#include "data/profile/User.h"
#include "data/profile/Utf16Base64.h"
#include "data/statics/CharacterSkin.h"
#include "data/statics/CharacterWeapon.h"
#include "data/statics/DataBase.h"
#include "data/statics/RemoteConfig.h"
#include "data/statics/ShopCostGroup.h"
#include "data/statics/ShopItem.h"
#include "engine/AtomicFile.h"
#include "engine/Random.h"
#include "meta/shop/PurchaseManager.h"
#include "meta/shop/ShopHelper.h"
#include "support/EngineFixture.h"

namespace shop_test {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Kestrun::Shop::PurchaseManager;
using Quillnest::Core::User;
using Quillnest::Statics::DataBase;
using Quillnest::Statics::ShopItem;

// Shop item ids of the catalogue below.
enum : int {
    SKIN_STARTER = 101,  // random group 1, sells skin 1 (the starter skin)
    SKIN_A = 102,        // random group 1
    SKIN_B = 103,        // random group 1
    SKIN_C = 104,        // random group 1
    SKIN_VIDEO = 105,    // 3 videos
    SKIN_COIN = 106,     // coin price: no purchase path
    SKIN_OTHER_GROUP = 107,
    SKIN_NO_GROUP = 108,  // names a price group that has no row
    WEAPON_STARTER = 201,
    WEAPON_A = 202,
    WEAPON_VIDEO = 203,   // 2 videos
    UNKNOWN_VIDEO = 301,  // of no main category, 1 video
};
inline constexpr int GROUP_1_PRICE = 100;
inline constexpr int GROUP_2_PRICE = 300;

inline void ParseCatalogue(const std::string& starterSkin = "1", const std::string& starterWeapon = "1") {
    DataBase::Parse<Quillnest::Statics::CharacterSkin>(R"([{"id": 0},
        {"id": 1, "name": "Starter"}, {"id": 2, "name": "Fox"}, {"id": 3, "name": "Owl"},
        {"id": 4, "name": "Bear"}, {"id": 5, "name": "Robot"}, {"id": 6, "name": "Ghost"},
        {"id": 7, "name": "Unsold"}, {"id": 8, "name": "Ninja"}])");
    DataBase::Parse<Quillnest::Statics::CharacterWeapon>(R"([{"id": 0},
        {"id": 1, "name": "Stick"}, {"id": 2, "name": "Sword"}, {"id": 3, "name": "Axe"}])");
    DataBase::Parse<Quillnest::Statics::ShopCostGroup>(R"([{"id": 0},
        {"id": 1, "cost": 100}, {"id": 2, "cost": 300}])");
    DataBase::Parse<ShopItem>(R"([{"id": 0, "key": ""},
        {"id": 101, "main_category": 1, "sub_category": 1, "cost_type": 2, "cost": 1, "item_id": 1},
        {"id": 102, "main_category": 1, "sub_category": 1, "cost_type": 2, "cost": 1, "item_id": 2},
        {"id": 103, "main_category": 1, "sub_category": 1, "cost_type": 2, "cost": 1, "item_id": 3},
        {"id": 104, "main_category": 1, "sub_category": 1, "cost_type": 2, "cost": 1, "item_id": 4},
        {"id": 105, "main_category": 1, "sub_category": 2, "cost_type": 3, "cost": 3, "item_id": 5},
        {"id": 106, "main_category": 1, "sub_category": 2, "cost_type": 1, "cost": 500, "item_id": 6},
        {"id": 107, "main_category": 1, "sub_category": 2, "cost_type": 2, "cost": 2, "item_id": 6},
        {"id": 108, "main_category": 1, "sub_category": 2, "cost_type": 2, "cost": 9, "item_id": 8},
        {"id": 201, "main_category": 2, "sub_category": 1, "cost_type": 2, "cost": 1, "item_id": 1},
        {"id": 202, "main_category": 2, "sub_category": 1, "cost_type": 2, "cost": 1, "item_id": 2},
        {"id": 203, "main_category": 2, "sub_category": 2, "cost_type": 3, "cost": 2, "item_id": 3},
        {"id": 301, "main_category": 7, "sub_category": 1, "cost_type": 3, "cost": 1, "item_id": 1}])");
    DataBase::Parse<Quillnest::Statics::RemoteConfig>(R"([{"key": "string"},
        {"key": "STARTERPACK_SKIN", "value": ")" + starterSkin +
                                                      R"("},
        {"key": "STARTERPACK_WEAPON", "value": ")" + starterWeapon +
                                                      R"("}])");
}

inline const ShopItem* Item(int id) {
    const ShopItem* item = DataBase::Get<ShopItem>(id);
    EXPECT_NE(item, nullptr) << "no shop item " << id;
    return item;
}

inline std::vector<const ShopItem*> Items(std::initializer_list<int> ids) {
    std::vector<const ShopItem*> out;
    for (int id : ids) out.push_back(Item(id));
    return out;
}

// A rewarded video the test answers: requests wait until Answer().
struct ScriptedVideo {
    std::vector<std::string> asked;  // item names, in order
    std::vector<PurchaseManager::DoneCallback> waiting;
    void Install() {
        PurchaseManager::SetVideoShower([this](const std::string& name, PurchaseManager::DoneCallback done) {
            asked.push_back(name);
            waiting.push_back(std::move(done));
        });
    }
    void Answer(bool watched) {
        ASSERT_FALSE(waiting.empty()) << "no video is waiting for an answer";
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(watched);
    }
};

class ShopTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        profile_.Open();
        DataBase::Reset();
        ParseCatalogue();
        PurchaseManager::Unload();
        Kestrun::Shop::ShopHelper::Reset();
        video_.Install();
        engine::Random::InitState(1234u);
    }
    void TearDown() override {
        PurchaseManager::SetVideoShower({});
        PurchaseManager::Unload();
        Kestrun::Shop::ShopHelper::Reset();
        DataBase::Reset();
        engine_.reset();
        profile_.Close();
        EngineTest::TearDown();
    }

    PurchaseManager& Manager() { return PurchaseManager::Instance(); }
    // A new process on the same data folder: the manager and the profile read
    // their files again.
    PurchaseManager& Restart() {
        PurchaseManager::Unload();
        profile_test::ScratchProfile::ResetUser();
        return PurchaseManager::Instance();
    }
    void GiveCoins(int coins) {
        User::SetCoin(coins);
        ASSERT_TRUE(User::Save());
    }

    bool Owned(int id) { return Manager().IsPurchasedItem(Item(id)); }
    std::vector<int> OwnedIds() {
        std::vector<int> out;
        for (const ShopItem* item : DataBase::GetValues<ShopItem>(DataBase::TYPE_BY::ID))
            if (Manager().IsPurchasedItem(item)) out.push_back(item->id);
        return out;
    }

    fs::path ShopPmPath() const { return profile_.dir / profile_test::HandEncode("shop_pm"); }
    fs::path BackupPath() const { return engine::AtomicFile::BackupPath(ShopPmPath()); }
    // The saved document of a file, or nothing when it is not in the scheme.
    static std::optional<Json> Decoded(const fs::path& p) {
        auto text = Quillnest::Core::ExtensionMethod::TryDecodeFromBase64(profile_test::Slurp(p));
        if (!text) return std::nullopt;
        Json doc = Json::parse(*text, nullptr, false);
        if (doc.is_discarded()) return std::nullopt;
        return doc;
    }
    // Puts a "shop_pm" on disk the way the scheme says, from its JSON text.
    void PlaceShopPm(const std::string& json) const {
        profile_test::Spit(ShopPmPath(), profile_test::HandEncode(json));
    }

    size_t CountLines(engine::LogLevel level, const std::string& part) const {
        size_t n = 0;
        for (const auto& e : logs_)
            if (e.level == level && e.message.find(part) != std::string::npos) ++n;
        return n;
    }

    profile_test::ScratchProfile profile_;
    ScriptedVideo video_;
};

}  // namespace shop_test
