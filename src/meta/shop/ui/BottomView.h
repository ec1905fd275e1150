// The shop's lower half: one tab per sub category that has items, each with
// its pages and purchase buttons; the first tab is selected at the start.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "meta/shop/ui/TabBtnGroupView.h"
#include "meta/shop/ui/TabContentsGroupView.h"

namespace Kestrun::Shop::UI {

class BottomView : public engine::Component {
  public:
    std::vector<engine::Color> _colors;  // one per tab, in order
    engine::Ref<TabBtnGroupView> _tabBtnGroupView;
    engine::Ref<TabContentsGroupView> _contentsGroupView;
    Quillnest::Statics::EShopSubCategory _selectedSubCategory = Quillnest::Statics::EShopSubCategory::Unknown;

    void Init(Quillnest::Statics::EShopMainCategory mainCategory, Lobby::UI::CoinHud* coinHud,
              ShopItemView::ClickCallback onClickItemView,
              TabContentsView::BuyRandomCallback onClickBuyRandom,
              TabContentsView::AdsCallback onClickAdsMoreCoin);
    void SelectSubCategory(Quillnest::Statics::EShopSubCategory subCategory);

    const std::vector<Quillnest::Statics::EShopSubCategory>& SubCategories() const { return subCategories_; }
    TabContentsView* CurrentContents() const;

  private:
    std::vector<Quillnest::Statics::EShopSubCategory> subCategories_;
};

}  // namespace Kestrun::Shop::UI
