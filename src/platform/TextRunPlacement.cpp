/*
 * Groups consecutive runs with equal y into a line, then lays that line out again from a shifted
 * start using the drawn widths.
 */
#include "platform/TextRunPlacement.h"

namespace platform {

std::vector<glm::vec2> PlaceRunsWithDrawnWidths(const std::vector<RunToPlace>& runs, float horizontalShare) {
    std::vector<glm::vec2> out;
    out.reserve(runs.size());
    size_t first = 0;
    while (first < runs.size()) {
        size_t end = first;
        float modelWidth = 0.f, drawnWidth = 0.f;
        while (end < runs.size() && runs[end].modelPosition.y == runs[first].modelPosition.y) {
            modelWidth += runs[end].modelWidth;
            drawnWidth += runs[end].drawnWidth;
            ++end;
        }
        // The alignment's anchor (left edge, centre or right edge) stays where the model put it.
        float x = runs[first].modelPosition.x + (modelWidth - drawnWidth) * horizontalShare;
        // With model x 50, widths summing to 100 modelled and 80 drawn, and a share of 0.5, x
        // starts at 50 + 20 * 0.5 = 60: the line spans 60 to 140, still centred on 100.
        for (size_t i = first; i < end; ++i) {
            out.push_back({x, runs[i].modelPosition.y});
            x += runs[i].drawnWidth;
        }
        first = end;
    }
    return out;
}

}  // namespace platform
