// Base of the components that place their children (layout groups) and
// compute sizes for layout. The rebuild runs in two passes per axis: sizes
// bottom-up (CalculateLayoutInput), then placement top-down (SetLayout).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

class RectTransform;

// Where the children sit in the group's free space.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Something that adds to the layout pass (a group, a size fitter). A component
// that is one joins LayoutRebuilder while it is live (OnEnable / OnDisable):
// the frame's pass lays out only the canvases that hold a joined controller.
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual void SetLayout(int axis) = 0;
    // Controllers that size their own rectangle run before the others on the
    // same object, so a group places its children inside its final size.
    virtual bool controlsOwnSize() const { return false; }
};

class LayoutGroup : public Component, public ILayoutController {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The sizes computed by the last CalculateLayoutInput for this axis.
    const LayoutSizes& totalSizes(int axis) const { return totals_[axis]; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    RectTransform* rectTransform() const;
    // Active children that take part in layout, in sibling order.
    std::vector<RectTransform*> RectChildren() const;
    // Offset of a block of `requiredSpace` (padding excluded) by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Places a child along an axis, anchored at the group's top-left.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

    LayoutSizes totals_[2];
};

}  // namespace engine
