/*
 * Connects the two portals to their host enemy's touch event and to the battle manager's change of
 * dimension. The entry portal hides the host's model at Start, polls the distance in Update_AI
 * until it shows the model once, and checks the player's level on contact. The exit portal only
 * forwards its touch.
 */
#include "encounters/AI_Portal.h"

#include "encounters/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_Portal, "Kestrun::AI_Portal") {
    type.Base<Kestrun::BaseEnemyAI>().Field("isShowed", &Kestrun::AI_Portal::isShowed);
}
ENGINE_REGISTER_TYPE(Kestrun::AI_Portal_Out, "Kestrun::AI_Portal_Out") {
    type.Base<Kestrun::BaseEnemyAI>();
}

namespace Kestrun {
namespace {

// The host enemy, its template settings applied (its own start may not have
// run yet).
Enemy* Host(BaseEnemyAI& ai) {
    Enemy* e = ai.hostUnit.Get();
    if (e) e->EnsureInitialized();
    return e;
}

template <class Portal>
void ListenToTouch(Portal* portal, Enemy* host) {
    if (!host) return;
    engine::Ref<Portal> self(portal);
    host->collisedEvent.Subscribe(self, [self]() {
        if (Portal* me = self.Get()) me->collisedEvent();
    });
}

}  // namespace

void AI_Portal::Start() {
    BaseEnemyAI::Start();
    Enemy* host = Host(*this);
    ListenToTouch(this, host);
    isShowed = false;
    if (host)
        if (engine::GameObject* m = host->model.Get()) m->SetActive(false);
}

void AI_Portal::Update_AI(float) {
    if (isShowed) return;
    BattleManager* bm = BattleManager::Find();
    Player* p = bm ? bm->player.Get() : nullptr;
    Enemy* host = hostUnit.Get();
    if (!p || !host) return;
    // Only z counts: a portal at 1000 stays hidden while the player is at 740, where the distance
    // is exactly 260, and shows just past that. A portal already behind the player has a negative
    // distance and shows too.
    if (transform()->position().z - p->transform()->position().z >= kShowAheadZ) return;
    if (engine::GameObject* m = host->model.Get()) m->SetActive(true);
    isShowed = true;
}

void AI_Portal::collisedEvent() {
    BattleManager* bm = BattleManager::Shared();
    Enemy* host = hostUnit.Get();
    Player* p = bm ? bm->player.Get() : nullptr;
    // A level equal to the portal's is enough. A lower one leaves the portal active and the player
    // in this dimension.
    if (!p || !host || p->level < host->initialLevel) return;
    bm->EnterAnotherDimension();
    gameObject()->SetActive(false);
}

void AI_Portal_Out::Start() {
    BaseEnemyAI::Start();
    ListenToTouch(this, Host(*this));
}

void AI_Portal_Out::collisedEvent() {
    if (BattleManager* bm = BattleManager::Shared()) bm->OutAnotherDimension();
}

}  // namespace Kestrun
