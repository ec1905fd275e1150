// What the shop scene opens on, set by ShopHelper before the scene loads: the
// main category to show and the action of the shop's exit button.
#pragma once

#include <functional>

#include "data/statics/ShopEnums.h"

namespace Kestrun::Shop {

struct ShopOpenParam {
    static inline Quillnest::Statics::EShopMainCategory MainCategoryEnum =
        Quillnest::Statics::EShopMainCategory::Skin;
    static inline std::function<void()> DoneCallback;
};

}  // namespace Kestrun::Shop
