/*
 * Hands the rail's spline to the running player at contact, which starts the grind-rail mode, and
 * then gives a soft haptic. With no player neither of the two happens.
 */
#include "encounters/AI_Track_GrindRail.h"

#include "engine/Reflect.h"
#include "engine/haptics/HapticPattern.h"
#include "kit/spline/SplinePath.h"
#include "presentation/HapticUtil.h"
#include "run/Player.h"

ENGINE_REGISTER_TYPE(Kestrun::AI_Track_GrindRail, "Kestrun::AI_Track_GrindRail") {
    type.Base<Kestrun::BaseTrackAI>().Field("_splineObj", &Kestrun::AI_Track_GrindRail::_splineObj);
}

namespace Kestrun {

void AI_Track_GrindRail::CollisionProc() {
    Player* p = RunningPlayer();
    if (!p) return;
    p->EnterGrindRailMode(_splineObj.Get());
    Common::HapticUtil::Haptic(static_cast<int>(engine::HapticPattern::SoftImpact));
}

}  // namespace Kestrun
