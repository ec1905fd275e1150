/*
 * Registers the view's elements by name for reflection, with UIBase as the base of the view.
 */
#include "meta/lobby/FullScreenView_Base.h"

#include "engine/Reflect.h"
#include "engine/animation/Animator.h"

using Kestrun::Lobby::UI::FullScreenView_Base;

// Tutorial gets a registration of its own because the view holds it by value as one field,
// CLS_Tutorial, and doesn't list its members.
ENGINE_REGISTER_TYPE(FullScreenView_Base::Tutorial, "Kestrun::Lobby::UI::FullScreenView_Base::Tutorial") {
    type.Field("GO_Self", &FullScreenView_Base::Tutorial::GO_Self)
        .Field("RTF_Self", &FullScreenView_Base::Tutorial::RTF_Self)
        .Field("Animator", &FullScreenView_Base::Tutorial::Animator)
        .Field("TMP_TutorialMessage", &FullScreenView_Base::Tutorial::TMP_TutorialMessage);
}
ENGINE_REGISTER_TYPE(FullScreenView_Base, "Kestrun::Lobby::UI::FullScreenView_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("BTN_StartGame", &FullScreenView_Base::BTN_StartGame)
        .Field("CLS_Tutorial", &FullScreenView_Base::CLS_Tutorial);
}
