/*
 * Translates SDL events into calls on the engine's input device. Mouse and finger positions are
 * first turned into drawable pixels with the origin at the bottom left, and keys go through a
 * lookup that yields None for those the engine does not use. One controller is held open at a
 * time; its stick is reduced to two held arrow keys, whose state is remembered so that the device
 * hears only changes.
 */
#include "platform/SdlInput.h"

#include "engine/input/InputDevice.h"

namespace platform {

namespace {
// Past half the stick's travel counts as a held arrow key.
constexpr float kStickThreshold = 0.5f;
}  // namespace

// Keys not listed give None, which Handle drops.
engine::KeyCode KeyFromSdl(SDL_Keycode key) {
    using engine::KeyCode;
    // SDL numbers the letters in a row, so C, two past A, maps to KeyCode::A + 2. This and the two
    // ranges below need the engine's codes to be just as consecutive and in the same order.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// With a 540x960 window and a 1080x1920 drawable the scale is 2, so the point (270, 0) becomes
// (540, 1919) and (270, 959) becomes (540, 1). A window size of zero is raised to 1 to avoid
// dividing by it.
glm::vec2 WindowToScreenPixels(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), glm::vec2(1.f));
    // The drawable pixel under the point: rows count up from the bottom, so
    // the window's top row is drawable row height - 1, never height itself.
    // A drag held past the window's edge keeps going past the screen's edge.
    return {point.x * scale.x, static_cast<float>(drawableSize.y) - 1.f - point.y * scale.y};
}

// The far edge needs the clamp: on 1080x1920 a finger at (1, 1) gives (1080, -1), which becomes
// (1079, 0). The inner max keeps the upper bound from falling below zero for an empty drawable.
glm::vec2 FingerToScreenPixels(glm::vec2 normalized, glm::ivec2 drawableSize) {
    const glm::vec2 size(drawableSize);
    const glm::vec2 pixel(normalized.x * size.x, size.y - 1.f - normalized.y * size.y);
    return glm::clamp(pixel, glm::vec2(0.f), glm::max(size - 1.f, glm::vec2(0.f)));
}

SdlInput::~SdlInput() {
    // Closes only this object's hold; SDL counts opens, so another holder of the same controller
    // keeps it.
    if (controller_) SDL_GameControllerClose(controller_);
}

// Both sizes must be current for the event, since mouse points are scaled by their ratio. Fingers
// need only the drawable size because SDL already gives them as fractions of the window.
void SdlInput::Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    auto pixels = [&](float x, float y) { return WindowToScreenPixels({x, y}, windowSize, drawableSize); };
    auto fingerPixels = [&](float nx, float ny) { return FingerToScreenPixels({nx, ny}, drawableSize); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as their own events; the mouse copies SDL makes of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Left is 0 and right is 1; the middle button and any extra ones all share 2.
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                     : 2;
            const glm::vec2 at = pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                device_.PressPointer(at, button);
            else
                device_.ReleasePointer(at, button);
            break;
        }
        case SDL_MOUSEMOTION:
            // The same filter as for the buttons, so a finger does not also move the mouse
            // pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            device_.MovePointer(pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            // The finger id ties the later moves and the release to this touch.
            device_.BeginTouch(static_cast<int>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            device_.MoveTouch(static_cast<int>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            device_.EndTouch(static_cast<int>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes the system send further key-down events; only the first one is a
            // press.
            if (e.key.repeat) break;
            const engine::KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key == engine::KeyCode::None) break;
            if (e.type == SDL_KEYDOWN)
                device_.PressKey(key);
            else
                device_.ReleaseKey(key);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // On arrival the event carries a device index, which is what opening needs, while on
            // removal it carries an instance id. That is why the check below compares against the
            // open controller's instance id.
            if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                // No axis event follows an unplugged stick, so centring it here releases an arrow
                // key that would otherwise stay held.
                StickMoved(0.f);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                StickMoved(static_cast<float>(e.caxis.value) / 32767.f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // B acts as Escape, like the phone's back key; other buttons do nothing.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                if (down)
                    device_.PressKey(engine::KeyCode::Escape);
                else
                    device_.ReleaseKey(engine::KeyCode::Escape);
            }
            break;
        }
        default:
            break;
    }
}

// Passes on changes only: a stick held to one side sends many axis events but must press its key
// once. held is the caller's stored state and is updated here.
void SdlInput::SetStickKey(engine::KeyCode key, bool& held, bool down) {
    if (held == down) return;
    held = down;
    if (down)
        device_.PressKey(key);
    else
        device_.ReleaseKey(key);
}

// Both keys are updated on every move, so a jump from -0.8 to 0.8 releases left before pressing
// right. The comparison is strict, so exactly 0.5 holds neither.
void SdlInput::StickMoved(float x) {
    SetStickKey(engine::KeyCode::LeftArrow, stickLeft_, x < -kStickThreshold);
    SetStickKey(engine::KeyCode::RightArrow, stickRight_, x > kStickThreshold);
}

}  // namespace platform
