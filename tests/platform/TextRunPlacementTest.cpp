// Lines keep their alignment's anchor when the real font is narrower or wider
// than the layout model.
#include <gtest/gtest.h>

#include "platform/TextRunPlacement.h"

namespace {

using platform::RunToPlace;

TEST(TextRunPlacement, EachLineKeepsItsAnchorWithTheDrawnWidths) {
    struct Case {
        const char* what;
        float share;
        std::vector<RunToPlace> runs;
        std::vector<float> expectedX;
    } cases[] = {
        // Model 100 wide from x 50 (centre 100); the font draws 60: centre stays at 100.
        {"centred, narrower", 0.5f, {{{50, 10}, 100, 60}}, {70}},
        {"centred, wider", 0.5f, {{{50, 10}, 100, 140}}, {30}},
        {"left keeps the left edge", 0.f, {{{50, 10}, 100, 60}}, {50}},
        {"right keeps the right edge", 1.f, {{{50, 10}, 100, 60}}, {90}},
        // Two runs on a line follow each other at their drawn widths.
        {"runs of one line", 0.5f, {{{0, 10}, 60, 40}, {{60, 10}, 40, 20}}, {20, 60}},
        // A second line (another y) is aligned on its own.
        {"two lines", 0.5f, {{{0, 10}, 100, 50}, {{20, -30}, 60, 60}}, {25, 20}},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec2> at = platform::PlaceRunsWithDrawnWidths(c.runs, c.share);
        ASSERT_EQ(at.size(), c.expectedX.size()) << c.what;
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_FLOAT_EQ(at[i].x, c.expectedX[i]) << c.what << " run " << i;
            EXPECT_FLOAT_EQ(at[i].y, c.runs[i].modelPosition.y) << c.what << " run " << i;
        }
    }
}

}  // namespace
