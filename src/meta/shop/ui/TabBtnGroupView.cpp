/*
 * Builds the row of tab buttons by copying a template once per sub category. Each copy is named,
 * placed, given its colour and callback, and kept in _tabBtnViews. Init only appends to that list,
 * so it expects a single call per group.
 */
#include "meta/shop/ui/TabBtnGroupView.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "kit/util/ObjectUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::TabBtnGroupView, "Kestrun::Shop::UI::TabBtnGroupView") {
    type.Field("_orgTabBtnView", &Kestrun::Shop::UI::TabBtnGroupView::_orgTabBtnView);
}

namespace Kestrun::Shop::UI {

engine::Color TabColor(const std::vector<engine::Color>& colors, size_t index) {
    return index < colors.size() ? colors[index] : engine::Color::White();
}

void TabBtnGroupView::Init(const std::vector<Quillnest::Statics::EShopSubCategory>& subCategorys,
                           const std::vector<engine::Color>& colors,
                           TabBtnView::ClickCallback onClickSubCategoryTabBtn) {
    TabBtnView* org = _orgTabBtnView.Get();
    // An empty list is only logged; the loop then does nothing and the template is still hidden
    // below.
    if (subCategorys.empty())
        engine::Log::Error("[Shop.TabBtnGroupView.Init] 서브 카테고리 목록이 없습니다.");
    for (size_t i = 0; i < subCategorys.size(); ++i) {
        TabBtnView* tab = org ? Quillnest::Util::ObjectUtil::Instantiate<TabBtnView>(
                                    org->gameObject(), org->transform()->parent())
                              : nullptr;
        if (!tab) {
            engine::Log::Error("[Shop.TabBtnGroupView.Init] 탭 버튼 생성에 실패했습니다. subCategory: " +
                               std::to_string(static_cast<int>(subCategorys[i])));
            // A tab that fails leaves a gap: the others keep their place and colour, since both
            // follow i and the full count.
            continue;
        }
        tab->gameObject()->SetName("Tab_" + std::to_string(static_cast<int>(subCategorys[i])));
        tab->gameObject()->SetActive(true);
        // Tabs share the row equally, left to right.
        if (auto* rect = tab->gameObject()->GetComponent<engine::RectTransform>()) {
            const float n = static_cast<float>(subCategorys.size());
            // With two tabs the first spans 0 to 0.5 of the parent's width and the second 0.5 to
            // 1.
            rect->anchorMin = {static_cast<float>(i) / n, 0.f};
            rect->anchorMax = {static_cast<float>(i + 1) / n, 1.f};
            rect->anchoredPosition = {0.f, 0.f};
        }
        tab->Init(TabColor(colors, i), subCategorys[i], onClickSubCategoryTabBtn);
        _tabBtnViews.emplace_back(tab);
    }
    // Hidden after the copying, and also when no tab was made, so the template does not show
    // beside its copies.
    if (org) org->gameObject()->SetActive(false);
}

}  // namespace Kestrun::Shop::UI
