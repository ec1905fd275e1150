// Turns the primary pointer into press, move and release calls for whoever
// owns it and polls it once a frame (the player's drag steering does). The
// handlers get the pointer position in screen pixels.
#pragma once

#include <functional>

#include <glm/glm.hpp>

namespace Quillnest::Util {

class SimpleMouseInput {
  public:
    using Handler = std::function<void(const glm::vec3&)>;

    void Init(Handler onMouseDown, Handler onMouseMove, Handler onMouseUp);
    // The frame the button goes down: press; while held: move, every poll;
    // the first poll it is up again: release. A button already held when no
    // press was seen produces nothing.
    void Poll();
    // Forgets the press in progress; a button still held stays silent until it
    // is pressed again.
    void ReleaseMouse() { IsPressed = false; }

    glm::vec3 LastMousePosition{0.f};
    bool IsPressed = false;

  private:
    Handler _onMouseDown, _onMouseMove, _onMouseUp;
};

}  // namespace Quillnest::Util
