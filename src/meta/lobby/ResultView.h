// The result screen after a cleared stage: it counts up the stage bonus (and
// the boss bonus when the boss fell), then sweeps an arrow over a gauge of
// five zones (x2 x3 x5 x3 x2). The video button freezes the arrow and, when
// the rewarded video is watched, pays the bonus times the zone's multiplier;
// the next-stage button, shown two seconds into the choice, pays the plain
// bonus. Paying adds the coins, saves, lets the coin counter fly coins from
// the pressed button and, 1.5 seconds later, hands over to the next stage.
//
// The view knows nothing of the run: whoever opens it (the lobby, on the
// battle manager's result phase) passes the bonus figures, the stage's coin
// sound and what to do once the payment is done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "meta/lobby/ResultView_Base.h"

namespace Kestrun::Lobby::UI {

class CoinHud;

// What the result view needs of the run that just ended.
struct ResultViewRequest {
    int32_t bonusDiaCount = 0;  // the end-game bonus
    int32_t bonusKillBoss = 0;  // the boss bonus, paid only when the boss was defeated
    bool isBossDefeated = false;
    std::shared_ptr<engine::AudioClip> coinSfx;  // the stage's coin sound; none plays nothing
    // Runs 1.5 seconds after paying: the game moves on to the next stage.
    std::function<void()> onNextStage;
};

class ResultView : public ResultView_Base {
  public:
    static constexpr float COUNT_UP_SECONDS = 1.f;
    static constexpr float BOSS_WAIT_SECONDS = 1.f;
    static constexpr float PANEL_WAIT_SECONDS = 1.5f;
    static constexpr float NEXT_STAGE_BUTTON_SECONDS = 2.f;
    static constexpr float PAY_TO_NEXT_STAGE_SECONDS = 1.5f;
    // Count-up haptics are spaced at least this far apart.
    static constexpr float COUNT_HAPTIC_INTERVAL = 0.1f;

    // Hides the view and keeps the coin counter the payment shows in.
    void Init(CoinHud* coinHud);
    void ShowResultView(ResultViewRequest request);
    void CloseResultView();

    int32_t totalIncreaseCoin() const { return _totalIncreaseCoin; }
    int32_t multiValue() const { return _multiValue; }
    bool lockedButtons() const { return _lockedButtons; }
    bool isArrowSweeping() const { return _addArrowRoutine.IsRunning(); }
    float gaugeSizeX() const { return _GaugeSizeX; }
    // Count-up haptics played since the view opened.
    int countHaptics() const { return _countHaptics; }

    void OnButtonEvent(engine::Button* button) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCreate();
    engine::Routine Co_Increase();
    engine::Routine Co_CountUp(engine::Ref<engine::Text> text, int32_t bonus, float duration);
    engine::Routine Co_NextStageTimer();
    engine::Routine Co_AddArrow();
    engine::Routine Co_Pay(int32_t amount, engine::Ref<engine::Button> from);
    void StartArrow();
    void StopArrow();
    void ApplyZone(int zone);
    void UpdateMultiplier(int zone);
    void OnAdsPressed();
    void OnAdsAnswer(bool rewarded);
    void Pay(int32_t amount, engine::Button* from);

    engine::RoutineHandle _addArrowRoutine;
    float _GaugeSizeX = 86.f;
    engine::Ref<CoinHud> _coinHud;
    int32_t _totalIncreaseCoin = 0;
    int32_t _multiValue = 2;
    bool _lockedButtons = false;

    bool _created = false;
    ResultViewRequest _request;
    double _lastCountHapticAt = -1.0;
    int _countHaptics = 0;
};

}  // namespace Kestrun::Lobby::UI
