/*
 * Makes one contents view per sub category and shows one of them at a time. Init copies the
 * template, fills each copy with its items and leaves it hidden, so nothing is on view until
 * SetSubCategory is called. The views are kept in a map by sub category, which Of searches, while
 * _currentView remembers the one to hide at the next switch.
 */
#include "meta/shop/ui/TabContentsGroupView.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "kit/util/ObjectUtil.h"
#include "meta/shop/ui/TabBtnGroupView.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::TabContentsGroupView, "Kestrun::Shop::UI::TabContentsGroupView") {
    type.Field("_orgContentsView", &Kestrun::Shop::UI::TabContentsGroupView::_orgContentsView);
}

namespace Kestrun::Shop::UI {

using Quillnest::Statics::EShopSubCategory;

void TabContentsGroupView::Init(
    Quillnest::Statics::EShopMainCategory mainCategory, const std::vector<engine::Color>& colors,
    const std::vector<EShopSubCategory>& subCategorys,
    const std::map<EShopSubCategory, std::vector<const Quillnest::Statics::ShopItem*>>* shopItemListSet,
    Lobby::UI::CoinHud* coinHud, ShopItemView::ClickCallback onClickItemView,
    TabContentsView::BuyRandomCallback onClickBuyRandom, TabContentsView::AdsCallback onClickAdsMoreCoin) {
    TabContentsView* org = _orgContentsView.Get();
    if (!shopItemListSet) {
        engine::Log::Error("[Shop.TabcontentsGroupView.Init] 컨텐츠 목록이 없습니다.");
        // The template is hidden on this early way out too, as it would otherwise stay on screen.
        if (org) org->gameObject()->SetActive(false);
        return;
    }
    for (size_t i = 0; i < subCategorys.size(); ++i) {
        const EShopSubCategory sub = subCategorys[i];
        TabContentsView* view = org ? Quillnest::Util::ObjectUtil::Instantiate<TabContentsView>(
                                          org->gameObject(), org->transform()->parent())
                                    : nullptr;
        if (!view) {
            engine::Log::Error(
                "[Shop.TabContentsGroupView.Init] 다음 서브 카테고리의 TabContentsView 를 생성하지 "
                "못했습니다. "
                "subCategory: " +
                std::to_string(static_cast<int>(sub)));
            // The sub category then has no entry in the map, so Of returns null for it and
            // selecting it shows nothing.
            continue;
        }
        view->gameObject()->SetName("TabContents_" + std::to_string(static_cast<int>(sub)));
        view->gameObject()->SetActive(true);
        auto found = shopItemListSet->find(sub);
        // A lasting empty list lets the conditional below yield a reference in both cases without
        // copying a vector. A view given this list logs the lack of items and stops its setup.
        static const std::vector<const Quillnest::Statics::ShopItem*> kNone;
        // The colour is taken by position in subCategorys, as the tab buttons do, so a tab and its
        // contents match as long as both groups get the same lists.
        view->Init(mainCategory, sub, found == shopItemListSet->end() ? kNone : found->second,
                   TabColor(colors, i), coinHud, onClickItemView, onClickBuyRandom, onClickAdsMoreCoin);
        view->gameObject()->SetActive(false);
        _contentsViews[sub] = engine::Ref<TabContentsView>(view);
    }
    if (org) org->gameObject()->SetActive(false);
}

TabContentsView* TabContentsGroupView::Of(EShopSubCategory subCategory) const {
    auto it = _contentsViews.find(subCategory);
    return it == _contentsViews.end() ? nullptr : it->second.Get();
}

void TabContentsGroupView::SetSubCategory(EShopSubCategory subCategory) {
    if (TabContentsView* current = _currentView.Get()) current->gameObject()->SetActive(false);
    // Cleared first, so that after an unknown sub category Current returns null and not the view
    // just hidden.
    _currentView = {};
    if (TabContentsView* next = Of(subCategory)) {
        _currentView = engine::Ref<TabContentsView>(next);
        next->gameObject()->SetActive(true);
        // Purchases or coins may have changed while this view was hidden, so its buttons are
        // worked out again on showing.
        next->RefreshPurchaseButtons();
    }
}

}  // namespace Kestrun::Shop::UI
