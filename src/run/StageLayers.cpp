/*
 * Looks up both layers by name on each call and sets their contacts in the physics engine.
 */
#include "run/StageLayers.h"

#include "engine/Layers.h"
#include "engine/physics/Physics.h"

namespace Kestrun {

int StageLayers::Ally() {
    return engine::Layers::NameToLayer("Ally");
}

int StageLayers::Enemy() {
    return engine::Layers::NameToLayer("Enemy");
}

void StageLayers::ApplyContactMatrix() {
    const int ally = Ally();
    const int enemy = Enemy();
    // If either layer is missing, the contact matrix stays as it was.
    if (ally < 0 || enemy < 0) return;
    engine::Physics::IgnoreLayerCollision(ally, enemy, false);
    engine::Physics::IgnoreLayerCollision(ally, ally, true);
    engine::Physics::IgnoreLayerCollision(enemy, enemy, true);
}

}  // namespace Kestrun
