// The fighting side of the player: contacts sorted by kind, the fight by
// level, attack, damage, push-back and invincibility, the counting level
// label, level-up and level-down effects, transcendence and the diamond sound.
#include <algorithm>
#include <string>

#include "encounters/BattleItem.h"
#include "encounters/BattleTrack.h"
#include "encounters/Enemy.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"
#include "presentation/ObjectPoolingManager.h"
#include "run/BattleManager.h"
#include "run/Player.h"

#include "presentation/CharacterSkin.h"
#include "run/UI_PlayerAddLevelText.h"
#include "run/tesvinExtension.h"

namespace Kestrun {

void Player::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) CollisionProc(collision.collider->gameObject());
}

void Player::OnTriggerEnter(engine::Collider* other) {
    if (other) CollisionProc(other->gameObject());
}

// Solid contacts and triggers both end here, and the object's own objectType decides the branch.
// Items and tracks handle the touch themselves; only a living enemy reaches the level comparison
// below.
void Player::CollisionProc(engine::GameObject* other) {
    if (!other) return;
    BattleObject* bo = other->GetComponent<BattleObject>();
    if (!bo) return;
    switch (bo->objectType) {
        case BattleObjectType::ITEM:
            if (auto* item = other->GetComponent<BattleItem>()) item->CollisionProc();
            return;
        case BattleObjectType::ENEMY:
            break;
        case BattleObjectType::TRACK:
            if (auto* track = other->GetComponent<BattleTrack>()) track->CollisionProc();
            return;
        default:
            return;
    }
    Enemy* e = other->GetComponent<Enemy>();
    if (!e || !e->isAlive()) return;
    // A tie counts as a win: level 5 beats an enemy of level 5, while level 4 loses unless the
    // enemy is marked as one the player beats regardless.
    const bool win = e->isAlwaysPlayerWinThis || level >= e->level;
    if (win) {
        if (e->isPlayerCanAttackThis) DoBasicAttack(e);
        if (e->isAlwaysPlayerWinThis) return;
    }
    // Win and loss are not exclusive. An enemy with isAlwaysPlayerDefeatThis can be struck above
    // by a stronger player and still hurt that player here.
    const bool loss = e->isAlwaysPlayerDefeatThis || level < e->level;
    // Invincibility is tested only on the losing side, so a player who was just hit can still
    // attack weaker enemies.
    if (!loss || !invincibleTimer.timeOver) return;
    if (e->isThisKillsMeWhenMyLevelIsLow) {
        // The blow is the enemy's initial level, whatever its level is now, and the return keeps
        // the fixed damage and the push out of the same contact.
        HitDamage(e->initialLevel);
        return;
    }
    // These two effects are independent and may both follow from one touch. HitDamage restarts the
    // invincibility timer, but the check was made above, so the push still happens.
    if (e->isThisAttacksMeWhenMyLevelIsLow) HitDamage(kFixedContactDamage);
    if (e->isThisPushesMeWhenMyLevelIsLow) PushBack();
}

// Motion and effects come first and the damage last, so the effects are placed on the enemy before
// the blow can kill it.
void Player::DoBasicAttack(Enemy* e) {
    if (!e) return;
    const std::string slashName = basicSlashFxs.empty() ? std::string() : basicSlashFxs.front();
    const std::string hitName = basicHitFxs.empty() ? std::string() : basicHitFxs.front();
    // The angle and the attack state below both read isRightAtk before it flips, which keeps the
    // slash on the same side as the swing.
    const float slashAngle =
        isRightAtk ? engine::Random::Range(-80.f, -40.f) : engine::Random::Range(40.f, 80.f);
    // The finishing motion takes over layer 0, so the body is first put on the ground. Ordinary
    // swings play on layer 1 and are left out during a jump, though the effects and the damage
    // still follow.
    if (e->isSpecialKillMotion) {
        tesvinExtension::SetLocalY(transform(), 0.f);
        isJumping = false;
        PlayState("finish4", 0);
    } else if (!isJumping) {
        PlayState(isRightAtk ? "Attack1" : "Attack2", 1);
    }
    isRightAtk = !isRightAtk;

    if (!slashName.empty()) {
        if (engine::GameObject* slash = CreateEffect(slashName, this, E_PosRef::BODY, false)) {
            engine::Transform* t = slash->transform();
            t->Rotate(glm::vec3(0.f, 0.f, slashAngle), engine::Space::Self);
            t->SetLocalScale(glm::vec3(_modelScale * 1.2f));
            // The slash is raised with the body's growth: scale 1.5 gives (1.5 - 1) * 3 = 1.5, and
            // scale 1 or smaller gives 0.
            tesvinExtension::AddY(t, std::max(0.f, (_modelScale - 1.f) * 3.f));
            // The skin is tilted during a wall ride, so the slash is turned about it by the same
            // angle to stay lined up with the body.
            if (engine::Transform* skin = skinRoot.Get())
                t->RotateAround(skin->position(), glm::vec3(0, 0, 1), skin->eulerAngles().z);
        }
    }
    if (!hitName.empty()) {
        if (engine::GameObject* hit =
                CreateEffect(hitName, glm::vec3(0.f, 0.f, _modelScale * 3.f), e, E_PosRef::BODY, false)) {
            // An enemy at a smaller x than the player gets the hit effect mirrored on its x axis.
            if (e->transform()->position().x < transform()->position().x) {
                glm::vec3 s = hit->transform()->localScale();
                s.x = -s.x;
                hit->transform()->SetLocalScale(s);
            }
        }
    }
    DoBasicDamage(e);
}

