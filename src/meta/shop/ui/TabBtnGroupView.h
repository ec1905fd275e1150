// The row of tab buttons, one per sub category that has items, copied from the
// tab button template.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "meta/shop/ui/TabBtnView.h"

namespace Kestrun::Shop::UI {

class TabBtnGroupView : public engine::Component {
  public:
    engine::Ref<TabBtnView> _orgTabBtnView;  // the template, hidden
    std::vector<engine::Ref<TabBtnView>> _tabBtnViews;

    void Init(const std::vector<Quillnest::Statics::EShopSubCategory>& subCategorys,
              const std::vector<engine::Color>& colors, TabBtnView::ClickCallback onClickSubCategoryTabBtn);
};

// The colour of tab i; white when fewer colours were set than tabs.
engine::Color TabColor(const std::vector<engine::Color>& colors, size_t index);

}  // namespace Kestrun::Shop::UI
