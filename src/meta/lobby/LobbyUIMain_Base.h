// The lobby canvas's views: the full-screen layer, the top bar, the main menu,
// the upgrades and the result screen.
#pragma once

#include "engine/Ref.h"
#include "kit/ui/UIBase.h"

namespace Kestrun::Lobby::UI {

class FullScreenView;
class TopView;
class MiddleView;
class BottomView;
class ResultView;

class LobbyUIMain_Base : public Quillnest::UIv2::UIBase {
  public:
    engine::Ref<FullScreenView> _fullScreenView;
    engine::Ref<TopView> _topView;
    engine::Ref<MiddleView> _middleView;
    engine::Ref<ResultView> _resultView;
    engine::Ref<BottomView> _bottomView;
};

}  // namespace Kestrun::Lobby::UI
