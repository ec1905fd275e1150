/*
 * Carries a levelled opponent from its start to its removal. Start pulls in the designer's
 * settings, registers non-boss enemies with the battle manager and shifts the phase of the running
 * animation. Collision and trigger callbacks both end in TouchedBy, which passes a living player's
 * touch on to CollisedWithPlayer. A successful Die fixes the sideways flight speed, and from then
 * on Update moves the body through UpdateDieFlying until it is deactivated.
 */
#include "encounters/Enemy.h"

#include "encounters/EnemyInitializer.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/haptics/HapticPattern.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "presentation/HapticUtil.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/TimeManager.h"
#include "run/tesvinExtension.h"

ENGINE_REGISTER_TYPE(Kestrun::Enemy, "Kestrun::Enemy") {
    using E = Kestrun::Enemy;
    type.Base<Kestrun::Unit>()
        .Field("isPlayerCanAttackThis", &E::isPlayerCanAttackThis)
        .Field("isAlwaysPlayerWinThis", &E::isAlwaysPlayerWinThis)
        .Field("isAlwaysPlayerDefeatThis", &E::isAlwaysPlayerDefeatThis)
        .Field("isThisAttacksMeWhenMyLevelIsLow", &E::isThisAttacksMeWhenMyLevelIsLow)
        .Field("isThisPushesMeWhenMyLevelIsLow", &E::isThisPushesMeWhenMyLevelIsLow)
        .Field("isThisKillsMeWhenMyLevelIsLow", &E::isThisKillsMeWhenMyLevelIsLow)
        .Field("isPlayerCanTranscendWhenKillThis", &E::isPlayerCanTranscendWhenKillThis)
        .Field("isSpecialKillMotion", &E::isSpecialKillMotion)
        .Field("isCanGetExp", &E::isCanGetExp)
        .Field("isExpIsAlways1", &E::isExpIsAlways1)
        .Field("dieFlyWaitTime", &E::dieFlyWaitTime);
}

namespace Kestrun {

// Measures against initialLevel, not the current level, so damage does not make an enemy weak:
// designed at 30 and beaten down to 20, it is still strong to a level 25 player. With no player to
// ask, it counts as strong.
bool Enemy::isWeak() const {
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    return p && p->level >= initialLevel;
}

void Enemy::EnsureInitialized() {
    EnemyInitializer* init = gameObject()->GetComponent<EnemyInitializer>();
    if (init && !init->applied()) init->ApplyTo(this);
}

void Enemy::Start() {
    UnitStart();
    // Has to precede the boss test below, because unitType may come from the initializer.
    EnsureInitialized();
    objectType = BattleObjectType::ENEMY;
    if (unitType != E_UnitType::E_BOSS) {
        if (BattleManager* bm = BattleManager::Shared()) bm->RegistEnemy(this);
    }
    // Restarts the current state at a random phase, so enemies sharing an animation do not move in
    // step.
    if (engine::Animator* a = animator.Get()) {
        const std::string state = a->GetCurrentStateName(0);
        if (!state.empty()) a->Play(state, 0, engine::Random::Range(0.f, 1.f));
    }
}

void Enemy::Update() {
    if (isDead()) UpdateDieFlying();
}

void Enemy::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) TouchedBy(collision.collider->gameObject());
}

void Enemy::OnTriggerEnter(engine::Collider* other) {
    if (other) TouchedBy(other->gameObject());
}

void Enemy::TouchedBy(engine::GameObject* other) {
    BattleObject* bo = other ? other->GetComponent<BattleObject>() : nullptr;
    if (!bo || bo->objectType != BattleObjectType::PLAYER) return;
    Player* p = other->GetComponent<Player>();
    if (p && p->isAlive()) CollisedWithPlayer();
}

int Enemy::HitDamage(int _damage) {
    const int result = Unit::HitDamage(_damage);
    // A survivor is shifted along z by kPushForwardOnHit; one killed by this hit stays put for its
    // death flight.
    if (isAlive()) tesvinExtension::AddZ(transform(), kPushForwardOnHit);
    return result;
}

bool Enemy::Die() {
    // A refused death stops here, so the haptic, the flight setup and the EnemyDead report are
    // skipped.
    if (!Unit::Die(false)) return false;
    // A boss kill buzzes as a finish, a transcend-giving brute as a heavy blow,
    // everyone else as a light tap.
    engine::HapticPattern feel = engine::HapticPattern::LightImpact;
    if (unitType == E_UnitType::E_BOSS)
        feel = engine::HapticPattern::Failure;
    else if (isPlayerCanTranscendWhenKillThis && isThisAttacksMeWhenMyLevelIsLow)
        feel = engine::HapticPattern::HeavyImpact;
    Kestrun::Common::HapticUtil::Haptic(static_cast<int>(feel));
    if (engine::Animator* a = animator.Get()) {
        bool hasDie = false;
        for (int l = 0; l < a->layerCount() && !hasDie; ++l) hasDie = a->HasState(l, "Die");
        if (hasDie) a->Play("Die", -1, 0.f);
    }
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    const float playerX = p ? p->transform()->position().x : 0.f;
    // Sideways speed grows with the distance from the player's line: an enemy at x 2 with the
    // player at x 1 gets 25 plus or minus 5, so it flies outward at 20 to 30 units per second.
    dieFlyingX = engine::Random::Range(-5.f, 5.f) + (transform()->position().x - playerX) * 25.f;
    if (bm) bm->EnemyDead(this);
    return true;
}

bool Enemy::WaitAndDie(float _waitTime) {
    dieFlyWaitTime = _waitTime;
    return Die();
}

void Enemy::UpdateDieFlying() {
    const float dt = TimeManager::deltaTime();
    // The frame that uses up the last of the wait still returns, so the flight begins on the next
    // one. It then climbs 40 and advances 35 units per second; from y 0 a removal height of 35 is
    // passed after about 0.9 seconds.
    if (dieFlyWaitTime > 0.f) {
        dieFlyWaitTime -= dt;
        return;
    }
    engine::Transform* t = transform();
    t->SetPosition(t->position() + glm::vec3(dt * dieFlyingX, dt * 40.f, dt * 35.f));
    BattleManager* bm = BattleManager::Find();
    const float removeHeight =
        bm ? bm->config().Enemy_DieRemoveHeight : SO_StageConfigData{}.Enemy_DieRemoveHeight;
    if (t->position().y > removeHeight) gameObject()->SetActive(false);
}

}  // namespace Kestrun
