// The payment records of one main category (skins or weapons), by shop item id,
// kept in the order they were first added; that order is the order they are saved in.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "data/statics/ShopEnums.h"
#include "meta/shop/PaymentData.h"

namespace Kestrun::Shop {

class PaymentDataGroup {
  public:
    using Json = nlohmann::ordered_json;

    explicit PaymentDataGroup(Quillnest::Statics::EShopMainCategory mainCategory)
        : MainCategoryEnum(mainCategory) {}

    PaymentData* GetPaymentData(const Quillnest::Statics::ShopItem* shopItem);
    bool IsPurchasedItem(const Quillnest::Statics::ShopItem* shopItem);
    // Makes the item owned: its record (created when missing) is paid in full.
    void AddStarterPack(const Quillnest::Statics::ShopItem* shopItem);
    // The item's record, created with nothing paid when missing; null (one log
    // line) for no item.
    PaymentData* AddNewData(const Quillnest::Statics::ShopItem* shopItem);
    // Removes a record; for taking back a purchase whose save failed.
    void Remove(int32_t shopItemId);

    // {"c": category, "d": [records]}. A saved record replaces the one in memory.
    bool TryParse(const Json& jsonObject);
    Json Serialize() const;

    // Records in insertion order.
    std::vector<const PaymentData*> Records() const;

    const Quillnest::Statics::EShopMainCategory MainCategoryEnum;

  private:
    void Store(PaymentData data);

    std::vector<int32_t> order_;
    std::unordered_map<int32_t, PaymentData> byId_;
};

// Whether the number names an EShopMainCategory member (0, 1 or 2).
bool IsDefinedMainCategory(int32_t raw);

}  // namespace Kestrun::Shop
