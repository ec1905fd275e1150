// Where the UI renderer puts each text run. The engine lays text out with its
// font-free width model; the real font draws narrower or wider, so drawing at
// the model's positions shifts centred and right-aligned lines sideways (level
// labels sat left of the heads). Each line keeps the model's anchor point for
// its alignment and is laid out again with the widths the font really draws.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct RunToPlace {
    glm::vec2 modelPosition{0.f};  // the run's top-left as the layout placed it (screen pixels)
    float modelWidth = 0.f;        // its width in the layout's model (screen pixels)
    float drawnWidth = 0.f;        // its width in the font it is drawn with
};

// Runs of one line share modelPosition.y and follow each other left to right.
// `horizontalShare` is 0 for left, 0.5 for centred and 1 for right alignment.
// Returns each run's top-left to draw at, in order.
std::vector<glm::vec2> PlaceRunsWithDrawnWidths(const std::vector<RunToPlace>& runs, float horizontalShare);

}  // namespace platform
