// One finger on the screen as the game sees it in the current frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Began and Ended/Canceled last exactly the frame they happen in; in between a
// finger reads Moved in frames where its position changed, else Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.f};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
