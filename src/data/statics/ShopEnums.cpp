/*
 * Turns the raw category and cost numbers of shop rows into enum members through one shared
 * lookup.
 */
#include "data/statics/ShopEnums.h"

namespace Quillnest::Statics {
namespace {

template <class E>
E Defined(std::int32_t raw) {
    // Only members listed in ENGINE_ENUM_NAMES are found: for EShopCostType, 99 gives ComingSoon,
    // while 5 gives Unknown.
    for (const auto& [value, name] : engine::EnumNames<E>::Entries())
        if (static_cast<std::int32_t>(value) == raw) return value;
    return E::Unknown;
}

}  // namespace

EShopMainCategory ToMainCategory(std::int32_t raw) {
    return Defined<EShopMainCategory>(raw);
}
EShopSubCategory ToSubCategory(std::int32_t raw) {
    return Defined<EShopSubCategory>(raw);
}
EShopCostType ToCostType(std::int32_t raw) {
    return Defined<EShopCostType>(raw);
}

}  // namespace Quillnest::Statics
