// One page of a tab: up to six item tiles, copied from the tile template under
// the page, in item order.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "meta/shop/ui/ShopItemView.h"

namespace engine {
class RectTransform;
}

namespace Kestrun::Shop::UI {

class ContentsView : public engine::Component {
  public:
    engine::Ref<ShopItemView> _orgItemView;  // the tile template, hidden
    std::vector<engine::Ref<ShopItemView>> itemViewList;

    void Init(int32_t itemBeginIndex, int32_t itemEndIndex, int32_t maxCount,
              const std::vector<const Quillnest::Statics::ShopItem*>& itemList,
              ShopItemView::ClickCallback onClickItemView);

    ShopItemView* FirstItemView() const;
    std::vector<const Quillnest::Statics::ShopItem*> Items() const;
    std::vector<ShopItemView*> Tiles() const;
};

// Places a tile in its slot of a page: three columns by two rows, filling the
// page's rectangle; the tile's own size delta keeps the gap between tiles.
void PlaceInGrid(engine::RectTransform* rect, int32_t slot, int32_t maxCount);

}  // namespace Kestrun::Shop::UI
