// A layout marker left in a wave by the stage's author (where a wall, a line
// or a blank stretch goes). It has no behaviour in play: the markers of a
// loaded wave are switched off.
#pragma once

#include "encounters/E_TrackType.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace Kestrun {

class BattleTrackMaker : public engine::Component {
  public:
    E_TrackType trackType = E_TrackType::NONE;

    // Switches off every marker under `wave` (itself included); returns how many.
    static int DeactivateAll(engine::GameObject* wave);
};

}  // namespace Kestrun
