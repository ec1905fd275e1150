/*
 * Answers the game's static input queries by forwarding them to the InputDevice of the current
 * engine. The device is looked up again on every call and no state is kept here, so a change of
 * engine takes effect at the next query. Mouse button reads go through a second lookup that also
 * yields null while the pointer is claimed, which makes them read false; the other queries use the
 * plain lookup.
 */
#include "engine/input/Input.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/InputDevice.h"

namespace engine {

namespace {
InputDevice* Device() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Service<InputDevice>() : nullptr;
}

// A claimed frame hides the pointer's buttons from the game.
InputDevice* UnclaimedDevice() {
    InputDevice* d = Device();
    return d && !d->pointerClaimed() ? d : nullptr;
}

float ReadAxis(const std::string& name, bool raw) {
    InputDevice* d = Device();
    if (!d) return 0.f;
    float value = 0.f;
    // An unknown name leaves value at 0, which is then what the caller gets.
    if (!d->ReadAxis(name, raw, value)) d->ReportUnknownAxis(name);
    return value;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    InputDevice* d = UnclaimedDevice();
    return d && d->ButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    InputDevice* d = UnclaimedDevice();
    return d && d->ButtonHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputDevice* d = UnclaimedDevice();
    return d && d->ButtonUp(button);
}

glm::vec3 Input::mousePosition() {
    InputDevice* d = Device();
    return d ? glm::vec3(d->pointerPosition(), 0.f) : glm::vec3(0.f);
}

int Input::touchCount() {
    InputDevice* d = Device();
    return d ? static_cast<int>(d->touches().size()) : 0;
}

// The index is a place in this frame's list, not a finger id, and a finger's place can shift once
// an earlier one is removed.
Touch Input::GetTouch(int index) {
    InputDevice* d = Device();
    // Without a device the count is 0, so every index takes the error branch and d is not
    // dereferenced below.
    const int count = d ? static_cast<int>(d->touches().size()) : 0;
    if (index < 0 || index >= count) {
        Log::Error("[Input.GetTouch] touch index " + std::to_string(index) + " is out of range (touchCount " +
                   std::to_string(count) + ")");
        return Touch{};
    }
    return d->touches()[static_cast<size_t>(index)];
}

bool Input::multiTouchEnabled() {
    InputDevice* d = Device();
    // Without a device, true matches the device's own initial setting.
    return d ? d->multiTouchEnabled() : true;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    if (InputDevice* d = Device()) d->SetMultiTouchEnabled(enabled);
}

bool Input::GetKeyDown(KeyCode key) {
    InputDevice* d = Device();
    return d && d->KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    InputDevice* d = Device();
    return d && d->KeyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputDevice* d = Device();
    return d && d->KeyUp(key);
}

float Input::GetAxis(const std::string& axisName) {
    return ReadAxis(axisName, false);
}
float Input::GetAxisRaw(const std::string& axisName) {
    return ReadAxis(axisName, true);
}

int Input::screenWidth() {
    InputDevice* d = Device();
    return d ? d->screenWidth() : InputDevice::kDefaultScreenWidth;
}
int Input::screenHeight() {
    InputDevice* d = Device();
    return d ? d->screenHeight() : InputDevice::kDefaultScreenHeight;
}

void Input::ClaimPointer() {
    if (InputDevice* d = Device()) d->ClaimPointer();
}
bool Input::IsPointerClaimed() {
    InputDevice* d = Device();
    return d && d->pointerClaimed();
}

}  // namespace engine
