/*
 * Keeps the paid and target amounts of one shop item and moves them to and from JSON. A record
 * starts either from the static row through TryInitWithStatics or from a save through TryParse;
 * both set ShopItem, without which no payment is taken and the item does not count as owned.
 * TryParse repairs bad amounts and IncreaseAmountPayment caps later ones at Cost, so ownership can
 * be tested by plain equality.
 */
#include "meta/shop/PaymentData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/json/LenientValue.h"
#include "data/statics/DataBase.h"
#include "engine/Log.h"
#include "kit/text/CompositeFormat.h"

namespace Kestrun::Shop {

using Quillnest::Statics::DataBase;

int32_t ReadSavedInt(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return 0;
    // Serialize writes its numbers as strings, so a record's own saves come through this branch.
    if (it->is_string()) return Quillnest::Util::IntValue(it->get_ref<const std::string&>());
    if (it->is_number_integer()) {
        // An unsigned value is capped at the int64_t maximum before the cast; otherwise
        // 18446744073709551615 would turn into -1 and pass the range test below.
        const auto wide = it->is_number_unsigned()
                              ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(),
                                                                        std::numeric_limits<int64_t>::max()))
                              : it->get<int64_t>();
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            return 0;
        return static_cast<int32_t>(wide);
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // 3.0 is taken as 3, while 2.5 gives 0. The range is tested before the cast because
        // converting an out-of-range double to int32_t is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return 0;
        return static_cast<int32_t>(d);
    }
    return 0;
}

bool PaymentData::TryInitWithStatics(const Quillnest::Statics::ShopItem* shopItem) {
    if (!shopItem) {
        engine::Log::Error("[Shop.PaymentData.TryInitWithStatics] shopItem 이 null 입니다.");
        return false;
    }
    ShopItem = shopItem;
    Cost = shopItem->cost;
    AmountPayment = 0;
    return true;
}

bool PaymentData::TryParse(const Json& jsonObject) {
    if (!jsonObject.is_object()) {
        engine::Log::Error("[Shop.PaymentData.TryParse] JsonClass 가 null 입니다.");
        return false;
    }
    const int32_t id = ReadSavedInt(jsonObject, "i");
    const auto* item = DataBase::Get<Quillnest::Statics::ShopItem>(id);
    if (!item) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Shop.PaymentData.TryParse] 아이디에 해당하는 ShopItem 을 찾을 수 없습니다. id: {0}", id));
        return false;
    }
    ShopItem = item;
    Cost = ReadSavedInt(jsonObject, "c");
    AmountPayment = ReadSavedInt(jsonObject, "p");
    // A target of 0 or less is not a price: with nothing paid the item would count
    // as owned. The table's target stands in for it.
    if (Cost <= 0) {
        engine::Log::Warning(
            Quillnest::Util::Format("[Shop.PaymentData.TryParse] 저장된 목표값이 올바르지 않아 테이블 값을 "
                                    "씁니다. id: {0}, cost: {1}",
                                    id, Cost));
        // The floor of 0 also serves the clamp below, whose upper bound must not lie under its
        // lower one.
        Cost = std::max(0, item->cost);
    }
    // With a target of 5, a saved 9 becomes 5 and a saved -2 becomes 0.
    const int32_t paid = std::clamp(AmountPayment, 0, Cost);
    if (paid != AmountPayment) {
        engine::Log::Warning(Quillnest::Util::Format(
            "[Shop.PaymentData.TryParse] 지불한 양이 범위를 벗어나 고칩니다. id: {0}, paid: {1}, cost: {2}",
            id, AmountPayment, Cost));
        AmountPayment = paid;
    }
    return true;
}

PaymentData::Json PaymentData::Serialize() const {
    Json out = Json::object();
    out["i"] = std::to_string(ShopItem ? ShopItem->id : 0);
    out["c"] = std::to_string(Cost);
    out["p"] = std::to_string(AmountPayment);
    return out;
}

void PaymentData::IncreaseAmountPayment(int32_t increaseAmount) {
    if (!ShopItem) {
        engine::Log::Error("[Shop.PaymentDat.IncreaseAmountPayment] 스태틱 정보가 없습니다.");
        return;
    }
    // Summed in 64 bits so that two large amounts cannot overflow. A negative increase counts as
    // 0; with a Cost of 3 and 2 already paid, an increase of 5 ends at 3.
    const int64_t sum = static_cast<int64_t>(AmountPayment) + std::max(0, increaseAmount);
    AmountPayment = static_cast<int32_t>(std::min<int64_t>(Cost, sum));
}

}  // namespace Kestrun::Shop