// Shared by the melee attack and PlayerSkillObject. The damage is the enemy's full initial level
// and does not depend on the player's level.
void Player::DoBasicDamage(Enemy* e) {
    if (!e) return;
    const std::string finalName = finalMovementFXs.empty() ? std::string() : finalMovementFXs.front();
    PlayHitSfx(e->isSpecialKillMotion);
    e->HitDamage(e->initialLevel);
    // Read after the hit, so the final effect, the camera shake and the sound need this blow to
    // leave the enemy dead.
    if (e->isDead() && e->isPlayerCanTranscendWhenKillThis) {
        if (!finalName.empty()) CreateEffect(finalName, glm::vec3(0.f, 0.f, 5.f), e, E_PosRef::NONE, false);
        if (BattleManager* bm = BattleManager::Find()) {
            bm->DoCameraShake();
            bm->PlaySfx(bm->sfx_hit_final, 0.3f, 1.f);
        }
    }
}

void Player::PlayHitSfx(bool _forceCombo) {
    // The rest timer is checked before the combo step is asked for, so a hit during the rest makes
    // no sound and leaves the combo pitch alone. Step 5 gives a pitch of 1.4.
    if (!sfxRestTimer.timeOver) return;
    BattleManager* bm = BattleManager::Find();
    if (!bm) return;
    const int step = _forceCombo ? bm->continueCombo_Pitch() : bm->shortCombo_Pitch();
    const float pitch = 1.f + 0.08f * static_cast<float>(step);
    bm->PlaySfx(bm->sfx_hit2, 0.2f, pitch);
    bm->PlaySfx(bm->sfx_hit, 0.4f, pitch);
    sfxRestTimer.StartTimer(kSfxRest);
}

// The level is saved before Unit::HitDamage changes it. A player at level 5 hit for 8 and held at
// level 1 therefore shows a loss of 4.
int Player::HitDamage(int _damage) {
    const int before = level;
    const int result = Unit::HitDamage(_damage);
    BattleManager* bm = BattleManager::Find();
    // The pop-up shows what was really lost: a player kept alive at level 1
    // lost fewer levels than the blow asked for.
    const int lost = std::max(0, before - level);
    if (!bm || bm->phase != E_GamePhase::DEAD) ShowLevelDownEffect(lost);
    // A survivor gets a spell of invincibility; a dead player has the level label swapped for the
    // dead icon.
    if (isAlive()) {
        invincibleTimer.StartTimer(kInvincibleTime);
    } else {
        if (auto* t = levelText.Get()) t->gameObject()->SetActive(false);
        if (auto* go = deadLevelIcon.Get()) go->SetActive(true);
    }
    return result;
}

void Player::PushBack() {
    // The speed is replaced, not reduced, so slow and fast runs are thrown back alike.
    moveSpeed = -10.f;
    invincibleTimer.StartTimer(kInvincibleTime);
}

// Moves the shown number along with the level, so the label jumps straight to it; LevelUp leaves
// the shown number behind to be counted up.
void Player::SetLevel(int _level) {
    level = _level;
    levelFollow_ForUI = static_cast<float>(_level);
    SetLevelUI(_level);
}

void Player::SetLevelUI(int _level) {
    if (engine::Text* t = levelText.Get()) t->SetText("<size=110>" + std::to_string(_level) + "</size> 等级");
}

// A drop is shown at once, while a rise counts up at 200 levels a second: from 100 to 200 takes
// half a second. std::min lands exactly on the target, after which the text is no longer
// rewritten.
void Player::UpdateLevelUI() {
    const float target = static_cast<float>(level);
    if (levelFollow_ForUI > target) {
        levelFollow_ForUI = target;
        SetLevelUI(level);
    } else if (levelFollow_ForUI < target) {
        levelFollow_ForUI = std::min(target, levelFollow_ForUI + engine::Time::DeltaTime() * 200.f);
        SetLevelUI(static_cast<int>(levelFollow_ForUI));
    }
}

void Player::LevelUp(int _levelDelta) {
    level += _levelDelta;
    if (engine::Animator* a = lvupTextBoingAnim.Get()) a->Restart();
}

