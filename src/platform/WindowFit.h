// Where the game's window goes on a display: the asked size scaled down, aspect
// kept, until it fits the display's usable area (without panels and docks)
// less the title bar's allowance, then centred in that area. Never scaled up:
// the portrait window keeps its size on a display that has room for it.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct UsableArea {
    glm::ivec2 origin{0};  // top-left, in the desktop's coordinates
    glm::ivec2 size{0};
};

struct WindowPlacement {
    glm::ivec2 position{0};  // top-left of the window's client area
    glm::ivec2 size{0};
};

// Room kept above the client area for the window manager's title bar.
inline constexpr int kTitleBarAllowance = 40;

// An area of 0 or less on either axis (no display information) keeps the
// asked size, positioned at the area's origin.
WindowPlacement FitWindow(glm::ivec2 wanted, const UsableArea& area, int titleBar = kTitleBarAllowance);

}  // namespace platform
