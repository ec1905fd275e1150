// Item positions of the snapping scroll view on plain numbers: padded rows,
// content that fits the view, broken widths, and the nearest item.
#include "kit/scroll/SnapItemNormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Quillnest::UI {
namespace {

// Each expected entry is i * (item + spacing) / (content - viewport). For content 240 in a view of
// 100 the range is 140 and the step 70, giving 0, 70/140 and 140/140.
TEST(SnapScrollItemNormals, OneEntryPerItemWithinZeroToOne) {
    struct Case {
        const char* name;
        float content, viewport, item, spacing, padding;
        std::vector<float> expected;
    };
    const Case cases[] = {
        // 3 items of 60, 10 apart, padded 20 each side in a 100 view.
        {"spacing below the padding", 240, 100, 60, 10, 20, {0.f, 0.5f, 1.f}},
        {"spacing above the padding", 280, 100, 60, 30, 20, {0.f, 0.5f, 1.f}},
        {"full-width pages", 400, 100, 100, 0, 0, {0.f, 1.f / 3.f, 2.f / 3.f, 1.f}},
        {"two items", 170, 100, 60, 10, 20, {0.f, 1.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> normals =
            ComputeItemNormals(c.content, c.viewport, c.item, c.spacing, c.padding);
        // Stops on a count mismatch, since the loop below reads expected at every index of normals
        // and would run past its end.
        ASSERT_EQ(normals.size(), c.expected.size());
        for (size_t i = 0; i < normals.size(); ++i) EXPECT_NEAR(normals[i], c.expected[i], 1e-6f);
    }
}

// content - viewport is 0 here, or -10 for 90 in 100, so dividing by it would give NaN, infinity
// or a negative position.
TEST(SnapScrollItemNormals, ContentThatFitsTheViewPutsEveryItemAtZero) {
    struct Case {
        const char* name;
        float content, viewport, item, spacing, padding;
    };
    const Case cases[] = {
        {"one padded item, exactly the view", 100, 100, 60, 10, 20},
        {"three small items, narrower than the view", 90, 100, 30, 0, 35},
        {"as wide as the view, unpadded", 100, 100, 20, 0, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> normals =
            ComputeItemNormals(c.content, c.viewport, c.item, c.spacing, c.padding);
        // An empty result would let the loop below pass without checking anything.
        ASSERT_FALSE(normals.empty());
        for (float normal : normals) EXPECT_EQ(normal, 0.f);  // not NaN, not negative
    }
}

// Items advance by item + spacing, which is 0 for 60 - 60 and -20 for 60 - 80, so stepping by it
// would never reach the end of the content.
TEST(SnapScrollItemNormals, BrokenWidthsGiveNoItems) {
    // NaN compares false with every number, so a guard written only as width <= 0 would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float content, viewport, item, spacing, padding;
    };
    const Case cases[] = {
        {"zero item width", 240, 100, 0, 0, 50},
        {"spacing eating the item", 240, 100, 60, -60, 20},
        {"negative step", 240, 100, 60, -80, 20},
        {"a step too small to be an item", 240, 100, 1e-5f, 0, 50},
        {"no content beyond the padding", 20, 100, 60, 10, 20},
        {"NaN content", nan, 100, 60, 10, 20},
        {"infinite viewport", 240, inf, 60, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ComputeItemNormals(c.content, c.viewport, c.item, c.spacing, c.padding).empty());
    }
}

TEST(SnapScrollItemNormals, NearestItemPrefersTheFirstOfEquallyNearOnes) {
    const std::vector<float> normals{0.f, 0.5f, 1.f};
    struct Case {
        float position;
        int32_t expected;
    };
    // 0.25 and 0.75 are exact in binary, so they are true ties and go to the lower index; 0.76 is
    // 0.24 from item 2 but 0.26 from item 1.
    const Case cases[] = {{0.25f, 0}, {0.75f, 1}, {0.76f, 2}, {0.49f, 1}, {-0.3f, 0}, {1.4f, 2}, {0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(NearestItemIndex(normals, c.position), c.expected);
    }
    // -1 stands for no item, so the result has to be checked before it is used as an index.
    EXPECT_EQ(NearestItemIndex({}, 0.3f), -1);
    EXPECT_EQ(NearestItemIndex({0.f, 0.f, 0.f}, 0.f), 0);
}

}  // namespace
}  // namespace Quillnest::UI
