/*
 * Adds speed times frame time to an angle and writes it as the local z rotation, with x and y set
 * to 0.
 */
#include "kit/ui/UISimpleRotation.h"

#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Quillnest::UI {

void UISimpleRotation::Update() {
    _rot += engine::Time::DeltaTime() * RotationSpeed();
    // At 350 degrees a step of 18 gives 368, which becomes 8; negative speeds wrap the other way.
    if (_rot < 0.f) _rot += 360.f;
    if (_rot > 360.f) _rot -= 360.f;
    transform()->SetLocalEulerAngles({0.f, 0.f, _rot});
}

}  // namespace Quillnest::UI

ENGINE_REGISTER_TYPE(Quillnest::UI::UISimpleRotation, "Quillnest::UI::UISimpleRotation") {
    type.Field("_rotationSpeed", &Quillnest::UI::UISimpleRotation::_rotationSpeed);
}
