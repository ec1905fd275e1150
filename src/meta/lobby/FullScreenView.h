// The lobby's full-screen layer: the touch area that starts the run and the
// tutorial hint over it.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "meta/lobby/FullScreenView_Base.h"

namespace Kestrun::Lobby::UI {

class GameStartScreen;

class FullScreenView : public FullScreenView_Base {
  public:
    engine::Ref<GameStartScreen> _gameStartScreen;

    void Init(std::function<void()> onClickPlayGame);
    void OnButtonEvent(engine::Button* button) override;

  private:
    void PlayGame();

    std::function<void()> _onClickPlayGame;
};

}  // namespace Kestrun::Lobby::UI
