/*
 * Ties behaviours to the Enemy on the same object. The base keeps it in hostUnit and steps
 * Update_AI from it, while the boss, elite and spike kinds subscribe to its hit or touch event.
 * Those three do not call the base Start, so they do not fill hostUnit; their Update_AI is the
 * empty one, so no work is lost by that.
 */
#include "encounters/BaseEnemyAI.h"

#include "encounters/Enemy.h"
#include "engine/Reflect.h"
#include "run/BattleManager.h"
#include "run/TimeManager.h"

ENGINE_REGISTER_TYPE(Kestrun::BaseEnemyAI, "Kestrun::BaseEnemyAI") {
    type.Field("hostUnit", &Kestrun::BaseEnemyAI::hostUnit);
}
ENGINE_REGISTER_TYPE(Kestrun::AI_Boss, "Kestrun::AI_Boss") {
    type.Base<Kestrun::BaseEnemyAI>();
}
ENGINE_REGISTER_TYPE(Kestrun::AI_Elite, "Kestrun::AI_Elite") {
    type.Base<Kestrun::BaseEnemyAI>();
}
ENGINE_REGISTER_TYPE(Kestrun::AI_Spike, "Kestrun::AI_Spike") {
    type.Base<Kestrun::BaseEnemyAI>();
}

namespace Kestrun {

void BaseEnemyAI::Start() {
    hostUnit = gameObject()->GetComponent<Enemy>();
}

void BaseEnemyAI::Update() {
    Enemy* host = hostUnit.Get();
    // Derived kinds get TimeManager's delta, and no step at all when the host is gone or dead.
    if (host && host->isAlive()) Update_AI(TimeManager::deltaTime());
}

void AI_Boss::Start() {
    if (Enemy* e = gameObject()->GetComponent<Enemy>()) {
        engine::Ref<AI_Boss> self(this);
        e->hitEvent.Subscribe(self, [self](int dmg) {
            if (AI_Boss* me = self.Get()) me->hitEvent(dmg);
        });
    }
}

void AI_Boss::hitEvent(int) {
    BattleManager* bm = BattleManager::Shared();
    if (!bm) return;
    // Further hits leave the flag true and play the sound again, since nothing here remembers an
    // earlier hit.
    bm->isBossDefeated = true;
    bm->PlaySfx(bm->koSFX, 0.3f, 1.f);
}

void AI_Elite::Start() {
    if (Enemy* e = gameObject()->GetComponent<Enemy>()) {
        engine::Ref<AI_Elite> self(this);
        e->hitEvent.Subscribe(self, [self](int dmg) {
            if (AI_Elite* me = self.Get()) me->hitEvent(dmg);
        });
    }
}

void AI_Spike::Start() {
    if (Enemy* e = gameObject()->GetComponent<Enemy>()) {
        engine::Ref<AI_Spike> self(this);
        e->collisedEvent.Subscribe(self, [self]() {
            if (AI_Spike* me = self.Get()) me->collisedEvent();
        });
    }
}

}  // namespace Kestrun
