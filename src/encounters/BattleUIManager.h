// The run's own display in the game scene: hides or shows the developer stage
// panel and follows the game phases. It also carries a self-contained result
// panel (bonus and boss counts, a doubling rewarded video, the next stage) and
// the stage label and diamond counter; the live result screen is the lobby's,
// so the result counting here runs only when something in the scene asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "encounters/BattleUIMain_Base.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "run/BattleEnums.h"

namespace Kestrun {

class BattleUIManager : public BattleUIMain_Base {
  public:
    static constexpr float COUNT_UP_SECONDS = 1.f;
    static constexpr float ADS_BUTTON_WAIT_SECONDS = 0.5f;
    static constexpr float NEXT_BUTTON_WAIT_SECONDS = 1.5f;
    static constexpr int32_t NO_BOSS_MIN_BONUS = 10;
    static constexpr int32_t ADS_MULTIPLY = 2;

    // The scene's instance; logs an error and gives null when there is none.
    static BattleUIManager* Shared();
    // The instance without the error line (null when there is none).
    static BattleUIManager* Find();

    // The developer panel is shown only in a development build with the
    // stage configuration allowing it.
    static bool CheatPanelAllowed();
    // The end-game bonus for `earned` diamonds: earned times the multiplier,
    // truncated; 10 instead of 0 when the boss was not beaten.
    static int32_t EndGameBonus(int32_t earned, float endGameMaxMult, bool isBossDefeated);
    // The typed stage number, or nothing when the text is empty or not a
    // whole decimal number.
    static std::optional<int> ParseStageNumber(const std::string& text);

    void SwitchPhase(E_GamePhase _phase);
    void Cheat_GoLevel();
    void Cheat_GoNextLevel();
    void Cheat_GoPrevLevel();
    void AddDia(int _amount);
    void SaveCurrentDia();
    void SetStageText(int _num);
    void StartResultUIProc(bool _isBossDefeated);

    int32_t earnedDiaInThisStage() const { return _earnedDiaInThisStage; }
    int32_t bonusCoin() const { return _bonusCoin; }
    bool isResultRunning() const { return _coResultDirecting.IsRunning(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void UpdateDiaUI(int _amount);
    void GotoNextStage(int increaseCoin);
    void OnClickAds();
    void OnClickNextStage();
    engine::Routine Co_Result(bool isBossDefeated);
    engine::Routine Co_CountUp(engine::Ref<engine::Text> text, int32_t max);

    int32_t _earnedDiaInThisStage = 0;
    int32_t _bonusCoin = 0;
    bool _lockedButtons = false;
    engine::RoutineHandle _coResultDirecting;  // empty when no result routine runs
    int32_t currentDia = 0;
};

}  // namespace Kestrun
