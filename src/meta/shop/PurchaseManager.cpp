/*
 * Keeps the shop's ownership records in memory and in step with their save file. Instance makes
 * the manager and loads it, laying saved groups over the starter items. Both ways of buying end in
 * PayAndSave, which changes a record, writes the file and puts the record back if the write fails.
 * A random purchase takes its coins only after that, while a video purchase pays from a callback
 * that may run much later, so it looks up the current manager and uses a request number to tell
 * whose wait it ends.
 */
#include "meta/shop/PurchaseManager.h"

#include <optional>
#include <string>

#include "app/ads/AdsHelper.h"
#include "data/profile/FileSaveUtil.h"
#include "data/profile/User.h"
#include "data/statics/ShopCostGroup.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "kit/text/CompositeFormat.h"
#include "meta/shop/StarterPack.h"

namespace Kestrun::Shop {
namespace {

using Json = nlohmann::ordered_json;
using Quillnest::Core::FileLoadResult;
using Quillnest::Core::FileLoadStatus;
using Quillnest::Core::FileSaveUtil;
using Quillnest::Core::User;
using Quillnest::Statics::EShopCostType;
using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::ShopItem;

// Gives 0 while no engine is running, so requests made without one compare equal to each other.
uint64_t EngineSerial() {
    const engine::Engine* e = engine::Engine::Current();
    return e ? e->serial() : 0;
}

PurchaseManager*& InstanceSlot() {
    static PurchaseManager* instance = nullptr;  // process-wide; replaced only by Unload
    return instance;
}

// The function object is allocated once and never freed, so it outlives the destruction of other
// statics at exit.
PurchaseManager::VideoShower& VideoShowerSlot() {
    static PurchaseManager::VideoShower* shower = new PurchaseManager::VideoShower();
    return *shower;
}

void ShowItemVideo(const std::string& itemName, PurchaseManager::DoneCallback done) {
    // An empty std::function tests false, which is how setting an empty shower leads back to the
    // ads. Only one branch runs, so done is moved once.
    if (const auto& shower = VideoShowerSlot())
        shower(itemName, std::move(done));
    else
        QuillnestAssets::Common::AdsHelper::ShowRewardedVideo_ShopAdsItem(itemName, std::move(done));
}

std::optional<Json> ParseObject(const std::string& text) {
    // With exceptions turned off here, broken text gives a discarded value instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    // Every save writes the list of groups; a document without one is not ours,
    // and is kept aside rather than overwritten by the next purchase.
    if (auto groups = doc.find("p"); groups == doc.end() || !groups->is_array()) return std::nullopt;
    return doc;
}

}  // namespace

PurchaseManager& PurchaseManager::Instance() {
    PurchaseManager*& slot = InstanceSlot();
    if (!slot) {
        // The slot is filled before Load runs, so a call to Instance() from within Load finds this
        // manager instead of making a second one.
        slot = new PurchaseManager();
        slot->Load();
    }
    return *slot;
}

// References from Instance() and record pointers taken from the manager are dead after this and
// must be fetched again.
void PurchaseManager::Unload() {
    delete InstanceSlot();
    InstanceSlot() = nullptr;
}

void PurchaseManager::SetVideoShower(VideoShower shower) {
    VideoShowerSlot() = std::move(shower);
}

void PurchaseManager::Load() {
    groups_.clear();
    // Comes before the file is read, so the starter items are owned even when Load returns early
    // for a missing or unreadable save.
    starterItems_ = AddStarterPack(*this);

    std::optional<Json> document;
    const FileLoadResult read =
        FileSaveUtil::Read(FILE_NAME, true, true, [&document](const std::string& text) {
            // The result is assigned on each call, so a text that is turned down leaves no
            // document behind from an earlier one.
            document = ParseObject(text);
            return document.has_value();
        });
    if (read.status == FileLoadStatus::Unreadable)
        engine::Log::Error("[Shop.PurchaseManager.Load] shop_pm 을 읽을 수 없어 스타터팩만 가집니다.");
    if (read.status != FileLoadStatus::Ok || !document) return;
    ApplySaved(*document);

    // A saved record of a starter item replaces the starter record; the starter
    // items stay owned all the same.
    for (const ShopItem* item : starterItems_) GetOrCreateGroup(item->MainCategoryEnum).AddStarterPack(item);

    // What was recovered from the backup becomes the current file again at once.
    if (read.fromBackup) Save();
}

void PurchaseManager::ApplySaved(const Json& document) {
    auto groups = document.find("p");
    if (groups == document.end() || !groups->is_array()) return;
    for (const Json& element : *groups) {
        // An element that is not an object gets -1, which sends it into the same branch as an
        // unknown category.
        const int32_t categoryInt = element.is_object() ? ReadSavedInt(element, "c") : -1;
        if (!IsDefinedMainCategory(categoryInt)) {
            engine::Log::Error(
                "[Shop.PurchaseManager.Load] shop_pm holds a group of no known category; it is dropped. " +
                (element.is_object() ? "category: " + std::to_string(categoryInt)
                                     : std::string("not an object")));
            continue;
        }
        // Two saved elements of one category end up in the same group, where the later records
        // replace earlier ones with the same id.
        GetOrCreateGroup(static_cast<EShopMainCategory>(categoryInt)).TryParse(element);
    }
}

bool PurchaseManager::Save() const {
    Json groups = Json::array();
    for (const auto& group : groups_) groups.push_back(group->Serialize());
    Json document = Json::object();
    document["p"] = std::move(groups);
    if (FileSaveUtil::Save(FILE_NAME, document.dump(), true, true)) return true;
    engine::Log::Error("[Shop.PurchaseManager.Save] shop_pm 을 저장하지 못했습니다.");
    return false;
}

const PaymentDataGroup* PurchaseManager::GetGroup(EShopMainCategory mainCategory) const {
    for (const auto& group : groups_)
        if (group->MainCategoryEnum == mainCategory) return group.get();
    return nullptr;
}

PaymentDataGroup& PurchaseManager::GetOrCreateGroup(EShopMainCategory mainCategory) {
    for (const auto& group : groups_)
        if (group->MainCategoryEnum == mainCategory) return *group;
    // Groups are held by pointer, so references returned earlier stay valid when this vector
    // grows.
    groups_.push_back(std::make_unique<PaymentDataGroup>(mainCategory));
    return *groups_.back();
}

// Looking up a record never creates a group, unlike GetOrCreateGroup, so asking about an item
// leaves the next save unchanged.
PaymentData* PurchaseManager::GetPaymentData(const ShopItem* shopItem) {
    if (!shopItem) return nullptr;
    for (const auto& group : groups_)
        if (group->MainCategoryEnum == shopItem->MainCategoryEnum) return group->GetPaymentData(shopItem);
    return nullptr;
}

bool PurchaseManager::IsPurchasedItem(const ShopItem* shopItem) {
    const PaymentData* data = GetPaymentData(shopItem);
    return data && data->IsPurchased();
}

// Needs a non-null item. The amount is added to what was already paid and capped at the target, so
// one video pays 1 while a random purchase passes the whole target.
PaymentData* PurchaseManager::PayAndSave(const ShopItem* shopItem, int32_t amount, const char* operation) {
    PaymentDataGroup& group = GetOrCreateGroup(shopItem->MainCategoryEnum);
    const PaymentData* before = group.GetPaymentData(shopItem);
    // A copy is needed because before and data point to the same record once it exists. If 1 of 3
    // was paid and the save fails after a second payment, the copy brings back the 1.
    const std::optional<PaymentData> previous = before ? std::optional<PaymentData>(*before) : std::nullopt;
    PaymentData* data = group.AddNewData(shopItem);
    if (!data) return nullptr;
    data->IncreaseAmountPayment(amount);
    if (Save()) return data;

    // Not on disk means not bought: the record goes back to what it was.
    if (previous)
        *data = *previous;
    else
        group.Remove(shopItem->id);
    engine::Log::Error(Quillnest::Util::Format(
        "[Shop.PurchaseManager.{0}] 구매를 저장하지 못해 취소합니다. id: {1}", operation, shopItem->id));
    return nullptr;
}

bool PurchaseManager::TryBuyRandom(const std::vector<const ShopItem*>& itemList, int& purchasedIndex) {
    purchasedIndex = -1;
    if (itemList.empty()) {
        engine::Log::Error("[Shop.PurchaseManager.TryBuyRandom] 구매를 시도할 아이템 목록이 없습니다.");
        return false;
    }
    const ShopItem* first = itemList.front();
    if (!first) return false;
    const Quillnest::Statics::ShopCostGroup* price = first->ShopCostGroup();
    if (!price) {
        // Only a RandomGroup item is expected to have a price group, so other cost types are
        // refused without an error.
        if (first->CostTypeEnum == EShopCostType::RandomGroup)
            engine::Log::Error(Quillnest::Util::Format(
                "[Shop.PurchaseManager.TryBuyRandom] 가격 그룹을 찾을 수 없습니다. id: {0}", first->cost));
        return false;
    }
    // The first item is checked here too. One null, already owned or differently priced item
    // refuses the whole list, so the draw below can accept whatever it picks.
    for (const ShopItem* item : itemList) {
        if (!item || item->CostTypeEnum != EShopCostType::RandomGroup || item->cost != first->cost ||
            IsPurchasedItem(item))
            return false;
    }
    if (price->cost < 0) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Shop.PurchaseManager.TryBuyRandom] 가격이 올바르지 않습니다. group: {0}, cost: {1}", price->id,
            price->cost));
        return false;
    }
    if (User::Coin() < price->cost) return false;

    const int picked = engine::Random::Range(0, static_cast<int>(itemList.size()));
    const ShopItem* item = itemList[static_cast<size_t>(picked)];
    // The whole target of the record, which may be a saved one that differs from the table.
    const PaymentData* known = GetPaymentData(item);
    // This amount is not in coins. For items with cost 7 whose group price is 500, the record is
    // paid 7 of 7 and the user loses 500 coins.
    const int32_t amount = known ? known->Cost : item->cost;
    if (!PayAndSave(item, amount, "TryBuyRandom")) return false;

    purchasedIndex = picked;
    User::SetCoin(User::Coin() - price->cost);
    // A failure here does not undo the purchase: the item is already saved as owned and the call
    // still answers true.
    if (!User::Save())
        engine::Log::Error(
            "[Shop.PurchaseManager.TryBuyRandom] 프로필을 저장하지 못했습니다. 다음 저장 때 다시 씁니다.");
    return true;
}

