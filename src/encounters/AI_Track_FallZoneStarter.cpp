/*
 * Calls StartFall on the running player at contact; with no battle manager or player the touch is
 * ignored.
 */
#include "encounters/AI_Track_FallZoneStarter.h"

#include "engine/Reflect.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_Track_FallZoneStarter, "Kestrun::AI_Track_FallZoneStarter") {
    type.Base<Kestrun::BaseTrackAI>();
}

namespace Kestrun {

void AI_Track_FallZoneStarter::CollisionProc() {
    if (Player* p = RunningPlayer()) p->StartFall();
}

}  // namespace Kestrun
