/*
 * Builds the tabs from the sub categories that have items and keeps the tab buttons and the
 * contents on the same list. Init passes both groups that list and the colours, then opens the
 * first tab. A tab click comes back through the callback into SelectSubCategory, which switches
 * the contents.
 */
#include "meta/shop/ui/BottomView.h"

#include <map>

#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::BottomView, "Kestrun::Shop::UI::BottomView") {
    using B = Kestrun::Shop::UI::BottomView;
    type.Field("_colors", &B::_colors)
        .Field("_tabBtnGroupView", &B::_tabBtnGroupView)
        .Field("_contentsGroupView", &B::_contentsGroupView);
}

namespace Kestrun::Shop::UI {

using Quillnest::Statics::EShopSubCategory;
using Quillnest::Statics::ShopItem;

void BottomView::Init(Quillnest::Statics::EShopMainCategory mainCategory, Lobby::UI::CoinHud* coinHud,
                      ShopItemView::ClickCallback onClickItemView,
                      TabContentsView::BuyRandomCallback onClickBuyRandom,
                      TabContentsView::AdsCallback onClickAdsMoreCoin) {
    std::map<EShopSubCategory, std::vector<const ShopItem*>> lists;
    subCategories_.clear();
    // This order is the tab order. A category with only Special items gets a single tab and opens
    // on it.
    for (EShopSubCategory sub : {EShopSubCategory::Normal, EShopSubCategory::Special}) {
        const std::vector<const ShopItem*>* list = ShopItem::GetShopItemList(mainCategory, sub);
        if (!list || list->empty()) continue;
        subCategories_.push_back(sub);
        lists[sub] = *list;
    }
    // The callback holds a Ref and checks it at each click, so a click that finds no view is
    // dropped.
    engine::Ref<BottomView> self(this);
    if (TabBtnGroupView* tabs = _tabBtnGroupView.Get())
        tabs->Init(subCategories_, _colors, [self](EShopSubCategory sub) {
            if (BottomView* me = self.Get()) me->SelectSubCategory(sub);
        });
    if (TabContentsGroupView* contents = _contentsGroupView.Get())
        contents->Init(mainCategory, _colors, subCategories_, &lists, coinHud, std::move(onClickItemView),
                       std::move(onClickBuyRandom), std::move(onClickAdsMoreCoin));
    // Comes after the contents' Init because selecting calls SetSubCategory on them.
    if (!subCategories_.empty()) SelectSubCategory(subCategories_.front());
}

void BottomView::SelectSubCategory(EShopSubCategory subCategory) {
    // A second click on the open tab changes nothing; the initial Unknown lets the first selection
    // through.
    if (subCategory == _selectedSubCategory) return;
    _selectedSubCategory = subCategory;
    if (TabContentsGroupView* contents = _contentsGroupView.Get()) contents->SetSubCategory(subCategory);
}

TabContentsView* BottomView::CurrentContents() const {
    TabContentsGroupView* contents = _contentsGroupView.Get();
    return contents ? contents->Current() : nullptr;
}

}  // namespace Kestrun::Shop::UI
