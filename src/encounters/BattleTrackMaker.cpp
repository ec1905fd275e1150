/*
 * Finds the layout markers under a wave, switches off their objects and counts them; a null wave
 * counts as 0.
 */
#include "encounters/BattleTrackMaker.h"

#include "engine/GameObject.h"
#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleTrackMaker, "Kestrun::BattleTrackMaker") {
    type.Field("trackType", &Kestrun::BattleTrackMaker::trackType);
}

namespace Kestrun {

int BattleTrackMaker::DeactivateAll(engine::GameObject* wave) {
    if (!wave) return 0;
    int count = 0;
    // Inactive children are included, so the count also covers markers that were already off.
    for (BattleTrackMaker* m : wave->GetComponentsInChildren<BattleTrackMaker>(true)) {
        m->gameObject()->SetActive(false);
        ++count;
    }
    return count;
}

}  // namespace Kestrun
