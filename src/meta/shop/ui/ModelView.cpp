/*
 * Switches the two backgrounds in opposite directions: the weapon one for the Weapon category, the
 * skin one for any other value, Unknown included.
 */
#include "meta/shop/ui/ModelView.h"

#include "engine/Reflect.h"
#include "meta/shop/ui/ViewParts.h"

ENGINE_REGISTER_TYPE(Kestrun::Shop::UI::ModelView, "Kestrun::Shop::UI::ModelView") {
    type.Base<Kestrun::Shop::UI::ModelView_Base>();
}

namespace Kestrun::Shop::UI {

void ModelView::Init(Quillnest::Statics::EShopMainCategory mainCategory) {
    const bool weapon = mainCategory == Quillnest::Statics::EShopMainCategory::Weapon;
    ViewParts::SetActive(GO_Bg_Weapon, weapon);
    ViewParts::SetActive(GO_Bg_Skin, !weapon);
}

}  // namespace Kestrun::Shop::UI
