// The shop's top bar: the coin counter and the exit button.
#pragma once

#include <functional>

#include "meta/lobby/CoinHud.h"
#include "meta/shop/ui/TopView_Base.h"

namespace Kestrun::Shop::UI {

class TopView : public TopView_Base {
  public:
    engine::Ref<Lobby::UI::CoinHud> _coinHud;

    void Init(std::function<void()> onClickExit) { _onClickExit = std::move(onClickExit); }
    Lobby::UI::CoinHud* CoinHud() const { return _coinHud.Get(); }
    void OnButtonEvent(engine::Button* button) override;

  private:
    std::function<void()> _onClickExit;
};

}  // namespace Kestrun::Shop::UI