bool PurchaseManager::IsVideoPending() const {
    return videoPending_ && videoEngineSerial_ == EngineSerial();
}

void PurchaseManager::TryBuyByAds(const ShopItem* shopItem, DoneCallback doneCallback) {
    // Captures doneCallback by reference, so it may be used only before the callback is moved into
    // the video's lambda below.
    auto answer = [&doneCallback](bool ok) {
        if (doneCallback) doneCallback(ok);
    };
    if (!shopItem || IsPurchasedItem(shopItem) || shopItem->CostTypeEnum != EShopCostType::Ads) {
        answer(false);
        return;
    }
    if (IsVideoPending()) {
        engine::Log::Warning("[Shop.PurchaseManager.TryBuyByAds] 다른 아이템 영상이 아직 끝나지 않았습니다.");
        answer(false);
        return;
    }
    // The pending state and request number are set before the video is shown, so that an answer
    // arriving during the call itself still finds them and ends the wait.
    videoPending_ = true;
    videoEngineSerial_ = EngineSerial();
    // Numbered across managers, so an answer meant for a manager that was replaced
    // never ends the wait of a new one.
    static uint64_t lastRequest = 0;
    const uint64_t request = ++lastRequest;
    videoRequest_ = request;
    ShowItemVideo(shopItem->ItemName(),
                  [shopItem, request, doneCallback = std::move(doneCallback)](bool watched) {
                      // The manager of now: a restart in between (tests) made a new one.
                      PurchaseManager& self = Instance();
                      // If request 4 answers while this manager waits for 5, the flag stays set;
                      // the payment below is still made for the video that was watched.
                      if (self.videoRequest_ == request) self.videoPending_ = false;
                      // An unwatched video stops at the first test and writes nothing. True means
                      // that this video was counted and saved, not that the item is owned: a
                      // target of 3 takes three of them.
                      bool paid = watched && self.PayAndSave(shopItem, 1, "TryBuyByAds") != nullptr;
                      if (doneCallback) doneCallback(paid);
                  });
}

}  // namespace Kestrun::Shop
