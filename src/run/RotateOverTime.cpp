#include "run/RotateOverTime.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

ENGINE_REGISTER_TYPE(RotateOverTime, "RotateOverTime") {
    type.Field("rotationDirection", &RotateOverTime::rotationDirection)
        .Field("smooth", &RotateOverTime::smooth);
}

void RotateOverTime::Update() {
    transform()->Rotate(rotationDirection * engine::Time::DeltaTime(), engine::Space::Self);
}
