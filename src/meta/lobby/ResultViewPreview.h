// Opens the result view with a made-up bonus over whatever the scene shows,
// with the coin counter above it, so the screen can be looked at without
// playing a stage. It loads the shipped tables for the texts, and can press
// one of the two buttons by itself after a while to show the payment.
// Paying writes the profile of the data folder in use: run previews with a
// scratch --data-dir.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "meta/lobby/CoinHud.h"
#include "meta/lobby/ResultView.h"

namespace Kestrun::Lobby::UI {

class ResultViewPreview : public engine::Component {
  public:
    int32_t bonusDiaCount = 250;
    int32_t bonusKillBoss = 200;
    bool isBossDefeated = true;
    std::string coinSfx = "SFX_GetCoin";  // under "Sounds/SFX/"; empty plays nothing
    // "none", "ads" or "next": the button pressed `pressAfter` seconds in.
    std::string autoPress = "none";
    float pressAfter = 6.f;

    void Start() override;
    void Update() override;

  private:
    engine::Ref<ResultView> _view;
    engine::Ref<CoinHud> _coinHud;
    float _elapsed = 0.f;
    bool _pressed = false;
};

}  // namespace Kestrun::Lobby::UI
