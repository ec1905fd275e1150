/*
 * Sets up one tab button and reports presses on it. Init keeps the sub category and the callback,
 * paints the background and picks the localized title; OnButtonEvent later hands that same sub
 * category back, which is how the owner knows which tab was chosen.
 */
#include "meta/shop/ui/TabBtnView.h"

#include "data/locale/Localize.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "meta/shop/ui/AudioHelper.h"
#include "meta/shop/ui/ViewParts.h"
#include "presentation/HapticUtil.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::TabBtnView, "Kestrun::Shop::UI::TabBtnView") {
    type.Base<Kestrun::Shop::UI::TabBtnView_Base>();
}

namespace Kestrun::Shop::UI {

using Quillnest::Statics::EShopSubCategory;

void TabBtnView::Init(engine::Color color, EShopSubCategory subCategory,
                      ClickCallback onClickSubCategoryTabBtn) {
    SubCategoryEnum = subCategory;
    onClick_ = std::move(onClickSubCategoryTabBtn);
    if (engine::Image* bg = IMG_bg.Get()) bg->color = color;
    switch (subCategory) {
        case EShopSubCategory::Normal:
            ViewParts::SetText(TMP_TabTitle,
                               Quillnest::Statics::ExtensionMethod::Locale("SHOP_TAB_NAME_NORMAL"));
            break;
        case EShopSubCategory::Special:
            ViewParts::SetText(TMP_TabTitle,
                               Quillnest::Statics::ExtensionMethod::Locale("SHOP_TAB_NAME_SPECIAL"));
            break;
        // An unsupported sub category is logged and keeps the title the copy came with; its colour
        // and callback are already set, so it still reacts to presses.
        default:
            engine::Log::Error("[Shop.TabBtnView.Init] 지원하지 않는 서브 카테고리 입니다. subCategory: " +
                               std::to_string(static_cast<int>(subCategory)));
            break;
    }
}

void TabBtnView::OnButtonEvent(engine::Button* button) {
    // Events from other buttons are dropped before the vibration and the sound.
    if (button != BTN_Self.Get()) return;
    Common::HapticUtil::Haptic(4);
    AudioHelper::PlaySFX(AudioHelper::EAudioClipType::Button);
    if (onClick_) onClick_(SubCategoryEnum);
}

}  // namespace Kestrun::Shop::UI
