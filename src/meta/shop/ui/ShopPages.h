// How a tab's items split into pages of six: page k holds the items
// 6k .. min(6k + 6, n) - 1.
#pragma once

#include <cstdint>

namespace Kestrun::Shop::UI::ShopPages {

inline constexpr int32_t ITEM_COUNT_MAX = 6;

struct Range {
    int32_t begin = 0;  // first item index
    int32_t end = 0;    // one past the last
};

// ceil(n / 6); 0 for no items.
int32_t PageCount(int32_t itemCount);
// The items of a page; an empty range for a page that does not exist.
Range PageRange(int32_t page, int32_t itemCount);
// A page index kept within the pages there are (0 when there are none), so
// turning stops at the first and the last page.
int32_t ClampPage(int32_t page, int32_t itemCount);

}  // namespace Kestrun::Shop::UI::ShopPages
