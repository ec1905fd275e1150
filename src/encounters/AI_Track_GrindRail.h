// The start of a grind rail: the character touching it rides along the rail's
// curve until near its end.
#pragma once

#include "encounters/BaseTrackAI.h"
#include "engine/Ref.h"

namespace Quillnest::Util {
class SplinePath;
}

namespace Kestrun {

class AI_Track_GrindRail : public BaseTrackAI {
  public:
    engine::Ref<Quillnest::Util::SplinePath> _splineObj;

    void CollisionProc() override;
};

}  // namespace Kestrun
