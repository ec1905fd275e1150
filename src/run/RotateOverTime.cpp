/*
 * Turns the object each frame by rotationDirection times the engine delta, not TimeManager's game
 * delta, about the object's own axes.
 */
#include "run/RotateOverTime.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

ENGINE_REGISTER_TYPE(Kestrun::RotateOverTime, "Kestrun::RotateOverTime") {
    type.Field("rotationDirection", &Kestrun::RotateOverTime::rotationDirection)
        .Field("smooth", &Kestrun::RotateOverTime::smooth);
}

void Kestrun::RotateOverTime::Update() {
    transform()->Rotate(rotationDirection * engine::Time::DeltaTime(), engine::Space::Self);
}
