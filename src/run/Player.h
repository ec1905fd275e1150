// The character the user plays. It runs down the track on its own, is steered
// sideways by a horizontal drag (or the keys), fights every enemy it touches
// by level, grows its level with kills and transcends into a bigger body past
// each hundred levels. The battle manager calls into it for phase changes and
// the per-frame steering; its own step moves it forward and carries the
// camera rig along.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "kit/util/SimpleMouseInput.h"
#include "run/GameTimer.h"
#include "run/Unit.h"

namespace engine {
class Text;
class Collider;
}  // namespace engine

namespace Quillnest::Util {
class SplinePath;
}

namespace Kestrun {

enum class E_DIR : int32_t;

namespace Common {
class CharacterSkin;
class CharacterWeapon;
}  // namespace Common

class Enemy;
class UI_PlayerAddLevelText;

// How the character died.
enum class E_DieType : int32_t { NONE = 0, DIE_ENDLEVEL = 1, DIE_FALL = 2 };

class Player : public Unit {
  public:
    // Sideways speed of key and stick steering, in lane half-widths per second.
    static constexpr float kKeySteerHalfWidthsPerSecond = 4.f;
    static constexpr float kInvincibleTime = 1.3f;
    static constexpr float kSfxRest = 0.03f;
    static constexpr int kFixedContactDamage = 10;

    engine::Ref<engine::GameObject> playerCanvas;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> deadLevelIcon;
    engine::Ref<UI_PlayerAddLevelText> addLevelText;
    engine::Ref<UI_PlayerAddLevelText> minusLevelText;
    engine::Ref<engine::Transform> FX_Anchor;
    engine::Ref<engine::Animator> lvupTextBoingAnim;
    GameTimer invincibleTimer;
    GameTimer psvSkillTimer;
    std::vector<std::string> basicSlashFxs;
    std::vector<std::string> basicHitFxs;
    std::vector<std::string> finalMovementFXs;
    engine::Ref<engine::GameObject> jumpFX;
    engine::Ref<engine::GameObject> skillActivatedFX;
    // The body's container: turned, scaled and tilted as the character runs.
    // The skin made from the user's choices goes under it and hides the plain
    // stand-in body the template carries; without a skin the stand-in shows.
    engine::Ref<engine::Transform> skinRoot;
    engine::Ref<engine::Transform> modelRootBone;
    Quillnest::Util::SimpleMouseInput playerDragMoveManager;

    bool isJumping = false;
    bool isDragging = false;
    float dragStartPosX_Mouse = 0.f;
    float dragStartPosX_Player = 0.f;
    bool isMovingToCenter = false;
    bool isRightAtk = true;
    GameTimer sfxRestTimer;
    GameTimer sfxRestTimer_Dia;
    float levelFollow_ForUI = 1.f;

    // Traversal moves: the jump, the flash-strike jump, the wall ride and the
    // grind rail, each stepped by the game clock.
    static constexpr float jumpDuration = 1.f;
    static constexpr float jumpHeight = 7.f;
    static constexpr float jumpDuration_Ilsum = 0.9f;
    static constexpr float jumpHeight_Ilsum = 3.f;
    static constexpr float wallRidingCenterY = 3.f;
    static constexpr float wallRidingAngle = 50.f;
    static constexpr float enterDuration = 0.15f;
    static constexpr float exitDuration = 0.6f;
    static constexpr float _grindEnterLerpLength = 1.5f;
    static constexpr float _grindExitDuration = 0.7f;
    // How far past the wall's inner face the body rides, and how near the
    // rail's end the ride hands over to the rail exit.
    static constexpr float kWallRideOutset = 0.7f;
    static constexpr float kGrindEndMargin = 2.5f;
    static constexpr float kGrindStartDistance = 0.6f;
    engine::Ref<engine::GameObject> _grindFX;
    // The jump-like move in progress (jump, flash-strike jump, wall-ride exit,
    // rail exit); empty when none runs.
    engine::RoutineHandle curJumpRoutine;
    float jumpTimer = 0.f;

