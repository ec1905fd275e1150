// One tab's contents: its items in pages of six (one page shown at a time,
// turned by the page buttons and stopping at the first and last page), and
// under them the random purchase and the coins-for-video button, or the
// special message on a page of video items.
#pragma once

#include <functional>
#include <vector>

#include "data/statics/ShopItem.h"
#include "engine/Color.h"
#include "meta/shop/ui/ContentsView.h"
#include "meta/shop/ui/PurchaseButtonsState.h"
#include "meta/shop/ui/ShopPages.h"
#include "meta/shop/ui/TabContentsView_Base.h"

namespace Kestrun::Lobby::UI {
class CoinHud;
}

namespace Kestrun::Shop::UI {

class TabContentsView : public TabContentsView_Base {
  public:
    static constexpr int32_t ITEM_COUNT_MAX = ShopPages::ITEM_COUNT_MAX;
    using BuyRandomCallback = std::function<void(std::vector<ShopItemView*>, std::function<void()>)>;
    using AdsCallback = std::function<void(std::function<void()>)>;

    engine::Ref<ContentsView> _orgContentsView;  // the page template, hidden
    std::vector<engine::Ref<ContentsView>> _contentsViews;
    int32_t _contentsViewIndex = 0;
    Quillnest::Statics::EShopMainCategory MainCategoryEnum = Quillnest::Statics::EShopMainCategory::Unknown;
    Quillnest::Statics::EShopSubCategory SubCategoryEnum = Quillnest::Statics::EShopSubCategory::Unknown;

    void Init(Quillnest::Statics::EShopMainCategory mainCategory,
              Quillnest::Statics::EShopSubCategory subCategory,
              const std::vector<const Quillnest::Statics::ShopItem*>& itemList, engine::Color color,
              Lobby::UI::CoinHud* coinHud, ShopItemView::ClickCallback onClickItemView,
              BuyRandomCallback onClickBuyRandom, AdsCallback onClickAdsMoreCoin);

    void RefreshPurchaseButtons();
    ContentsView* CurrentPage() const;
    const PurchaseButtonsState& ButtonsState() const { return buttons_; }
    // Every tile of every page, in item order.
    std::vector<ShopItemView*> AllTiles() const;

    void OnButtonEvent(engine::Button* button) override;

  private:
    void ShowPage(int32_t page);
    void RefreshPageButtons();

    std::vector<const Quillnest::Statics::ShopItem*> items_;
    ShopItemView::ClickCallback onClickItemView_;
    BuyRandomCallback onClickBuyRandom_;
    AdsCallback onClickAdsMoreCoin_;
    PurchaseButtonsState buttons_;
};

}  // namespace Kestrun::Shop::UI
