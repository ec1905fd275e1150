// An axis-aligned rectangle in some 2D space (a RectTransform's local space,
// screen pixels): position of the lower-left corner and size.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so adjacent rectangles share their border point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