    E_PlayerPhase Phase() const { return _phase; }
    void SwitchPhase(E_PlayerPhase phase) { _phase = phase; }
    bool IsAnotherDimension() const { return _isAnotherDimension; }
    void IsAnotherDimension(bool value) { _isAnotherDimension = value; }
    // Crossing to the world beside the track and back: false (and nothing
    // moves) when already there. A drag in progress carries on from the same
    // relative place.
    bool EnterAnotherDimension();
    bool OutAnotherDimension(float worldPosZ);
    bool IsDraggablePhase() const;
    bool VisibleCanvas() const;
    void VisibleCanvas(bool visible);
    engine::Transform* ModelRootBoneTransform() const;
    int TranscendLevel() const { return transcendLevel; }
    float ModelScale() const { return _modelScale; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A defeat's slow motion cut short (the scene closed) still gives the
    // engine its normal time back.
    void OnDestroy() override;

    // Running and steering.
    void StartRun();
    void PhaseUpdate();
    void UpdateDragMove();
    void MoveZ(float _moveSpeedRate);
    void MoveX(float _moveSpeedRate);
    void MoveToCenterWhile1Sec();
    void Victory();
    // One steering step with the pointer at screen x `px`.
    void SteerTo(float px);

    // Traversal. Every move begins by cutting off the one in progress, so at
    // most one move routine runs at a time.
    void ResetJump();
    bool Jump();
    bool Jump_Ilsum();
    void EnterWallRideMode(E_DIR dir);
    void ExitWallRideMode();
    void StartFall();
    void EnterGrindRailMode(Quillnest::Util::SplinePath* _splineObj);
    Quillnest::Util::SplinePath* CurSplineObj() const;
    float CurGrindRailDistance() const { return _curGrindRailDistance; }
    // The move routine that is not a jump (wall-ride entry, grind rail).
    bool IsRideRoutineRunning() const { return curRideRoutine_.IsRunning(); }

    // Combat.
    void CollisionProc(engine::GameObject* other);
    void DoBasicAttack(Enemy* _targetEnemy);
    void DoBasicDamage(Enemy* _targetEnemy);
    void PlayHitSfx(bool _forceCombo);
    int HitDamage(int _damage) override;
    void PushBack();
    void Invincible(float _time) { invincibleTimer.StartTimer(_time); }

    // Levels.
    void SetLevel(int _level) override;
    void LevelUp(int _levelDelta) override;
    void ShowLevelUpEffect(int _levelDelta);
    void ShowLevelDownEffect(int _levelDelta);
    void HideLevelUI();
    void UpdateLevelUI();
    void SetLevelUI(int _level);

    // Transcendence.
    void Transcend(int _destTranscendLevel);
    void SetTranscendBodyScale(int _transLevelIndex);

    void GetDia(bool _isSound);

    // Skin, weapons and colour from the user's choices.
    bool TryCreateSkin();
    bool RefreshWeapon();
    void ClearWeapon();
    void ApplySkinColor();
    Common::CharacterSkin* Skin() const;
    Common::CharacterWeapon* WeaponL() const;
    Common::CharacterWeapon* WeaponR() const;

    // Skills.
    void DoPsvSkill();
    void DoSkill_IceSpread();
    void DoSkill_Small();
    void DoSkill_Ilsum();
    void DoSkill();
    void DoSkill_Strong();

    // Death: a defeat (level 0 once the end game began) or a fall off the
    // track. Each runs once per life.
    using Unit::Die;
    bool Die() override;
    void Die_Fall();
    void DieProc(E_DieType _type);
    E_DieType DieType() const { return _dieType; }
    // Engine time scale of the defeat's slow fall, and how long it lasts in
    // scaled engine seconds (1.5 s of real time).
    static constexpr float kDefeatTimeScale = 0.2f;
    static constexpr float kDefeatSlowSeconds = 0.3f;
    static constexpr float kFallRestartSeconds = 3.f;

  private:
    void OnPress(const glm::vec3& p);
    void OnMove(const glm::vec3& p);
    void OnRelease(const glm::vec3& p);
    void SteerByKeys();
    void PlayState(const char* state, int layer);
    engine::Routine MoveToCenter_Proc();
    bool CreateSkin();
    bool CreateWeapon();
    // The skill effect `_fxName` thrown from the player, with its lifetime and speed.
    engine::GameObject* ThrowSkill(const std::string& _fxName, float _lifeTime, float _speed, float _volume,
                                   bool _fromBody);
    engine::Routine DefeatSlowFall_Proc();
    engine::Routine RestartAfterFall_Proc();
    engine::Routine Jump_Proc();
    engine::Routine Jump_Ilsum_Proc();
    engine::Routine EnterWallRide_Proc(E_DIR dir);
    engine::Routine ExitWallRide_Proc();
    engine::Routine GrindRail_Proc(Quillnest::Util::SplinePath* rail);
    engine::Routine GrindRailExit_Proc();
    // Plays a move's state when the body's controller has it; a body without
    // that state keeps what it plays.
    void PlayMoveState(const char* state, int layer);
    // Move animations keep pace with the game clock: `rate` times its scale.
    void SetMoveAnimSpeed(float rate);
    void SetCanvasLocalX(float x);

    E_PlayerPhase _phase = E_PlayerPhase::READY_TO_RUN;
    bool _isAnotherDimension = false;
    float _modelScale = 1.f;
    int32_t transcendLevel = 0;
    engine::Ref<Common::CharacterSkin> _skin;
    engine::Ref<Common::CharacterWeapon> _weaponL;
    engine::Ref<Common::CharacterWeapon> _weaponR;
    E_DieType _dieType = E_DieType::NONE;
    engine::Ref<Quillnest::Util::SplinePath> _curSplineObj;
    float _curGrindRailDistance = 0.f;
    engine::RoutineHandle curRideRoutine_;
    bool defeatSlowRunning_ = false;
    // The stop motion hid the press or the moves in between: re-anchor at the
    // next pointer position instead of jumping to it.
    bool reanchorAfterStopMotion_ = false;
};

}  // namespace Kestrun
