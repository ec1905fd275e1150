/*
 * Registers the lobby's view references by name for reflection. The view headers are included
 * because the class header only forward-declares those types, and the registration here works with
 * the complete ones.
 */
#include "meta/lobby/LobbyUIMain_Base.h"

#include "engine/Reflect.h"
#include "meta/lobby/BottomView.h"
#include "meta/lobby/FullScreenView.h"
#include "meta/lobby/MiddleView.h"
#include "meta/lobby/ResultView.h"
#include "meta/lobby/TopView.h"

using Kestrun::Lobby::UI::LobbyUIMain_Base;

ENGINE_REGISTER_TYPE(LobbyUIMain_Base, "Kestrun::Lobby::UI::LobbyUIMain_Base") {
    type.Base<Quillnest::UIv2::UIBase>()
        .Field("_fullScreenView", &LobbyUIMain_Base::_fullScreenView)
        .Field("_topView", &LobbyUIMain_Base::_topView)
        .Field("_middleView", &LobbyUIMain_Base::_middleView)
        .Field("_resultView", &LobbyUIMain_Base::_resultView)
        .Field("_bottomView", &LobbyUIMain_Base::_bottomView);
}
