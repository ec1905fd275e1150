// The sizes an element offers to layout along an axis (0 width, 1 height):
// a LayoutElement's values where set, else the largest of what its layout
// group and graphics ask for.
#pragma once

namespace engine {

class RectTransform;

struct LayoutSizes {
    float min = 0.f;
    float preferred = 0.f;  // never below min
    float flexible = 0.f;
};

class LayoutUtility {
  public:
    static LayoutSizes GetSizes(const RectTransform* rect, int axis);
    static float GetMinSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).min; }
    static float GetPreferredSize(const RectTransform* rect, int axis) {
        return GetSizes(rect, axis).preferred;
    }
    static float GetFlexibleSize(const RectTransform* rect, int axis) {
        return GetSizes(rect, axis).flexible;
    }
    // True when the element takes part in its parent's layout.
    static bool TakesPart(const RectTransform* rect);
};

}  // namespace engine
