// The lobby's top bar: the stage label, the coin counter and the options button.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "meta/lobby/TopView_Base.h"

namespace Kestrun::Lobby::UI {

class CoinHud;

class TopView : public TopView_Base {
  public:
    static constexpr const char* COIN_HUD_TEMPLATE = "UI/CoinHud";

    engine::Ref<CoinHud> _coinHud;

    // Makes the coin counter from its template when none is set.
    void Awake() override;
    void Init(std::function<void()> onClickOption);
    void OnButtonEvent(engine::Button* button) override;

  private:
    std::function<void()> _onClickOption;
};

}  // namespace Kestrun::Lobby::UI
