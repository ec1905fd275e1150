// Turns SDL events into the engine's input: the mouse and the first finger
// become the primary pointer (pixels, origin bottom-left, in drawable pixels
// so high-DPI screens match the renderer), keys map onto engine key codes, and
// a game controller's left stick drives the arrow keys.
#pragma once

#include <glm/glm.hpp>

#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace engine {
class InputDevice;
}

namespace platform {

engine::KeyCode KeyFromSdl(SDL_Keycode key);

// Window points (origin top-left) to the drawable pixel under them (origin
// bottom-left, scaled by the high-DPI factor).
glm::vec2 WindowToScreenPixels(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);
// A finger's position (0..1 across the window, from the top-left) the same
// way, kept on the screen.
glm::vec2 FingerToScreenPixels(glm::vec2 normalized, glm::ivec2 drawableSize);

class SdlInput {
  public:
    explicit SdlInput(engine::InputDevice& device) : device_(device) {}
    ~SdlInput();

    // Handles input events; others are ignored.
    void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize);

  private:
    void StickMoved(float x);
    void SetStickKey(engine::KeyCode key, bool& held, bool down);

    engine::InputDevice& device_;
    SDL_GameController* controller_ = nullptr;
    bool stickLeft_ = false, stickRight_ = false;
};

}  // namespace platform
