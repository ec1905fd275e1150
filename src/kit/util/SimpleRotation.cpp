/*
 * Adds speed times frame time to a stored copy of the starting angles and writes that whole copy
 * back on each turning frame, so an angle set elsewhere after Start is overwritten.
 */
#include "kit/util/SimpleRotation.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Quillnest::Util {

void SimpleRotation::Start() {
    _rot = transform()->localEulerAngles();
    _enableRot = true;
    if (!_x && !_y && !_z) _enableRot = false;
    if (_speedX == 0.f && _speedY == 0.f && _speedZ == 0.f) _enableRot = false;
}

void SimpleRotation::Update() {
    if (!_enableRot) return;
    const float dt = engine::Time::DeltaTime();
    // At 90 degrees per second, a 0.02 s frame adds 1.8 degrees.
    if (_x) _rot.x += _speedX * dt;
    if (_y) _rot.y += _speedY * dt;
    if (_z) _rot.z += _speedZ * dt;
    transform()->SetLocalEulerAngles(_rot);
}

}  // namespace Quillnest::Util

ENGINE_REGISTER_TYPE(Quillnest::Util::SimpleRotation, "Quillnest::Util::SimpleRotation") {
    using R = Quillnest::Util::SimpleRotation;
    type.Field("_x", &R::_x)
        .Field("_y", &R::_y)
        .Field("_z", &R::_z)
        .Field("_speedX", &R::_speedX)
        .Field("_speedY", &R::_speedY)
        .Field("_speedZ", &R::_speedZ);
}
