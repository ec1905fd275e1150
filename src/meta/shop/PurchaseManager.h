// What the user owns in the shop: one payment record per shop item, grouped by
// main category, kept in the file "shop_pm" (written after every purchase, in the
// profile's encoded scheme, atomically with a kept backup). Items are owned by
// the starter pack, by a random purchase with coins, or by watching videos.
//
// One manager per process, made and loaded on first use of Instance(). Main
// thread only; a video answers through its callback on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/statics/ShopItem.h"
#include "meta/shop/PaymentDataGroup.h"

namespace Kestrun::Shop {

class PurchaseManager {
  public:
    static constexpr const char* FILE_NAME = "shop_pm";  // stored under its encoded name

    using DoneCallback = std::function<void(bool)>;
    // Shows the rewarded video of a video item and answers whether it was watched.
    using VideoShower = std::function<void(const std::string& itemName, DoneCallback done)>;

    static PurchaseManager& Instance();
    // Forgets the manager (nothing is written), so the next Instance() reads the
    // file again: a changed data folder, a test's restart.
    static void Unload();
    // Replaces the rewarded video (tests, tools); an empty function restores the ads.
    static void SetVideoShower(VideoShower shower);

    PaymentData* GetPaymentData(const Quillnest::Statics::ShopItem* shopItem);
    bool IsPurchasedItem(const Quillnest::Statics::ShopItem* shopItem);

    // Pays the group price of the items (all RandomGroup items of one group, none
    // owned) and makes one of them, drawn uniformly, owned; `purchasedIndex` is its
    // place in the list, -1 on failure. The purchase is saved before the coins are
    // taken: when "shop_pm" cannot be written nothing is bought and nothing paid.
    bool TryBuyRandom(const std::vector<const Quillnest::Statics::ShopItem*>& itemList, int& purchasedIndex);

    // Plays the item's video and pays one video towards it when watched. Answers
    // false at once for an owned item, an item not sold by video, or while another
    // item video is still playing. A watched video whose payment cannot be saved
    // pays nothing and answers false.
    void TryBuyByAds(const Quillnest::Statics::ShopItem* shopItem, DoneCallback doneCallback);
    // An item video was asked for and has not answered. A request of an engine run
    // that has ended (a restarted front end, a test) will never answer and does not count.
    bool IsVideoPending() const;

    // Writes "shop_pm"; false (with a log line) when it could not be written.
    bool Save() const;

    // The group of a category, or null when no record of it exists.
    const PaymentDataGroup* GetGroup(Quillnest::Statics::EShopMainCategory mainCategory) const;
    PaymentDataGroup& GetOrCreateGroup(Quillnest::Statics::EShopMainCategory mainCategory);

  private:
    PurchaseManager() = default;
    void Load();
    void ApplySaved(const nlohmann::ordered_json& document);
    // Pays a record in full and saves; on a failed save the record is put back as
    // it was. The record, or null when nothing was bought.
    PaymentData* PayAndSave(const Quillnest::Statics::ShopItem* shopItem, int32_t amount,
                            const char* operation);

    std::vector<std::unique_ptr<PaymentDataGroup>> groups_;  // in the order first made
    std::vector<const Quillnest::Statics::ShopItem*> starterItems_;
    bool videoPending_ = false;
    uint64_t videoEngineSerial_ = 0;  // the engine run the pending video belongs to
    uint64_t videoRequest_ = 0;       // counts requests; only the latest one's answer ends the wait
};

}  // namespace Kestrun::Shop
