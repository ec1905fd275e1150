/*
 * Carries an item from registration to pick-up. Start registers it with the battle manager, and a
 * contact goes to the BaseItemAI on the same object if there is one. In that case BattleItem does
 * no more, so the behaviour has to unregister the item itself, as the diamond does.
 */
#include "encounters/BattleItem.h"

#include "encounters/BaseItemAI.h"
#include "engine/Reflect.h"
#include "engine/haptics/HapticPattern.h"
#include "presentation/HapticUtil.h"
#include "run/BattleManager.h"
#include "run/TimeManager.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleItem, "Kestrun::BattleItem") {
    type.Base<Kestrun::BattleObject>();
}
ENGINE_REGISTER_TYPE(Kestrun::BaseItemAI, "Kestrun::BaseItemAI") {
    type.Field("hostItem", &Kestrun::BaseItemAI::hostItem);
}
ENGINE_REGISTER_TYPE(Kestrun::ItemAI_Diamond, "Kestrun::ItemAI_Diamond") {
    type.Base<Kestrun::BaseItemAI>()
        .Field("model", &Kestrun::ItemAI_Diamond::model)
        .Field("particle", &Kestrun::ItemAI_Diamond::particle);
}

namespace Kestrun {

void BattleItem::Start() {
    objectType = BattleObjectType::ITEM;
    if (BattleManager* bm = BattleManager::Shared()) bm->RegistItem(this);
}

void BattleItem::CollisionProc() {
    if (BaseItemAI* ai = gameObject()->GetComponent<BaseItemAI>()) {
        ai->CollisionProc();
        return;
    }
    Kestrun::Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::SoftImpact));
    if (BattleManager* bm = BattleManager::Find()) bm->UnregistItem(this);
}

void BaseItemAI::Start() {
    hostItem = gameObject()->GetComponent<BattleItem>();
}

void BaseItemAI::Update() {
    BattleItem* host = hostItem.Get();
    if (host && host->gameObject()->activeInHierarchy()) Update_AI(TimeManager::deltaTime());
}

void BaseItemAI::CollisionProc() {
    // The base gives the haptic only; the item stays registered unless an override removes it.
    Kestrun::Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::SoftImpact));
}

void ItemAI_Diamond::OnEnable() {
    // Restores the untouched look each time the object is enabled; isPicked keeps its value.
    if (engine::GameObject* m = model.Get()) m->SetActive(true);
    if (engine::GameObject* p = particle.Get()) p->SetActive(false);
}

void ItemAI_Diamond::CollisionProc() {
    // Two contacts in one physics step (body and trigger, or two colliders)
    // must not pay twice.
    if (isPicked) return;
    isPicked = true;
    BaseItemAI::CollisionProc();
    BattleManager* bm = BattleManager::Find();
    // Without a manager nothing is credited, but the model and particle below still change.
    if (bm) bm->GetDia(1, true);
    if (engine::GameObject* m = model.Get()) m->SetActive(false);
    if (engine::GameObject* p = particle.Get()) {
        // Switching the effect off first makes it start again even if it was active; activating an
        // active object would change nothing.
        p->SetActive(false);
        p->SetActive(true);
    }
    // Unregistering comes last, after the reward and the visuals are done with the item.
    if (bm) bm->UnregistItem(gameObject()->GetComponent<BattleItem>());
}

}  // namespace Kestrun
