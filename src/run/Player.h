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
#include "kit/util/SimpleMouseInput.h"
#include "run/GameTimer.h"
#include "run/Unit.h"

namespace engine {
class Text;
class Collider;
}  // namespace engine

namespace Kestrun {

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

    E_PlayerPhase _phase = E_PlayerPhase::READY_TO_RUN;
    bool _isAnotherDimension = false;
    float _modelScale = 1.f;
    int32_t transcendLevel = 0;
    engine::Ref<Common::CharacterSkin> _skin;
    engine::Ref<Common::CharacterWeapon> _weaponL;
    engine::Ref<Common::CharacterWeapon> _weaponR;
    E_DieType _dieType = E_DieType::NONE;
    bool defeatSlowRunning_ = false;
    // The stop motion hid the press or the moves in between: re-anchor at the
    // next pointer position instead of jumping to it.
    bool reanchorAfterStopMotion_ = false;
};

}  // namespace Kestrun
