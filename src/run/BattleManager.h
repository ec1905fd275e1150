// The one controller of a stage run. It sets the scene up when it starts
// (effect pools, the stage's wave, the lobby), owns the game phase and the side
// effects of every phase change, keeps the registries of living enemies and
// items, counts kill and diamond combos into sound pitches, turns enemy deaths
// into levels and transcendence, kills the boss, and restarts the run by
// reloading the game scene. Each frame of a run it drives the player's
// steering and the camera rig.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "run/BattleEnums.h"
#include "run/GameTimer.h"

namespace engine {
class Animator;
class AudioClip;
class Material;
}  // namespace engine

namespace Kestrun {

class Player;
class Enemy;
class BattleItem;
class WaveInfo;
class ILobbyCanvas;
struct SO_StageConfigData;

class BattleManager : public engine::Component {
  public:
    static constexpr int comboPitchRotationCount = 10;
    static constexpr int comboPitchRotationCount_Dia = 5;
    static constexpr int transcendIntervalLV = 100;
    static constexpr float Cam_MoveRatePerPlayerMovement = 0.4f;
    static constexpr float kComboWindow = 0.3f;
    // Stage number (after the raise at the finish line) at which the rating
    // prompt is asked for instead of the interstitial.
    static constexpr int kReviewStage = 6;
    static constexpr const char* kGameSceneName = "GameScene";
    static constexpr const char* kWavePathPrefix = "Prefabs/EnemyWave/Wave_";
    static constexpr const char* kEffectPathPrefix = "Prefabs/Effects/";

    // The instance; with none, one error line and null.
    static BattleManager* Shared();
    // The instance or null, silently (for code that may run outside a run).
    static BattleManager* Find();
    // The parent of every pooled effect; made to survive scene loads by the
    // first battle manager and reused by the later ones.
    static engine::Transform* objectPoolLayer_DontDestroy();

    // Scene wiring.
    engine::Ref<engine::Component> _uiMain;  // implements ILobbyCanvas
    std::shared_ptr<SO_StageConfigData> data_StageConfig;
    engine::Ref<engine::Transform> objectPoolLayer;
    engine::Ref<engine::Transform> enemyLayer;
    engine::Ref<engine::Transform> effectLayer;
    engine::Ref<engine::Transform> cameraContainer;
    engine::Ref<engine::Animator> camAni;
    engine::Ref<Player> player;
    std::vector<engine::Ref<engine::GameObject>> confetties;
    std::shared_ptr<engine::Material> deadMat;
    std::shared_ptr<engine::AudioClip> sfx_hit, sfx_hit2, sfx_hit_final, sfx_jump, sfx_skill, sfx_ilsum,
        applauseSFX, applauseSFX_Small, fireWorkSFX, deadSFX, deadSFX_Fall, diaSFX, koSFX;

    // Run state.
    E_GamePhase phase = E_GamePhase::LOBBY;
    bool isBossDefeated = false;
    int32_t combo = 0;
    int32_t shortCombo = 0;
    GameTimer shortComboTimer;
    int32_t diaCombo = 0;
    GameTimer diaComboTimer;
    engine::Ref<WaveInfo> curWaveObj;
    std::vector<engine::Ref<Enemy>> enemies;
    std::vector<engine::Ref<BattleItem>> items;
    engine::Ref<engine::Transform> endgame_CamFollowY_PlayerPivot;

    ILobbyCanvas* UIMain() const;
    const SO_StageConfigData& config() const;
    bool IsRunningPhase() const;
    float playerSpeedOverride() const { return _playerSpeedOverride; }
    void SetPlayerMoveSpeed(float _speed) { _playerSpeedOverride = _speed; }

    void SwitchPhase(E_GamePhase _phase);
    void RegistEnemy(Enemy* _enemy);
    void UnregistEnemy(Enemy* _enemy);
    void RegistItem(BattleItem* _item);
    void UnregistItem(BattleItem* _item);
    void EnemyDead(Enemy* _deadEnemy);
    void GetKillPoint(int _killPoint, bool _isCanGetExp);
    void LevelUp(int _levelDelta);
    void GetDia(int amount, bool isSound);
    void ResetShortCombo() { shortCombo = 0; }
    void ResetDiaCombo() { diaCombo = 0; }
    int shortCombo_Pitch() const;
    // Reading it advances the continued combo.
    int continueCombo_Pitch();
    int diaCombo_Pitch() const;
    void KillStageBoss();

    // The wave a stage plays: ((stage - 1) mod count) + 1, never below 1; with
    // a count of 0 or less the stage number itself.
    static int WaveNumberForStage(int stage, int totalWaveCount);

    // Pools of effects by the name asked for.
    engine::GameObject* GetObject(const std::string& _objName);
    void CreateObjectPool(const std::string& objName, const std::string& _href, int _initialPoolSize,
                          int _maxPoolSize);
    // An effect from the pool of that name, made on demand from
    // "Prefabs/Effects/<name>"; a template that does not exist is reported once
    // and then no longer looked for.
    engine::GameObject* TakeEffect(const std::string& _fxName);

    void DoFinishGameTasks();
    void RestartBattle(bool isSuccess);
    // Developer stage jumps: change the stage, save and reload, sending no stage result.
    void Cheat_GoNextLevel();
    void Cheat_GoPrevLevel();
    void Cheat_GoLevel(int _stageNum);
    void UpdateUI();
    void UpdateCameraPos();
    // Only the part of the stage within reach ahead of the player is active.
    void UpdateHideFarEnemy();
    // The player's and the enemies' animations play at the game time scale.
    void UpdateAllAnimSpeed(float _timeScale);
    void DoCameraShake();
    void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine WaitSecAndGoResultPhase(float _waitTime);

    float _playerSpeedOverride = 0.f;
    std::map<std::string, std::string, std::less<>> poolNames_;  // asked-for name -> pool key
    std::set<std::string, std::less<>> missingEffects_;
    std::shared_ptr<SO_StageConfigData> fallbackConfig_;
};

}  // namespace Kestrun
