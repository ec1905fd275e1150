/*
 * Recomputes the bob each frame from the local position captured in Start, so it never drifts,
 * while the spin accumulates through small turns.
 */
#include "run/BounceMotion.h"

#include <cmath>

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

ENGINE_REGISTER_TYPE(Kestrun::BounceMotion, "Kestrun::BounceMotion") {
    type.Field("rotationSpeed", &Kestrun::BounceMotion::rotationSpeed)
        .Field("bounceSpeed", &Kestrun::BounceMotion::bounceSpeed)
        .Field("bounceAmount", &Kestrun::BounceMotion::bounceAmount);
}

namespace Kestrun {

void BounceMotion::Start() {
    baseLocalPosition = transform()->localPosition();
}

void BounceMotion::Update() {
    // ScaledTime runs on the engine clock, so objects with equal bounceSpeed bob in step; a speed
    // of 3 gives one cycle in about 2.1 seconds.
    const float phase = static_cast<float>(engine::Time::ScaledTime()) * bounceSpeed;
    transform()->SetLocalPosition(baseLocalPosition + glm::vec3(0, 1, 0) * bounceAmount * std::sin(phase));
    transform()->Rotate(glm::vec3(0, rotationSpeed * engine::Time::DeltaTime(), 0), engine::Space::Self);
}

}  // namespace Kestrun
