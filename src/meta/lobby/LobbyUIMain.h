// The lobby canvas of the game scene, as far as a run needs it: the start
// area that begins the run, the stage label, the character's starting level,
// and a plain result panel that pays the run's bonus and moves on to the next
// stage. The shop entries, upgrades and the full result view grow here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/ILobbyCanvas.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Kestrun::Lobby::UI {

class LobbyUIMain : public engine::Component, public Kestrun::ILobbyCanvas {
  public:
    static constexpr float kResultHoldSeconds = 1.5f;

    engine::Ref<engine::GameObject> GO_Lobby;
    engine::Ref<engine::Button> BTN_Play;
    engine::Ref<engine::Text> TMP_Stage;
    engine::Ref<engine::GameObject> GO_Result;
    engine::Ref<engine::Text> TMP_ResultBonus;

    void Init(std::function<void()> onPlayIngame, std::function<void(int32_t)> onChangeSkinColor) override;
    void SetVisibleLobbyUI(bool visible) override;
    void SetStageNumber(const std::string& text) override;
    void ShowResultView(bool isBossDefeated) override;

    bool VisibleLobbyUI() const;
    const std::string& StageNumber() const { return stageNumber_; }

    void Awake() override;

  private:
    engine::Routine GoNextStage_Proc();

    std::function<void()> onPlayIngame_;
    std::function<void(int32_t)> onChangeSkinColor_;
    std::string stageNumber_;
    bool playHooked_ = false;
};

}  // namespace Kestrun::Lobby::UI
