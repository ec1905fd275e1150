/*
 * Dresses the boss in a copy of the spawner's current skin and drops it as a ragdoll on death.
 * Start gets the base enemy ready and passes the skin template to SetSkin, which removes the worn
 * skin and points the inherited animator and model at the new copy. Die depends on that result:
 * the ragdoll comes from _skin and the dead material goes onto the renderers under model.
 */
#include "encounters/BossEnemy.h"

#include "encounters/BattleBossSkin.h"
#include "encounters/BattleBossSpawnManager.h"
#include "encounters/SO_StageConfigData.h"
#include "engine/Log.h"
#include "engine/ObjectApi.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::BossEnemy, "Kestrun::BossEnemy") {
    type.Base<Kestrun::Enemy>().Field("_skin", &Kestrun::BossEnemy::_skin);
}

namespace Kestrun {

void BossEnemy::Start() {
    // The boss keeps the body and collider its template gives it: it is not
    // registered and its animation is not put out of step.
    EnsureInitialized();
    if (!hitCollider) UnitStart();
    objectType = BattleObjectType::ENEMY;
    BattleBossSpawnManager* spawner = BattleBossSpawnManager::Shared();
    if (!spawner) return;
    BattleBossSkin* skinTemplate = spawner->GetCurBossSkin();
    if (!skinTemplate) {
        engine::Log::Error("미리 설정된 보스 스킨이 없습니다!");
        return;
    }
    // A skin may already sit among the children without being linked. Picking it up here lets
    // SetSkin remove it, or the boss would wear two.
    if (!_skin) _skin = gameObject()->GetComponentInChildren<BattleBossSkin>(true);
    SetSkin(skinTemplate);
}

void BossEnemy::SetSkin(BattleBossSkin* skinTemplate) {
    if (!skinTemplate) return;
    if (BattleBossSkin* old = _skin.Get()) {
        // Hidden before it is destroyed, so the old skin cannot show beside the new one.
        old->gameObject()->SetActive(false);
        engine::Destroy(old->gameObject());
    }
    // Emptied first, so a failed copy or one without a BattleBossSkin does not leave _skin on the
    // object just destroyed.
    _skin = nullptr;
    engine::GameObject* copy = engine::Instantiate(skinTemplate->gameObject(), transform(), false);
    BattleBossSkin* skin = copy ? copy->GetComponent<BattleBossSkin>() : nullptr;
    if (!skin) return;
    skin->transform()->SetLocalPosition(glm::vec3(0.f));
    const std::string& name = copy->name();
    if (!skin->Animator()) engine::Log::Error(name + "의 Animator 가 비었습니다 (BattleBossSkin)");
    animator = skin->Animator();
    if (!skin->Model()) engine::Log::Error(name + "의 Model 이 비었습니다 (BattleBossSkin)");
    _skin = skin;
    model = skin->Model();
}

bool BossEnemy::Die() {
    // The base decides whether this death counts; a refusal leaves skin and materials untouched.
    if (!Enemy::Die()) return false;
    if (BattleBossSkin* skin = _skin.Get()) skin->Ragdollify();
    BattleManager* bm = BattleManager::Find();
    const auto& deadMat = bm ? bm->config().deadMat_boss : nullptr;
    if (engine::GameObject* m = model.Get(); m && deadMat) {
        for (engine::MeshRenderer* r : m->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (!r->sharedMaterials.empty()) r->ReplaceAllMaterials(deadMat);
    }
    return true;
}

}  // namespace Kestrun
