/*
 * Splits an item count into fixed-size pages and keeps page numbers within them.
 */
#include "meta/shop/ui/ShopPages.h"

#include <algorithm>

namespace Kestrun::Shop::UI::ShopPages {

int32_t PageCount(int32_t itemCount) {
    if (itemCount <= 0) return 0;
    // Rounds up in integers: 12 items give 17 / 6 = 2 pages, 13 give 18 / 6 = 3.
    return (itemCount + ITEM_COUNT_MAX - 1) / ITEM_COUNT_MAX;
}

Range PageRange(int32_t page, int32_t itemCount) {
    if (page < 0 || page >= PageCount(itemCount)) return {};
    const int32_t begin = page * ITEM_COUNT_MAX;
    return {begin, std::min(begin + ITEM_COUNT_MAX, itemCount)};
}

int32_t ClampPage(int32_t page, int32_t itemCount) {
    const int32_t count = PageCount(itemCount);
    if (count == 0) return 0;
    return std::clamp(page, 0, count - 1);
}

}  // namespace Kestrun::Shop::UI::ShopPages
