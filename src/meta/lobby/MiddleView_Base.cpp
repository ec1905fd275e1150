/*
 * Registers the main-menu view and its two nested element structs with the engine's reflection,
 * pairing a text name with each member pointer. The code holds no behaviour of its own; the menu
 * entry struct is registered once and serves both the skin and the weapon field.
 */
#include "meta/lobby/MiddleView_Base.h"

#include "engine/Reflect.h"

using Kestrun::Lobby::UI::MiddleView_Base;

ENGINE_REGISTER_TYPE(MiddleView_Base::ChangeColor, "Kestrun::Lobby::UI::MiddleView_Base::ChangeColor") {
    using C = MiddleView_Base::ChangeColor;
    type.Field("GO_Self", &C::GO_Self)
        .Field("RTF_Self", &C::RTF_Self)
        .Field("BTN_Self", &C::BTN_Self)
        .Field("RTF_ColorTable", &C::RTF_ColorTable)
        .Field("TMP_Caption", &C::TMP_Caption)
        .Field("LIST_IMG_ColorPiece", &C::LIST_IMG_ColorPiece);
}
ENGINE_REGISTER_TYPE(MiddleView_Base::MenuEntry, "Kestrun::Lobby::UI::MiddleView_Base::MenuEntry") {
    using M = MiddleView_Base::MenuEntry;
    type.Field("GO_Self", &M::GO_Self)
        .Field("RTF_Self", &M::RTF_Self)
        .Field("BTN_Self", &M::BTN_Self)
        .Field("TMP_Caption", &M::TMP_Caption);
}
ENGINE_REGISTER_TYPE(MiddleView_Base, "Kestrun::Lobby::UI::MiddleView_Base") {
    // The nested types are registered above under their own names, separate from the view that
    // holds them.
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("CLS_ChangeColor", &MiddleView_Base::CLS_ChangeColor)
        .Field("CLS_Skin", &MiddleView_Base::CLS_Skin)
        .Field("CLS_Weapon", &MiddleView_Base::CLS_Weapon);
}
