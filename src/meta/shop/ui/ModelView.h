// The preview area: the background of the open category behind the preview.
#pragma once

#include "data/statics/ShopEnums.h"
#include "meta/shop/ui/ModelView_Base.h"

namespace Kestrun::Shop::UI {

class ModelView : public ModelView_Base {
  public:
    void Init(Quillnest::Statics::EShopMainCategory mainCategory);
};

}  // namespace Kestrun::Shop::UI
