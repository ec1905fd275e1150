/*
 * Drives the end of a run through three touchable lines. Each line's Start subscribes its handler
 * to the Enemy on the same object, and the handler advances the phase held by BattleManager:
 * RUNNING to ENDGAME, then ENDGAME_CLIMAX, then ENDGAME_FINISH. That shared phase is what enforces
 * the order, as the lines hold no reference to each other.
 */
#include "encounters/AI_FinishLine.h"

#include "data/profile/PlayerDataManager.h"
#include "encounters/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "run/BattleManager.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_FinishLine, "Kestrun::AI_FinishLine") {
    type.Base<Kestrun::BaseEnemyAI>()
        .Field("confetti_R", &Kestrun::AI_FinishLine::confetti_R)
        .Field("confetti_L", &Kestrun::AI_FinishLine::confetti_L);
}
ENGINE_REGISTER_TYPE(Kestrun::AI_FinishLine_FinalAttack, "Kestrun::AI_FinishLine_FinalAttack") {
    type.Base<Kestrun::BaseEnemyAI>();
}
ENGINE_REGISTER_TYPE(Kestrun::AI_FinishLine_Real, "Kestrun::AI_FinishLine_Real") {
    type.Base<Kestrun::BaseEnemyAI>();
}

namespace Kestrun {
namespace {

// Needs an Enemy on the line's own object; without one the line never reacts to touch. The
// callback holds a Ref and resolves it on each event, so a line that no longer exists is skipped.
template <class Line>
void ListenToTouch(Line* line) {
    Enemy* e = line->gameObject()->template GetComponent<Enemy>();
    if (!e) return;
    engine::Ref<Line> self(line);
    e->collisedEvent.Subscribe(self, [self]() {
        if (Line* me = self.Get()) me->collisedEvent();
    });
}

void SetShown(engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

// The phase switch a later line makes, only from the phase before it.
void SwitchFrom(E_GamePhase from, E_GamePhase to) {
    // A repeated touch fails this test once the phase has moved on.
    BattleManager* bm = BattleManager::Shared();
    if (bm && bm->phase == from) bm->SwitchPhase(to);
}

}  // namespace

void AI_FinishLine::Start() {
    BaseEnemyAI::Start();
    ListenToTouch(this);
    SetShown(confetti_R, false);
    SetShown(confetti_L, false);
}

void AI_FinishLine::collisedEvent() {
    BattleManager* bm = BattleManager::Shared();
    // The line is crossed once per run; a second contact, or one after the
    // run has ended, must not clear the stage again.
    if (!bm || bm->phase != E_GamePhase::RUNNING) return;
    // Comes before the effects and the stage count, because the guard above relies on the phase
    // having left RUNNING.
    bm->SwitchPhase(E_GamePhase::ENDGAME);
    // Switching off first makes the activation a real change even if the confetti is already
    // showing.
    for (auto* c : {&confetti_R, &confetti_L}) {
        SetShown(*c, false);
        SetShown(*c, true);
    }
    bm->PlaySfx(bm->applauseSFX_Small, kApplauseVolume, 1.f);
    StartCoroutine(FireWork_Proc());
    // The stage advances here, not at the last line: crossing on stage 7 stores 8 even if the
    // later lines are never touched.
    if (PlayerDataManager* pdm = PlayerDataManager::Shared()) pdm->curStageNum(pdm->curStageNum() + 1);
}

engine::Routine AI_FinishLine::FireWork_Proc() {
    if (BattleManager* bm = BattleManager::Find()) bm->PlaySfx(bm->fireWorkSFX, kFireWorkVolume, 1.f);
    co_await engine::WaitForSeconds{kFireWorkWait};
}

void AI_FinishLine_FinalAttack::Start() {
    BaseEnemyAI::Start();
    ListenToTouch(this);
}

void AI_FinishLine_FinalAttack::collisedEvent() {
    SwitchFrom(E_GamePhase::ENDGAME, E_GamePhase::ENDGAME_CLIMAX);
}

void AI_FinishLine_Real::Start() {
    BaseEnemyAI::Start();
    ListenToTouch(this);
}

void AI_FinishLine_Real::collisedEvent() {
    SwitchFrom(E_GamePhase::ENDGAME_CLIMAX, E_GamePhase::ENDGAME_FINISH);
}

}  // namespace Kestrun
