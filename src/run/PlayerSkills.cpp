// The skill effects the character throws. Only the flash strike is reached in
// a run (from the jump's animation event); the others are ready operations.
#include <string>

#include "encounters/BulletAI_Ilsum.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "run/BattleManager.h"
#include "run/Player.h"
#include "run/PlayerSkillObject.h"
#include "run/tesvinExtension.h"

namespace Kestrun {

engine::GameObject* Player::ThrowSkill(const std::string& _fxName, float _lifeTime, float _speed,
                                       float _volume, bool _fromBody) {
    BattleManager* bm = BattleManager::Find();
    if (bm) bm->PlaySfx(_fromBody ? bm->sfx_ilsum : bm->sfx_skill, _volume, 1.f);
    engine::GameObject* fx = _fromBody ? CreateEffect(_fxName, this, E_PosRef::BODY, true)
                                       : CreateEffect(_fxName, nullptr, E_PosRef::NONE, false);
    if (!fx) return nullptr;
    // The effect templates are visuals only; the thrower gives the effect its
    // mover, its touch and, for the flash strike, its kill on first use (the
    // pooled copy keeps them).
    auto* skill = fx->GetComponent<PlayerSkillObject>();
    if (!skill) {
        skill = fx->AddComponent<PlayerSkillObject>();
        auto* touch = fx->AddComponent<engine::BoxCollider>();
        touch->isTrigger = true;
        touch->size = _fromBody ? glm::vec3(3.f, 3.f, 4.f) : glm::vec3(2.f, 3.f, 2.f);
        // A moving body of its own, so the touch meets enemies that have none.
        auto* body = fx->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        if (_fromBody) fx->AddComponent<BulletAI_Ilsum>();
    }
    skill->Init(this, _lifeTime, _speed);
    return fx;
}

void Player::DoPsvSkill() {
    if (!psvSkillTimer.timeOver) return;
    if (transcendLevel == 2) {
        DoSkill_Small();
        psvSkillTimer.StartTimer(3.f);
    } else if (transcendLevel == 1) {
        DoSkill_IceSpread();
        psvSkillTimer.StartTimer(2.f);
    }
}

void Player::DoSkill_IceSpread() {
    ThrowSkill("FX_IceSpread", 1.1f, 30.f, 1.f, false);
}

void Player::DoSkill_Small() {
    if (engine::GameObject* fx = ThrowSkill("FX_FireTornado", 1.1f, 50.f, 1.f, false))
        fx->transform()->SetLocalScale(glm::vec3(0.3f));
}

void Player::DoSkill() {
    if (engine::GameObject* fx = ThrowSkill("FX_FireTornado", 1.1f, 50.f, 1.f, false))
        fx->transform()->SetPosition({0.f, 0.f, fx->transform()->position().z + 7.f});
}

void Player::DoSkill_Strong() {
    if (engine::GameObject* fx = ThrowSkill("FX_WaterTornado", 2.6f, 40.f, 1.f, false))
        fx->transform()->SetPosition({0.f, 0.f, fx->transform()->position().z + 3.f});
}

void Player::DoSkill_Ilsum() {
    if (engine::GameObject* fx = ThrowSkill("FX_Ilsum", 0.25f, 0.f, 0.5f, true))
        tesvinExtension::SetLocalZ(fx->transform(), 1.5f);
}

}  // namespace Kestrun
