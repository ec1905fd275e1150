// One tab button: painted in its tab's colour, titled with its sub category,
// selecting that tab when pressed.
#pragma once

#include <functional>

#include "data/statics/ShopEnums.h"
#include "engine/Color.h"
#include "meta/shop/ui/TabBtnView_Base.h"

namespace Kestrun::Shop::UI {

class TabBtnView : public TabBtnView_Base {
  public:
    using ClickCallback = std::function<void(Quillnest::Statics::EShopSubCategory)>;

    Quillnest::Statics::EShopSubCategory SubCategoryEnum = Quillnest::Statics::EShopSubCategory::Unknown;

    void Init(engine::Color color, Quillnest::Statics::EShopSubCategory subCategory,
              ClickCallback onClickSubCategoryTabBtn);
    void OnButtonEvent(engine::Button* button) override;

  private:
    ClickCallback onClick_;
};

}  // namespace Kestrun::Shop::UI
