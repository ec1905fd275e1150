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

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "run/BattleEnums.h"
#include "run/GameTimer.h"

namespace engine {
class Animator;
class AudioClip;
class CameraFogEffect;
class Gradient;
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

    // The look of the two worlds: the camera fog, the ground fog, the
    // reference sky boxes and ground materials of each world (only read), the
    // background buildings of each, the fog colours (A the distance ramp, B the
    // height ramp) and the camera shaker.
    engine::Ref<engine::CameraFogEffect> fogFX_Camera;
    std::shared_ptr<engine::Material> fogMat_Ground;
    std::shared_ptr<engine::Material> ref_skyBoxMat_Origin, ref_skyBoxMat_Gate;
    std::shared_ptr<engine::Material> ref_groundMat_Origin, ref_groundMat_Gate;
    engine::Ref<engine::GameObject> building_Origin, building_Gate;
    engine::Color Color_CamFog_Origin_A, Color_CamFog_Origin_B, Color_CamFog_GateWorld_A,
        Color_CamFog_GateWorld_B;
    engine::Ref<engine::Component> camShaker;
    // Seconds the sky, fog and building transitions take.
    float convertDuration = 0.1f;
    float SkyColorTimer = 0.f, SkyBoxColorTimer = 0.f, GroundColorTimer = 0.f, showBuildngTimer = 0.f;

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

    // Another dimension: the player crosses to the world beside the track (or
    // back, just past the wave's portal) while sky and fog blend over.
    void EnterAnotherDimension();
    void OutAnotherDimension();
    // The transitions, each a frame-stepped routine timed by the engine's
    // frame delta (a stop motion does not freeze them). Start them through
    // the Start... calls below: each kind has one running at a time.
    engine::Routine CO_ChangeSkyFogColor(engine::Color _OriginA, engine::Color _OriginB, engine::Color _DestA,
                                         engine::Color _DestB);
    engine::Routine CO_ChangeSkyBoxColor(bool _goGate);
    engine::Routine CO_ChangeGroundFogColor(bool _goGate);
    engine::Routine CO_ShowHideBuildings(bool _goGate);
    // A new transition of a kind stops the one of that kind still running.
    void StartSkyFogTransition(engine::Color _OriginA, engine::Color _OriginB, engine::Color _DestA,
                               engine::Color _DestB);
    void StartSkyBoxTransition(bool _goGate);
    void StartGroundFogTransition(bool _goGate);
    void StartBuildingsTransition(bool _goGate);
    // One colour, fading in from alpha 0 to 1 over the ramp.
    static void SetGradientColor(engine::Gradient& _grad, engine::Color _destColor);
    // The normal world's fog, sky and ground mist, without telling the fog's
    // shader.
    void ResetMaterials();
    void CamAni_Die_Fall();
    void ShowAllHidedFarEnemies();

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

    BattleManager();

  private:
    // The wave's worlds, sky boxes and fog colours taken over at start-up.
    void TakeWaveLook(WaveInfo& wave);
    // A far object brought back into reach, animating at the game's pace.
    static void ActivateNear(engine::GameObject* go);

    engine::RoutineHandle skyFogRoutine_, skyBoxRoutine_, groundFogRoutine_, buildingsRoutine_;
    engine::Routine WaitSecAndGoResultPhase(float _waitTime);

    float _playerSpeedOverride = 0.f;
    std::map<std::string, std::string, std::less<>> poolNames_;  // asked-for name -> pool key
    std::set<std::string, std::less<>> missingEffects_;
    std::shared_ptr<SO_StageConfigData> fallbackConfig_;
};

}  // namespace Kestrun
