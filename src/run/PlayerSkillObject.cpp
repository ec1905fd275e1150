/*
 * Times and moves a thrown effect and turns its touches into hits. Init places it at the host and
 * starts the timer, Start ties the timer's alarm to the switch-off, and Update feeds the timer
 * before sliding the object. Both contact callbacks lead to HitObject.
 */
#include "run/PlayerSkillObject.h"

#include "encounters/BulletAI_Ilsum.h"
#include "encounters/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "run/Player.h"
#include "run/TimeManager.h"
#include "run/tesvinExtension.h"

ENGINE_REGISTER_TYPE(Kestrun::PlayerSkillObject, "Kestrun::PlayerSkillObject") {
    type.Field("speed", &Kestrun::PlayerSkillObject::speed);
}

namespace Kestrun {

engine::GameObject* PlayerSkillObject::Init(Player* _hostPlayer, float _lifeTime, float _speed) {
    hostPlayer = _hostPlayer;
    speed = _speed;
    if (_hostPlayer) transform()->SetPosition(_hostPlayer->transform()->position());
    skillDurationTime.StartTimer(_lifeTime);
    return gameObject();
}

void PlayerSkillObject::Start() {
    // Init only restarts the timer, so this one listener serves every throw; the flag keeps a
    // second one from being added.
    if (subscribed_) return;
    subscribed_ = true;
    skillDurationTime.AddAlarmListener([this] { gameObject()->SetActive(false); });
}

void PlayerSkillObject::Update() {
    const float dt = TimeManager::deltaTime();
    skillDurationTime.ElapsedTime(dt);
    // The alarm can switch the object off during ElapsedTime, and then it must not slide further.
    if (!gameObject()->activeInHierarchy()) return;
    tesvinExtension::AddX(transform(), dt * speed);
}

void PlayerSkillObject::OnTriggerEnter(engine::Collider* other) {
    if (other) HitObject(other->gameObject());
}

void PlayerSkillObject::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) HitObject(collision.collider->gameObject());
}

void PlayerSkillObject::HitObject(engine::GameObject* other) {
    if (!other) return;
    auto* enemy = other->GetComponent<Enemy>();
    if (!enemy || enemy->objectType != BattleObjectType::ENEMY) return;
    // A bullet behaviour on the same object replaces the basic damage, and the filter below is not
    // applied to it.
    if (auto* bullet = gameObject()->GetComponent<BaseBulletAI>()) {
        bullet->hitEvent(enemy);
        return;
    }
    // The plain damage reaches live enemies the player may attack, as the
    // flash strike's own filter does: a dead one is not killed twice.
    if (!enemy->isPlayerCanAttackThis || enemy->isDead()) return;
    if (Player* p = hostPlayer.Get()) p->DoBasicDamage(enemy);
}

}  // namespace Kestrun
