/*
 * Kills the enemy handed to hitEvent, then has the player and battle manager play the sounds and
 * the effect.
 */
#include "encounters/BulletAI_Ilsum.h"

#include "encounters/Enemy.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::BaseBulletAI, "Kestrun::BaseBulletAI") {}
ENGINE_REGISTER_TYPE(Kestrun::BulletAI_Ilsum, "Kestrun::BulletAI_Ilsum") {
    type.Base<Kestrun::BaseBulletAI>();
}

namespace Kestrun {

void BulletAI_Ilsum::hitEvent(Enemy* e) {
    // The isDead test also keeps a second contact with the same body from repeating the feedback.
    if (!e || !e->isPlayerCanAttackThis || e->isDead()) return;
    e->Die();
    // The kill is already done, so a missing manager or player costs only the feedback.
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    if (p) {
        p->PlayHitSfx(e->isSpecialKillMotion);
        p->CreateEffect("FX_hit_Ilsum", glm::vec3(0.f, 0.f, -1.f), e, E_PosRef::BODY, false);
    }
    if (bm && e->isPlayerCanTranscendWhenKillThis) bm->PlaySfx(bm->sfx_hit_final, 0.3f, 1.f);
}

}  // namespace Kestrun
