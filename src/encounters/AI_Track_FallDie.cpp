/*
 * Calls Die_Fall on the running player when the piece is touched; without a player nothing
 * happens.
 */
#include "encounters/AI_Track_FallDie.h"

#include "engine/Reflect.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_Track_FallDie, "Kestrun::AI_Track_FallDie") {
    type.Base<Kestrun::BaseTrackAI>();
}

namespace Kestrun {

void AI_Track_FallDie::CollisionProc() {
    if (Player* p = RunningPlayer()) p->Die_Fall();
}

}  // namespace Kestrun
