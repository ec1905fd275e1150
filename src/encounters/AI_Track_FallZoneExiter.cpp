/*
 * Calls ExitWallRideMode on the running player at contact, without first checking here that a ride
 * is under way.
 */
#include "encounters/AI_Track_FallZoneExiter.h"

#include "engine/Reflect.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_Track_FallZoneExiter, "Kestrun::AI_Track_FallZoneExiter") {
    type.Base<Kestrun::BaseTrackAI>();
}

namespace Kestrun {

void AI_Track_FallZoneExiter::CollisionProc() {
    if (Player* p = RunningPlayer()) p->ExitWallRideMode();
}

}  // namespace Kestrun
