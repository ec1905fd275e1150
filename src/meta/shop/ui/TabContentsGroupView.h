// The contents of every tab, one per sub category, of which the selected one
// shows.
#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"
#include "meta/shop/ui/TabContentsView.h"

namespace Kestrun::Shop::UI {

// Owns the switch between tabs: Init fills the map, then SetSubCategory picks from it.
class TabContentsGroupView : public engine::Component {
  public:
    engine::Ref<TabContentsView> _orgContentsView;  // the template, hidden
    // Holds only the views that could be created, so a lookup may fail.
    std::map<Quillnest::Statics::EShopSubCategory, engine::Ref<TabContentsView>> _contentsViews;
    engine::Ref<TabContentsView> _currentView;

    // A null shopItemListSet is logged and leaves the group without views; a sub category absent
    // from it gets an empty list.
    void Init(Quillnest::Statics::EShopMainCategory mainCategory, const std::vector<engine::Color>& colors,
              const std::vector<Quillnest::Statics::EShopSubCategory>& subCategorys,
              const std::map<Quillnest::Statics::EShopSubCategory,
                             std::vector<const Quillnest::Statics::ShopItem*>>* shopItemListSet,
              Lobby::UI::CoinHud* coinHud, ShopItemView::ClickCallback onClickItemView,
              TabContentsView::BuyRandomCallback onClickBuyRandom,
              TabContentsView::AdsCallback onClickAdsMoreCoin);
    // Hides the current view before showing the new one; an unknown sub category leaves none
    // showing.
    void SetSubCategory(Quillnest::Statics::EShopSubCategory subCategory);

    TabContentsView* Current() const { return _currentView.Get(); }
    // Null when there is no view for the sub category.
    TabContentsView* Of(Quillnest::Statics::EShopSubCategory subCategory) const;
};

}  // namespace Kestrun::Shop::UI
