/*
 * Implements a unit whose level serves as both its health and the base of its attack power.
 * HitDamage lowers the level and calls Die at 0, which marks the unit dead, raises dieEvent and
 * swaps in the dead material. The alive and camp setters also act on hitCollider, so they reach a
 * collider only once that reference is set; UnitStart looks it up. CreateEffect takes an effect
 * from the battle manager and places it on a target unit.
 */
#include "run/Unit.h"

#include <algorithm>
#include <cmath>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "run/BattleManager.h"
#include "run/tesvinExtension.h"

ENGINE_REGISTER_TYPE(Kestrun::Unit, "Kestrun::Unit") {
    using U = Kestrun::Unit;
    type.Base<Kestrun::BattleObject>()
        .Field("initialLevel", &U::initialLevel)
        .Field("animator", &U::animator)
        .Field("hitCollider", &U::hitCollider)
        .Field("rigid", &U::rigid)
        .Field("model", &U::model)
        .Field("t_body", &U::t_body)
        .Field("isNotDie", &U::isNotDie)
        .Field("unitType", &U::unitType)
        .Field("level", &U::level)
        .Field("moveSpeed", &U::moveSpeed);
}

namespace Kestrun {

void Unit::isAlive(bool value) {
    if (engine::Collider* c = hitCollider.Get()) c->SetEnabled(value);
    __alive = value;
}

void Unit::camp(E_Camp value) {
    __camp = value;
    // A unit without a camp keeps whatever layer its object was given.
    if (value == E_Camp::NONE) return;
    // Any camp other than ALLY or NONE lands on the Enemy layer.
    const int layer = engine::Layers::NameToLayer(value == E_Camp::ALLY ? "Ally" : "Enemy");
    if (layer < 0) return;
    gameObject()->SetLayer(layer);
    if (engine::Collider* c = hitCollider.Get()) {
        c->gameObject()->SetLayer(layer);
        engine::Transform* t = c->transform();
        // Only direct children of the collider's object get the layer; deeper descendants keep
        // their own.
        for (size_t i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetLayer(layer);
    }
}

int Unit::atkPower() const {
    // One point plus one for each full ten levels: level 9 gives 1, level 10 gives 2, level 37
    // gives 4.
    return static_cast<int>(std::trunc(static_cast<float>(level) / 10.f)) + 1;
}

void Unit::Start() {
    UnitStart();
}

void Unit::UnitStart() {
    rigid = gameObject()->GetComponent<engine::Rigidbody>();
    const auto colliders = gameObject()->GetComponents<engine::Collider>();
    // The last collider on the object becomes the touchable one, and an object without colliders
    // clears the reference.
    hitCollider = colliders.empty() ? nullptr : colliders.back();
}

// Restores only the alive flag and the collider; level and materials are not touched.
void Unit::ResetUnit() {
    __alive = true;
    if (engine::Collider* c = hitCollider.Get()) c->SetEnabled(true);
}

int Unit::HitDamage(int _damage) {
    // At level 5, damage 3 takes 3 and returns 2, as the unit lives on. Damage 8 takes 5 and
    // returns 5 if the unit dies, or 4 if isNotDie keeps it alive at level 1.
    const int taken = std::min(level, _damage);
    level -= taken;
    if (level <= 0 && isAlive()) Die();
    // Raised after the death check, so on a killing blow dieEvent comes before hitEvent.
    hitEvent.Invoke(taken);
    return isAlive() ? taken - 1 : taken;
}

bool Unit::Die() {
    return Die(false);
}

bool Unit::Die(bool _force) {
    // A refused death puts the level back to 1 and raises no dieEvent; _force skips the refusal.
    if (!_force && isNotDie) {
        level = 1;
        return false;
    }
    // Set before dieEvent, so its listeners already see a dead unit with its collider off.
    isAlive(false);
    dieEvent.Invoke();
    if (IsTurnGrayWhenDie()) TurnGray();
    return true;
}

void Unit::TurnGray() {
    engine::GameObject* m = model.Get();
    if (!m) return;
    BattleManager* bm = BattleManager::Find();
    if (!bm || !bm->deadMat) return;
    // A body built of several primitives has a renderer on each part; the
    // whole body turns grey.
    for (engine::MeshRenderer* r : m->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!r->sharedMaterials.empty()) r->ReplaceAllMaterials(bm->deadMat);
}

void Unit::SetLevel(int _level) {
    level = _level;
}

void Unit::LevelUp(int _levelDelta) {
    level += _levelDelta;
}

void Unit::CollisedWithPlayer() {
    collisedEvent.Invoke();
}

engine::GameObject* Unit::CreateEffect(const std::string& _fxName, Unit* _targetUnit, E_PosRef _targetPosRef,
                                       bool _isAttach) {
    BattleManager* bm = BattleManager::Shared();
    if (!bm) return nullptr;
    engine::GameObject* fx = bm->TakeEffect(_fxName);
    if (!fx) return nullptr;
    // The effect goes under the effect layer and is reset before placing, so without a target it
    // simply stays there.
    fx->transform()->SetParent(bm->effectLayer.Get(), false);
    tesvinExtension::Reset(fx->transform());
    if (!_targetUnit) return fx;
    if (_targetPosRef == E_PosRef::BODY) {
        if (engine::Transform* body = _targetUnit->t_body.Get()) {
            fx->transform()->SetPosition(body->position());
            if (_isAttach) fx->transform()->SetParent(body, true);
            return fx;
        }
        // A target without t_body still gets its effect: the error is logged and placement falls
        // through to the pivot below.
        engine::Log::Error("There is no t_body in Unit!! : " + _targetUnit->gameObject()->name());
        _targetPosRef = E_PosRef::PIVOT;
    }
    // Any other position reference leaves the effect under the effect layer, even when _isAttach
    // is set.
    if (_targetPosRef == E_PosRef::NONE || _targetPosRef == E_PosRef::PIVOT) {
        fx->transform()->SetPosition(_targetUnit->transform()->position());
        if (_isAttach) fx->transform()->SetParent(_targetUnit->transform(), true);
    }
    return fx;
}

engine::GameObject* Unit::CreateEffect(const std::string& _fxName, const glm::vec3& _offset,
                                       Unit* _targetUnit, E_PosRef _targetPosRef, bool _isAttach) {
    engine::GameObject* fx = CreateEffect(_fxName, _targetUnit, _targetPosRef, _isAttach);
    // The offset is added to the final position as it is, not turned with the target.
    if (fx) fx->transform()->SetPosition(fx->transform()->position() + _offset);
    return fx;
}

}  // namespace Kestrun
