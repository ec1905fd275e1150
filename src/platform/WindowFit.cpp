/*
 * Settles the size first and then the position, which depends on it, from the arguments alone.
 */
#include "platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

WindowPlacement FitWindow(glm::ivec2 wanted, const UsableArea& area, int titleBar) {
    // At least 1 on both axes, so the divisions below never see zero.
    wanted = glm::max(wanted, glm::ivec2(1));
    const glm::ivec2 room{area.size.x, area.size.y - std::max(0, titleBar)};
    if (room.x <= 0 || room.y <= 0) return {area.origin, wanted};
    // A 1000x2000 window in a 1920x1040 area with a title bar of 40 has room for 1920x1000: the
    // scale is 0.5, the size 500x1000 and the offset from the origin 710, 40.
    const double scale =
        std::min({1.0, static_cast<double>(room.x) / wanted.x, static_cast<double>(room.y) / wanted.y});
    // Rounded down, so the fitted window never pokes out by a pixel.
    const glm::ivec2 size{std::max(1, static_cast<int>(std::floor(wanted.x * scale))),
                          std::max(1, static_cast<int>(std::floor(wanted.y * scale)))};
    const glm::ivec2 position{area.origin.x + (room.x - size.x) / 2,
                              area.origin.y + std::max(0, titleBar) + (room.y - size.y) / 2};
    return {position, size};
}

}  // namespace platform
