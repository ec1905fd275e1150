/*
 * Describes the view's two element groups, and the view that holds them, to the engine's type
 * registry, pairing each field with a text name.
 */
#include "kit/ui/LoadingView_Base.h"

#include "engine/Reflect.h"

using QuillnestAssets::Loading::LoadingView_Base;

ENGINE_REGISTER_TYPE(LoadingView_Base::FullOfScreen,
                     "QuillnestAssets::Loading::LoadingView_Base::FullOfScreen") {
    // The text names are plain strings, so renaming a member in the header does not rename its key
    // here.
    type.Field("GO_Self", &LoadingView_Base::FullOfScreen::GO_Self)
        .Field("RTF_Self", &LoadingView_Base::FullOfScreen::RTF_Self)
        .Field("IMG_Blind", &LoadingView_Base::FullOfScreen::IMG_Blind);
}
ENGINE_REGISTER_TYPE(LoadingView_Base::PartOfScreen,
                     "QuillnestAssets::Loading::LoadingView_Base::PartOfScreen") {
    type.Field("GO_Self", &LoadingView_Base::PartOfScreen::GO_Self)
        .Field("RTF_Self", &LoadingView_Base::PartOfScreen::RTF_Self)
        .Field("RTF_Icon", &LoadingView_Base::PartOfScreen::RTF_Icon);
}
ENGINE_REGISTER_TYPE(LoadingView_Base, "QuillnestAssets::Loading::LoadingView_Base") {
    // Both groups are registered as whole fields; their inner elements are listed under their own
    // types above.
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("CLS_FullOfScreen", &LoadingView_Base::CLS_FullOfScreen)
        .Field("CLS_PartOfScreen", &LoadingView_Base::CLS_PartOfScreen);
}
