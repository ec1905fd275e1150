// Where each item of a snapping scroll view sits, as the horizontal normalised
// scroll position that centres it, and which of them is nearest a position.
// Kept apart from the view so the arithmetic can be checked on plain numbers.
#pragma once

#include <cstdint>
#include <vector>

namespace Quillnest::UI {

// More item starts than this means the widths are broken (a near-zero item
// width), not that the view holds that many pages.
constexpr int32_t kMaxSnapItems = 10000;

// One entry per item start, stepping by itemWidth + spacing from the left
// edge for as long as the step lies inside the content less its padding.
// Content that fits the view cannot scroll, so every entry is 0 there. A step
// past the last reachable scroll position is no item and is left out, so the
// entries stay within 0–1. Nothing for a non-positive step, non-finite input
// or more than kMaxSnapItems steps.
std::vector<float> ComputeItemNormals(float contentWidth, float viewportWidth, float itemWidth, float spacing,
                                      float padding);

// The index of the entry nearest `position` (the first of equally near ones),
// or -1 for no entries.
int32_t NearestItemIndex(const std::vector<float>& itemNormals, float position);

}  // namespace Quillnest::UI
