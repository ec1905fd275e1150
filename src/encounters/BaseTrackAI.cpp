/*
 * Looks the player up through the battle manager at each call, so track pieces keep no reference
 * of their own.
 */
#include "encounters/BaseTrackAI.h"

#include "engine/Reflect.h"
#include "run/BattleManager.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::BaseTrackAI, "Kestrun::BaseTrackAI") {}

namespace Kestrun {

Player* BaseTrackAI::RunningPlayer() {
    BattleManager* bm = BattleManager::Find();
    return bm ? bm->player.Get() : nullptr;
}

}  // namespace Kestrun
