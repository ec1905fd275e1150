/*
 * Registers the preview area's elements by field name on top of UIBase; ModelView names this type
 * as its base.
 */
#include "meta/shop/ui/ModelView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Shop::UI::ModelView_Base;

ENGINE_REGISTER_TYPE(ModelView_Base, "Kestrun::Shop::UI::ModelView_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("GO_Bg_Skin", &ModelView_Base::GO_Bg_Skin)
        .Field("GO_Bg_Weapon", &ModelView_Base::GO_Bg_Weapon)
        .Field("RIMG_Model", &ModelView_Base::RIMG_Model);
}