void Player::ShowLevelUpEffect(int _levelDelta) {
    std::string fx = "FX_Lvup_Small";
    // A gain of one level gets only the small effect; from two levels on the number pops up too
    // and the big effect is used.
    if (_levelDelta >= 2) {
        if (UI_PlayerAddLevelText* pop = addLevelText.Get()) {
            pop->gameObject()->SetActive(true);
            pop->ShowLevelUpEffect(_levelDelta);
        }
        fx = "FX_Lvup_Big";
    }
    BattleManager* bm = BattleManager::Find();
    engine::GameObject* go = bm ? bm->TakeEffect(fx) : nullptr;
    if (!go) return;
    go->transform()->SetParent(FX_Anchor.Get() ? FX_Anchor.Get() : transform(), false);
    tesvinExtension::Reset(go->transform());
    go->transform()->SetLocalScale(glm::vec3(_modelScale));
}

void Player::ShowLevelDownEffect(int _levelDelta) {
    if (UI_PlayerAddLevelText* pop = minusLevelText.Get()) {
        pop->gameObject()->SetActive(true);
        // The same pop-up method serves losses through a negative number: losing 4 levels passes
        // -4.
        pop->ShowLevelUpEffect(-_levelDelta);
    }
}

void Player::HideLevelUI() {
    if (auto* t = levelText.Get()) t->gameObject()->SetActive(false);
}

void Player::Transcend(int _destTranscendLevel) {
    // Transcendence only ever grows the body; a lower step asked for later
    // (the level fell and rose again) changes nothing.
    if (_destTranscendLevel <= transcendLevel) return;
    const int old = transcendLevel;
    transcendLevel = _destTranscendLevel;
    // The outfit climbs with every step; past the last grade the fullest shows.
    if (Common::CharacterSkin* skin = _skin.Get()) skin->SetGrade(transcendLevel);
    BattleManager* bm = BattleManager::Find();
    const std::vector<float> empty;
    const std::vector<float>& list = bm ? bm->config().Player_Trans_BodyScaleMult : empty;
    const int n = static_cast<int>(list.size());
    // Without a manager the list is the empty one, so this return also guarantees that bm is not
    // null further down.
    if (n == 0) return;
    const int index = std::min(_destTranscendLevel, n - 1);
    // The skin's grade has already changed by now; only the body stops here. With four scales,
    // going from step 2 to 5 uses index 3, but going from 3 to 5 ends here.
    if (index <= std::min(old, n - 1)) return;  // already at the last body
    PlayState("Change", 0);
    if (engine::GameObject* fx = bm->TakeEffect("FX_Change")) {
        fx->transform()->SetParent(transform(), false);
        tesvinExtension::Reset(fx->transform());
        // Takes the new scale from the list, because _modelScale holds the old one until
        // SetTranscendBodyScale runs.
        fx->transform()->SetLocalScale(glm::vec3(list[index]));
    }
    SetTranscendBodyScale(index);
}

void Player::SetTranscendBodyScale(int _transLevelIndex) {
    BattleManager* bm = BattleManager::Find();
    if (!bm) return;
    const SO_StageConfigData& cfg = bm->config();
    const std::vector<float>& list = cfg.Player_Trans_BodyScaleMult;
    if (_transLevelIndex < 0 || _transLevelIndex >= static_cast<int>(list.size())) return;
    // _modelScale keeps the bare multiplier, which the effects use; the basic body scale goes only
    // into the skin's size.
    _modelScale = list[_transLevelIndex];
    const float bodyScale = _modelScale * cfg.Player_BasicBodyScale;
    if (engine::Transform* skin = skinRoot.Get()) skin->SetLocalScale(glm::vec3(bodyScale));
    // The canvas height follows the multiplier. With a basic scale of 1, multiplier 0.5 gives 2, 1
    // gives 4 and 1.5 gives 5, so the two formulas meet at 1.
    if (engine::GameObject* canvas = playerCanvas.Get())
        tesvinExtension::SetLocalY(canvas->transform(),
                                   bodyScale < 1.f ? _modelScale * 4.f : (_modelScale - 1.f) * 2.f + 4.f);
}

void Player::GetDia(bool _isSound) {
    // A silent pick-up or one during the rest leaves before the combo step is taken. The timer is
    // separate from the hit sounds', so neither mutes the other.
    if (!_isSound || !sfxRestTimer_Dia.timeOver) return;
    BattleManager* bm = BattleManager::Find();
    if (!bm) return;
    const int step = bm->diaCombo_Pitch();
    bm->PlaySfx(bm->diaSFX, 0.5f, 1.f + 0.08f * static_cast<float>(step));
    sfxRestTimer_Dia.StartTimer(kSfxRest);
}

}  // namespace Kestrun
