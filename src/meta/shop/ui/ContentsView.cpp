/*
 * Fills one page with item tiles. Init cuts the page's range out of the tab's item list, copies
 * the template for each item, places the copy with PlaceInGrid and keeps it in itemViewList. The
 * accessors read that list and skip tiles whose Ref no longer yields one.
 */
#include "meta/shop/ui/ContentsView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "kit/util/ObjectUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::ContentsView, "Kestrun::Shop::UI::ContentsView") {
    type.Field("_orgItemView", &Kestrun::Shop::UI::ContentsView::_orgItemView);
}

namespace Kestrun::Shop::UI {

// Sets the anchors to the slot's share of the page. With maxCount 6 there are 3 columns; slot 4 is
// column 1, row 1, so x runs from 1/3 to 2/3 and y from 0 to 0.5. Row 0 is the top one. The
// minimum of one column prevents a division by zero.
void PlaceInGrid(engine::RectTransform* rect, int32_t slot, int32_t maxCount) {
    if (!rect || slot < 0) return;
    const int32_t rows = 2;
    const int32_t columns = std::max(1, (maxCount + rows - 1) / rows);
    const float col = static_cast<float>(slot % columns);
    const float row = static_cast<float>(slot / columns);
    rect->anchorMin = {col / columns, 1.f - (row + 1.f) / rows};
    rect->anchorMax = {(col + 1.f) / columns, 1.f - row / rows};
    rect->anchoredPosition = {0.f, 0.f};
}

void ContentsView::Init(int32_t itemBeginIndex, int32_t itemEndIndex, int32_t maxCount,
                        const std::vector<const Quillnest::Statics::ShopItem*>& itemList,
                        ShopItemView::ClickCallback onClickItemView) {
    ShopItemView* org = _orgItemView.Get();
    // The end is exclusive and limited by the list too: begin 6, end 12, maxCount 6 and 10 items
    // give indices 6 to 9, in slots 0 to 3.
    const int32_t end =
        std::min({itemEndIndex, itemBeginIndex + maxCount, static_cast<int32_t>(itemList.size())});
    for (int32_t i = std::max(0, itemBeginIndex); i < end; ++i) {
        ShopItemView* tile = org ? Quillnest::Util::ObjectUtil::Instantiate<ShopItemView>(
                                       org->gameObject(), org->transform()->parent())
                                 : nullptr;
        if (!tile) {
            engine::Log::Error("[Shop.ContentsView.Init] 아이템 뷰 생성에 실패했습니다.");
            continue;
        }
        tile->gameObject()->SetActive(true);
        tile->gameObject()->SetName("Item_" + std::to_string(itemList[i] ? itemList[i]->id : 0));
        // The slot comes from the item's index, so a tile that failed leaves a gap and later tiles
        // keep their places.
        PlaceInGrid(tile->gameObject()->GetComponent<engine::RectTransform>(), i - itemBeginIndex, maxCount);
        tile->Init(itemList[i], onClickItemView);
        itemViewList.emplace_back(tile);
    }
    if (org) org->gameObject()->SetActive(false);
}

ShopItemView* ContentsView::FirstItemView() const {
    return itemViewList.empty() ? nullptr : itemViewList.front().Get();
}

std::vector<const Quillnest::Statics::ShopItem*> ContentsView::Items() const {
    std::vector<const Quillnest::Statics::ShopItem*> out;
    for (const auto& tile : itemViewList)
        if (ShopItemView* t = tile.Get()) out.push_back(t->ShopItem);
    return out;
}

std::vector<ShopItemView*> ContentsView::Tiles() const {
    std::vector<ShopItemView*> out;
    for (const auto& tile : itemViewList)
        if (ShopItemView* t = tile.Get()) out.push_back(t);
    return out;
}

}  // namespace Kestrun::Shop::UI
