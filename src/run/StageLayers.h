// The two physics layers of a run and which of them touch: the player's side
// ("Ally") meets the enemies' side ("Enemy"); neither side collides with
// itself, so a row of enemies or a crowd of pick-ups never jostles.
#pragma once

namespace Kestrun {

struct StageLayers {
    static int Ally();
    static int Enemy();
    // Sets the contact matrix of the current engine for the two layers.
    static void ApplyContactMatrix();
};

}  // namespace Kestrun
