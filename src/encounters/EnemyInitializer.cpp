/*
 * Hands a template's settings to its Enemy a single time, then disables itself. ApplyTo can be
 * reached from this component's Start or earlier through Enemy::EnsureInitialized, and the
 * applied_ flag makes whichever comes second do nothing. Changes to these fields after that point
 * no longer reach the enemy.
 */
#include "encounters/EnemyInitializer.h"

#include "encounters/Enemy.h"
#include "engine/Reflect.h"
#include "engine/animation/Animator.h"

ENGINE_REGISTER_TYPE(Kestrun::EnemyInitializer, "Kestrun::EnemyInitializer") {
    using I = Kestrun::EnemyInitializer;
    type.Field("initialLevel", &I::initialLevel)
        .Field("unitType", &I::unitType)
        .Field("isPlayerCanAttackThis", &I::isPlayerCanAttackThis)
        .Field("isAlwaysPlayerWinThis", &I::isAlwaysPlayerWinThis)
        .Field("isAlwaysPlayerDefeatThis", &I::isAlwaysPlayerDefeatThis)
        .Field("isThisAttacksMeWhenMyLevelIsLow", &I::isThisAttacksMeWhenMyLevelIsLow)
        .Field("isThisPushesMeWhenMyLevelIsLow", &I::isThisPushesMeWhenMyLevelIsLow)
        .Field("isThisKillsMeWhenMyLevelIsLow", &I::isThisKillsMeWhenMyLevelIsLow)
        .Field("isPlayerCanTranscendWhenKillThis", &I::isPlayerCanTranscendWhenKillThis)
        .Field("isSpecialKillMotion", &I::isSpecialKillMotion)
        .Field("isCanGetExp", &I::isCanGetExp)
        .Field("isExpIsAlways1", &I::isExpIsAlways1)
        .Field("animator", &I::animator)
        .Field("model", &I::model)
        .Field("t_body", &I::t_body);
}

namespace Kestrun {

void EnemyInitializer::ApplyTo(Enemy* e) {
    if (applied_) return;
    // Set before the null test, so a call without an enemy also uses up the one application.
    applied_ = true;
    if (e) {
        e->objectType = BattleObjectType::ENEMY;
        e->initialLevel = initialLevel;
        // Current and design level start out equal, which is what gives the level box its full
        // width.
        e->level = initialLevel;
        e->unitType = unitType;
        e->isPlayerCanAttackThis = isPlayerCanAttackThis;
        e->isAlwaysPlayerWinThis = isAlwaysPlayerWinThis;
        e->isAlwaysPlayerDefeatThis = isAlwaysPlayerDefeatThis;
        e->isThisAttacksMeWhenMyLevelIsLow = isThisAttacksMeWhenMyLevelIsLow;
        e->isThisPushesMeWhenMyLevelIsLow = isThisPushesMeWhenMyLevelIsLow;
        e->isThisKillsMeWhenMyLevelIsLow = isThisKillsMeWhenMyLevelIsLow;
        e->isPlayerCanTranscendWhenKillThis = isPlayerCanTranscendWhenKillThis;
        e->isSpecialKillMotion = isSpecialKillMotion;
        // The defaults differ: true here, false in Enemy, so an enemy without an initializer keeps
        // false.
        e->isCanGetExp = isCanGetExp;
        e->isExpIsAlways1 = isExpIsAlways1;
        e->animator = animator.Get();
        e->model = model.Get();
        e->t_body = t_body.Get();
    }
    SetEnabled(false);
}

void EnemyInitializer::Start() {
    ApplyTo(gameObject()->GetComponent<Enemy>());
}

}  // namespace Kestrun
