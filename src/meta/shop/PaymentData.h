// One shop item's payment record: how much the item costs in its own unit (a
// price group id for random purchase, a number of videos for video items) and
// how much of that has been paid. The item is owned when both are equal.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "data/statics/ShopItem.h"

namespace Kestrun::Shop {

class PaymentData {
  public:
    using Json = nlohmann::ordered_json;

    // A new record of the item with nothing paid; false (one log line) for no item.
    bool TryInitWithStatics(const Quillnest::Statics::ShopItem* shopItem);
    // A saved record {"i": id, "c": cost, "p": paid}. False when the entry is not
    // an object or names no known shop item (one log line each). What was paid is
    // kept within 0..Cost, and a saved target below 1 (which would make the item
    // owned for nothing) is replaced by the table's.
    bool TryParse(const Json& jsonObject);
    Json Serialize() const;
    // Pays towards the target, never beyond it and never back below what was paid.
    void IncreaseAmountPayment(int32_t increaseAmount);

    bool IsPurchased() const { return ShopItem != nullptr && Cost == AmountPayment; }

    const Quillnest::Statics::ShopItem* ShopItem = nullptr;
    int32_t Cost = 0;
    int32_t AmountPayment = 0;
};

// A JSON value that should be a whole number, given as a string or as a number;
// 0 when missing or unreadable.
int32_t ReadSavedInt(const nlohmann::ordered_json& object, const char* key);

}  // namespace Kestrun::Shop
