/*
 * Holds the payment records of one category and reads and writes them as a JSON group. byId_ owns
 * the records and order_ lists their ids; Store and Remove change both together, so each id stands
 * once in each. AddNewData and TryParse both put records in through Store, while lookups hand out
 * pointers straight into byId_. Records walks order_, which gives Serialize a steady order that
 * the hash map alone would not.
 */
#include "meta/shop/PaymentDataGroup.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "kit/text/CompositeFormat.h"

namespace Kestrun::Shop {

using Quillnest::Statics::EShopMainCategory;
using Quillnest::Statics::ShopItem;

bool IsDefinedMainCategory(int32_t raw) {
    return raw == static_cast<int32_t>(EShopMainCategory::Unknown) ||
           raw == static_cast<int32_t>(EShopMainCategory::Skin) ||
           raw == static_cast<int32_t>(EShopMainCategory::Weapon);
}

// The pointer leads to the stored record itself, so changes through it are kept. It stays valid
// while other records are added, because unordered_map does not move its elements, but not after
// Remove of this id.
PaymentData* PaymentDataGroup::GetPaymentData(const ShopItem* shopItem) {
    if (!shopItem) return nullptr;
    auto it = byId_.find(shopItem->id);
    return it == byId_.end() ? nullptr : &it->second;
}

bool PaymentDataGroup::IsPurchasedItem(const ShopItem* shopItem) {
    const PaymentData* data = GetPaymentData(shopItem);
    return data && data->IsPurchased();
}

void PaymentDataGroup::AddStarterPack(const ShopItem* shopItem) {
    PaymentData* data = AddNewData(shopItem);
    // In full against the record's own target: a saved target above the table's price
    // must not leave a starter item unowned.
    if (data) data->IncreaseAmountPayment(data->Cost);
}

PaymentData* PaymentDataGroup::AddNewData(const ShopItem* shopItem) {
    if (!shopItem) {
        engine::Log::Error("[Shop.PaymentDataGroup.AddNewData] 추가할 아이템이 없습니다.");
        return nullptr;
    }
    // A known record comes back untouched, so adding an item twice never resets what was paid.
    if (PaymentData* known = GetPaymentData(shopItem)) return known;
    PaymentData data;
    if (!data.TryInitWithStatics(shopItem)) return nullptr;
    Store(data);
    // Looked up again because Store keeps a copy; the local record ends with this call.
    return GetPaymentData(shopItem);
}

void PaymentDataGroup::Remove(int32_t shopItemId) {
    // Erasing from the map first shows whether the id was known at all; if not, order_ has nothing
    // to drop either.
    if (byId_.erase(shopItemId) == 0) return;
    order_.erase(std::remove(order_.begin(), order_.end(), shopItemId), order_.end());
}

// Needs a record whose ShopItem is set, since the id is read from it. Replacing a record keeps its
// place in order_, and pointers handed out earlier then see the new values.
void PaymentDataGroup::Store(PaymentData data) {
    const int32_t id = data.ShopItem->id;
    if (byId_.find(id) == byId_.end()) order_.push_back(id);
    byId_[id] = data;
}

bool PaymentDataGroup::TryParse(const Json& jsonObject) {
    if (!jsonObject.is_object()) {
        engine::Log::Error("[Shop.PaymentDataGroup.TryParse] JsonClass 가 null 입니다.");
        return false;
    }
    const int32_t categoryInt = ReadSavedInt(jsonObject, "c");
    if (!IsDefinedMainCategory(categoryInt)) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Shop.PaymentDataGroup.TryParse] 지원하지 않는 형태의 카테고리 입니다. categoryInt: {0}",
            categoryInt));
        return false;
    }
    const auto category = static_cast<EShopMainCategory>(categoryInt);
    // Checked before any entry is read, so a group of the wrong category changes nothing here.
    if (category != MainCategoryEnum) {
        engine::Log::Error(Quillnest::Util::Format(
            "[Shop.PaymentDataGroup.TryParse] 이 그룹의 MainCategory 와 다릅니다. group: {0},  json: {1}",
            std::string(engine::EnumToName(MainCategoryEnum)), std::string(engine::EnumToName(category))));
        return false;
    }
    auto entries = jsonObject.find("d");
    // A group without a list of records is accepted as an empty one; records already in memory
    // stay.
    if (entries == jsonObject.end() || !entries->is_array()) return true;
    for (const Json& entry : *entries) {
        PaymentData data;
        // A bad entry is skipped alone and the rest are still read. When an id appears twice, the
        // later entry wins but keeps the earlier one's place.
        if (!data.TryParse(entry)) continue;
        // An item is looked up in its own category's group only, so a record kept
        // elsewhere would be saved again and again without ever counting.
        if (data.ShopItem->MainCategoryEnum != MainCategoryEnum) {
            engine::Log::Error(Quillnest::Util::Format(
                "[Shop.PaymentDataGroup.TryParse] a record of another category is dropped. id: {0}, group: "
                "{1}",
                data.ShopItem->id, std::string(engine::EnumToName(MainCategoryEnum))));
            continue;
        }
        Store(data);
    }
    return true;
}

PaymentDataGroup::Json PaymentDataGroup::Serialize() const {
    Json records = Json::array();
    for (const PaymentData* data : Records())
        if (data->ShopItem) records.push_back(data->Serialize());
    Json out = Json::object();
    out["c"] = std::to_string(static_cast<int32_t>(MainCategoryEnum));
    out["d"] = std::move(records);
    return out;
}

std::vector<const PaymentData*> PaymentDataGroup::Records() const {
    std::vector<const PaymentData*> out;
    out.reserve(order_.size());
    // at() relies on order_ and byId_ holding the same ids; an id missing from the map would
    // throw.
    for (int32_t id : order_) out.push_back(&byId_.at(id));
    return out;
}

}  // namespace Kestrun::Shop
