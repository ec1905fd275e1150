// The lobby canvas of the game scene: the root view over the top bar, the main
// menu (colour change by video, skin and weapon shops), the upgrades, the touch
// area that starts the run and the result screen. The battle manager reaches
// it only through ILobbyCanvas.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "meta/lobby/LobbyUIMain_Base.h"
#include "meta/lobby/MiddleView.h"
#include "run/ILobbyCanvas.h"

namespace Kestrun::Lobby::UI {

class CoinHud;

class LobbyUIMain : public LobbyUIMain_Base, public Kestrun::ILobbyCanvas {
  public:
    static constexpr const char* RESULT_VIEW_TEMPLATE = "UI/ResultView";
    static constexpr float LOADING_FADE_SECONDS = 0.25f;

    void Awake() override;
    void Init(std::function<void()> onPlayIngame, std::function<void(int32_t)> onChangeSkinColor) override;
    void SetVisibleLobbyUI(bool visible) override;
    void SetStageNumber(const std::string& text) override;
    void ShowResultView(bool isBossDefeated) override;

    bool VisibleLobbyUI() const;
    bool VisibleStageText() const;
    void SetVisibleStageText(bool visible);
    const std::string& StageNumber() const { return _stageNumber; }
    CoinHud* coinHud() const;
    bool lockedButtons() const { return _lockedButtons; }

    void OnClickOption() {}

  private:
    void OnClickPlayGame();
    void OnClickMainMenu(MiddleView::EMainMenuStyle style);
    void OnChangeColorAnswer(bool rewarded);

    bool _lockedButtons = false;
    std::function<void()> _onPlayIngame;
    std::function<void(int32_t)> _onChangeSkinColor;
    std::string _stageNumber;
};

}  // namespace Kestrun::Lobby::UI
