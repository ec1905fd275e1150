/*
 * Marks its object as a track piece at Start and looks up the BaseTrackAI at each contact, whose
 * override decides what the touch does.
 */
#include "encounters/BattleTrack.h"

#include "encounters/BaseTrackAI.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"

ENGINE_REGISTER_TYPE(Kestrun::BattleTrack, "Kestrun::BattleTrack") {
    type.Base<Kestrun::BattleObject>();
}

namespace Kestrun {

void BattleTrack::Start() {
    objectType = BattleObjectType::TRACK;
}

void BattleTrack::CollisionProc() {
    if (BaseTrackAI* ai = gameObject()->GetComponent<BaseTrackAI>()) ai->CollisionProc();
}

}  // namespace Kestrun
